"""Dinosaur levels: a long-necked biped that turns toward the player, charges
a few strides, lunges its head (biting and flinging whatever it touches,
immune while it lunges) and rests for three seconds; the sword takes its
head, tail or thighs. The arena has no walls, so a bite can fling the player
off the edge to a fall. The mixed level puts swordsmen round it."""
from common import creature, level
from swordsman import walker


def _without_walls(lv):
    lv["children"] = [c for c in lv["children"] if not c["name"].startswith("Wall")]
    return lv


def _fall_kills(lv):
    # The drum levels' script kills a unit that falls off the stage; it
    # places drums only when it has some.
    lv["components"].append({"type": "Level_OilDrum"})
    return lv


def dinosaur(name, pos, yaw=180):
    return creature(name, pos, "Prefabs/ZarvikDinosaur", yaw=yaw)


def levels():
    return [
        _fall_kills(_without_walls(level(
            "Level_Dinosaur_1", [dinosaur("Dinosaur", [0, 0, 9])],
            use_blood=True, theme="desert", size=(18, 26)))),
        _fall_kills(_without_walls(level(
            "Level_Dinosaur_Mixed",
            [dinosaur("Dinosaur", [0, 0, 10]),
             walker("EnemyA", [-3.5, 0, 6], speed=0.6, turn=0.05),
             walker("EnemyB", [3.5, 0, 6], speed=0.6, turn=0.05)],
            use_blood=True, theme="courtyard", size=(20, 28)))),
    ]
