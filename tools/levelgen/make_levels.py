#!/usr/bin/env python3
"""Writes the first playable levels (assets/Levels/Level_*.json) and their
level table (assets/LevelTables/Main.json). Levels are plain scene data; this
script only keeps their shared parts (floor, camera rig, player) in one place.
Run: python3 tools/levelgen/make_levels.py"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")


def floor(size_x=18, size_z=26):
    return [
        {"name": "Floor", "position": [0, -0.5, 4], "scale": [size_x, 1, size_z],
         "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                        {"type": "MeshFilter", "mesh": "Builtin/Cube"},
                        {"type": "MeshRenderer", "materials": ["Materials/Floor"]}]},
        {"name": "FloorEdge", "position": [0, -1.1, 4], "scale": [size_x + 1.2, 1, size_z + 1.2],
         "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                        {"type": "MeshRenderer", "materials": ["Materials/FloorEdge"]}]},
        # A wide field under the arena, so the view never ends in the sky's
        # lower half; no collider: nothing is meant to reach it.
        {"name": "Ground", "position": [0, -1.7, 4], "scale": [240, 1, 240],
         "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                        {"type": "MeshRenderer", "materials": ["Materials/Ground"]}]},
    ] + walls(size_x, size_z)


def walls(size_x, size_z, height=4.0, centre_z=4):
    """Invisible walls round the floor: flung bodies bounce back into play."""
    def wall(name, pos, size):
        return {"name": name, "position": pos,
                "components": [{"type": "BoxCollider", "size": size}]}
    hx, hz = size_x / 2 + 0.5, size_z / 2 + 0.5
    return [
        wall("WallLeft", [-hx, height / 2 - 0.5, centre_z], [1, height + 1, size_z + 2]),
        wall("WallRight", [hx, height / 2 - 0.5, centre_z], [1, height + 1, size_z + 2]),
        wall("WallBack", [0, height / 2 - 0.5, centre_z - hz], [size_x + 2, height + 1, 1]),
        wall("WallFront", [0, height / 2 - 0.5, centre_z + hz], [size_x + 2, height + 1, 1]),
    ]


def camera():
    return {
        "name": "BattleCamera",
        "components": [
            {"type": "ZarvikCamera", "vc": "BattleCamera", "targetGroup": "BattleCamera/Group",
             "impulse": "BattleCamera", "lookAtTarget": "BattleCamera/LookAt",
             "fovH": 62, "fovW": 50},
            {"type": "VirtualCamera", "followGroup": "BattleCamera/Group",
             "followOffset": [0, 4.2, -5.2], "minDistance": 3, "framingPadding": 1.0},
            {"type": "ImpulseSource"},
        ],
        "children": [
            {"name": "Group", "components": [{"type": "CameraTargetGroup", "targets": [
                {"weight": 1, "radius": 0.8}, {"weight": 0.6, "radius": 0.8}]}]},
            {"name": "LookAt"},
        ],
    }


def enemy(name, pos, yaw=180, **owner):
    comp = {"type": "ZarvikEnemy"}
    comp.update(owner)
    return {"name": name, "position": pos, "rotation": [0, yaw, 0],
            "components": [comp],
            "children": [{"prefab": "Prefabs/ZarvikHuman", "name": "ZarvikHuman"}]}


def level(name, enemies, use_blood=False):
    return {
        "name": name,
        "components": [{"type": "ZarvikLevel", "skyboxMaterial": "Materials/Sky_Day",
                        "useBlood": use_blood}],
        "children": floor() + [
            {"name": "Player", "position": [0, 0, 0], "components": [{"type": "ZarvikPlayer"}]},
            {"name": "Enemies", "children": enemies},
            camera(),
        ],
    }


LEVELS = [
    level("Level_1", [enemy("Enemy", [0, 0, 4])]),
    level("Level_2", [enemy("Enemy", [2.5, 0, 8], useMove=True, moveSpeed=0.6, rotVersion=0)]),
    level("Level_3", [enemy("EnemyA", [-2.5, 0, 8], useMove=True, moveSpeed=0.6, rotVersion=1,
                            rotSpeed=0.05),
                      enemy("EnemyB", [2.5, 0, 8], useMove=True, moveSpeed=0.6, rotVersion=1,
                            rotSpeed=0.05)]),
    level("Level_4", [enemy("Enemy", [0, 0, 8], moveForce=60)]),
    level("Level_5", [enemy("EnemyA", [-1.5, 0, 5]), enemy("EnemyB", [1.5, 0, 6])],
          use_blood=True),
    level("Level_6", [enemy("Enemy1", [0, 0, 5]),
                      enemy("Enemy2", [-3, 0, 7], useMove=True, moveSpeed=0.5, rotVersion=1,
                            rotSpeed=0.05),
                      enemy("Enemy3", [3, 0, 7], useMove=True, moveSpeed=0.5, rotVersion=0),
                      enemy("Enemy4", [-1.5, 0, 10], moveForce=40),
                      enemy("Enemy5", [1.5, 0, 10], useMove=True, moveSpeed=0.5, rotVersion=1,
                            rotSpeed=0.1)]),
]


def main():
    os.makedirs(os.path.join(ROOT, "Levels"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "LevelTables"), exist_ok=True)
    for lv in LEVELS:
        with open(os.path.join(ROOT, "Levels", lv["name"] + ".json"), "w") as f:
            json.dump(lv, f, indent=1)
            f.write("\n")
    table = {"name": "Main", "components": [
        {"type": "LevelTable", "levelNames": ["Levels/" + lv["name"] for lv in LEVELS]}]}
    with open(os.path.join(ROOT, "LevelTables", "Main.json"), "w") as f:
        json.dump(table, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
