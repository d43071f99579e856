"""Gorilla levels: a gorilla squats across the arena until the player first
touches the screen, then stands and throws explosive drums at the player's
head, one after another; the player closes in between throws and cuts it.
The mixed level sends swordsmen up from behind the gorilla. The
gorilla faces -z, toward the player's start, as its head aim expects."""
from common import enemy, level


def gorilla(name, pos):
    return enemy(name, pos, yaw=180, unit="ZarvikGorilla")


def levels():
    return [
        level("Level_Gorilla_1", [gorilla("Gorilla", [0, 0, 7])],
              use_blood=True, theme="meadow", size=(16, 22)),
        # The gorilla in front, its swordsmen walking up from behind it: the
        # player has to cut through the throws first, then turn on the two.
        level("Level_Gorilla_2", [
            gorilla("Gorilla", [0, 0, 7]),
            enemy("EnemyA", [-3.5, 0, 11], useMove=True, moveSpeed=0.45, rotVersion=1,
                  rotSpeed=0.05),
            enemy("EnemyB", [3.5, 0, 12], useMove=True, moveSpeed=0.45, rotVersion=0),
        ], use_blood=True, theme="courtyard", size=(18, 26)),
    ]
