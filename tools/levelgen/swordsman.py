"""Swordsman levels: the player against enemy swordsmen on an open arena.
The curve: a first enemy that comes to the player, then walkers that close
in from the sides, enemies that charge (a constant push along their facing),
and crowds that mix both. Enemies hold no sword drive of their own; what
hurts is a body walking into the player with its sword hanging in hand."""
import crowd
from common import enemy, level


def walker(name, pos, speed=0.6, turn=None, yaw=180):
    """Walks at the player: steering rule 0 (a fixed 5% turn per step toward
    the player) or, with `turn`, rule 1 blending by that factor."""
    if turn is None:
        return enemy(name, pos, yaw=yaw, useMove=True, moveSpeed=speed, rotVersion=0)
    return enemy(name, pos, yaw=yaw, useMove=True, moveSpeed=speed, rotVersion=1, rotSpeed=turn)


def charger(name, pos, force=60, yaw=180):
    """Pushed along its facing; with the hips now following the heading it
    keeps charging where it faces."""
    return enemy(name, pos, yaw=yaw, moveForce=force)


def levels():
    return [
        level("Level_1", [walker("Enemy", [0, 0, 5], speed=0.35)],
              theme="meadow", size=(14, 18)),
        # The first stands: the crowd cheers from all round the court.
        crowd.add_stands(
            level("Level_2", [walker("Enemy", [2.5, 0, 8]), enemy("Guard", [-2, 0, 9])],
                  theme="desert", size=(16, 22)), material="Sandstone"),
        level("Level_3", [walker("EnemyA", [-2.5, 0, 8], turn=0.05),
                          walker("EnemyB", [2.5, 0, 8], turn=0.05)],
              theme="courtyard", size=(18, 24)),
        level("Level_4", [charger("Enemy", [0, 0, 8]), walker("Flank", [-4, 0, 6], speed=0.5)],
              theme="dojo", size=(14, 22)),
        level("Level_5", [enemy("EnemyA", [-1.5, 0, 5]), enemy("EnemyB", [1.5, 0, 6]),
                          walker("EnemyC", [0, 0, 10], speed=0.7, turn=0.08)],
              use_blood=True, theme="snow", size=(18, 26)),
        level("Level_6", [enemy("Guard1", [-1, 0, 5]), enemy("Guard2", [1.2, 0, 5.5]),
                          walker("Enemy2", [-3, 0, 7], speed=0.6, turn=0.05),
                          walker("Enemy3", [3, 0, 7], speed=0.6),
                          charger("Enemy4", [-1.5, 0, 10], force=40),
                          walker("Enemy5", [1.5, 0, 10], speed=0.6, turn=0.1)],
              use_blood=True, theme="volcano", size=(18, 26)),
        # The dojo's wooden stands watch the five-enemy bout.
        crowd.add_stands(
            level("Level_7", [enemy("GuardA", [-1.2, 0, 4.5]), enemy("GuardB", [1.2, 0, 5]),
                              walker("WalkerA", [-4, 0, 7], speed=0.9, turn=0.1),
                              walker("WalkerB", [4, 0, 7], speed=0.9, turn=0.1),
                              charger("Charger", [0, 0, 9], force=80)],
                  use_blood=True, theme="dojo", size=(16, 20)), material="Post"),
        level("Level_8", [charger("Charger", [0, 0, 7], force=90),
                          walker("Left", [-4, 0, 5], speed=1.0, turn=0.1, yaw=90),
                          walker("Right", [4, 0, 5], speed=1.0, turn=0.1, yaw=270),
                          walker("Back", [-3, 0, -6], speed=0.7, turn=0.1, yaw=0),
                          charger("Far", [0, 0, 11], force=70)],
              use_blood=True, theme="volcano", size=(18, 24)),
    ]
