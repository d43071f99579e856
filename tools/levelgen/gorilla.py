"""Gorilla levels: a gorilla squats across the arena until the player first
touches the screen, then stands and throws explosive drums at the player's
head, one after another; the player closes in between throws and cuts it.
The mixed level puts swordsmen between the player and the gorilla. The
gorilla faces -z, toward the player's start, as its head aim expects."""
from common import enemy, level


def gorilla(name, pos):
    return enemy(name, pos, yaw=180, unit="ZarvikGorilla")


def levels():
    return [
        level("Level_Gorilla_1", [gorilla("Gorilla", [0, 0, 9])],
              use_blood=True, theme="meadow", size=(16, 22)),
        level("Level_Gorilla_2", [
            gorilla("Gorilla", [0, 0, 10]),
            enemy("EnemyA", [-3, 0, 6], useMove=True, moveSpeed=0.5, rotVersion=1, rotSpeed=0.05),
            enemy("EnemyB", [3, 0, 7], useMove=True, moveSpeed=0.5, rotVersion=0),
        ], use_blood=True, theme="courtyard", size=(18, 24)),
    ]
