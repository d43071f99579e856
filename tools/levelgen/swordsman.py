"""Swordsman levels: the player against enemy swordsmen on an open arena."""
from common import enemy, level


def levels():
    return [
        level("Level_1", [enemy("Enemy", [0, 0, 4])]),
        level("Level_2", [enemy("Enemy", [2.5, 0, 8], useMove=True, moveSpeed=0.6,
                                rotVersion=0)]),
        level("Level_3", [enemy("EnemyA", [-2.5, 0, 8], useMove=True, moveSpeed=0.6,
                                rotVersion=1, rotSpeed=0.05),
                          enemy("EnemyB", [2.5, 0, 8], useMove=True, moveSpeed=0.6,
                                rotVersion=1, rotSpeed=0.05)]),
        level("Level_4", [enemy("Enemy", [0, 0, 8], moveForce=60)]),
        level("Level_5", [enemy("EnemyA", [-1.5, 0, 5]), enemy("EnemyB", [1.5, 0, 6])],
              use_blood=True),
        level("Level_6", [enemy("Enemy1", [0, 0, 5]),
                          enemy("Enemy2", [-3, 0, 7], useMove=True, moveSpeed=0.5,
                                rotVersion=1, rotSpeed=0.05),
                          enemy("Enemy3", [3, 0, 7], useMove=True, moveSpeed=0.5,
                                rotVersion=0),
                          enemy("Enemy4", [-1.5, 0, 10], moveForce=40),
                          enemy("Enemy5", [1.5, 0, 10], useMove=True, moveSpeed=0.5,
                                rotVersion=1, rotSpeed=0.1)]),
    ]
