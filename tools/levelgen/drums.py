"""Drum and missile levels: barrel fields whose drums set each other off, a
drum carried into battle by an enemy it spares, and homing missiles with
flashing launchers. Built from the shared pieces; a barrel field has no walls,
so what is blown or pushed over the edge falls to its death."""
import copy

from common import enemy, level


def _without_walls(lv):
    lv["children"] = [c for c in lv["children"] if not c["name"].startswith("Wall")]
    return lv


def _add(lv, *nodes):
    # Before the camera rig, after the floor, player and enemies.
    lv["children"][-1:-1] = list(nodes)
    return lv


def _script(lv, component):
    lv["components"].append(component)
    return lv


def drum(name, pos=(0, 0, 0), **fields):
    node = {"prefab": "Prefabs/ZarvikOilDrum", "name": name, "position": list(pos)}
    if fields:
        node["components"] = [dict(type="ZarvikOilDrum", **fields)]
    return node


def barrel_field(name, drums, enemies, theme, use_blood=True):
    # The drums' cells span x -8..7 and z -4..7: the stage is 18 x 26 m.
    lv = _without_walls(level(name, enemies, use_blood=use_blood, theme=theme, size=(18, 26)))
    # Level_OilDrum places the drums on free cells at the start.
    _add(lv, {"name": "OilDrums", "children": [drum("Drum%d" % (i + 1)) for i in range(drums)]})
    return _script(lv, {"type": "Level_OilDrum", "oilRoot": "OilDrums"})


def carrier_level(name):
    carrier = enemy("Carrier", [0, 0, 8], useMove=True, moveSpeed=0.45, rotVersion=1,
                    rotSpeed=0.05)
    chest = ("Enemies/Carrier/ZarvikHuman/mixamorig1:Hips/mixamorig1:Spine/"
             "mixamorig1:Spine1")
    # A light drum strapped to his back; its burst spares him alone.
    pack = drum("Drum", (0, 0.78, 0.36))
    pack["components"] = [
        {"type": "Rigidbody", "mass": 3},
        {"type": "FixedJoint", "connectedBody": chest},
        {"type": "EnemyUnitOilDrum"},
    ]
    carrier["children"].append(pack)
    escorts = [
        enemy("EscortLeft", [-1.3, 0, 8.6], useMove=True, moveSpeed=0.45, rotVersion=1,
              rotSpeed=0.05),
        enemy("EscortRight", [1.3, 0, 8.6], useMove=True, moveSpeed=0.45, rotVersion=1,
              rotSpeed=0.05),
    ]
    return level(name, [carrier] + escorts, use_blood=True, theme="courtyard", size=(16, 22))


def launcher(name, pos, yaw):
    return {"name": name, "position": list(pos), "rotation": [0, yaw, 0],
            "children": [
                {"name": "Pad", "position": [0, 0.15, 0], "scale": [0.9, 0.3, 0.9],
                 "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                                {"type": "MeshFilter", "mesh": "Builtin/Cube"},
                                {"type": "MeshRenderer", "materials": ["Materials/OilDrumLid"]}]},
                {"name": "Flash", "position": [0, 1.2, 0], "active": False,
                 "components": [{"type": "Light", "lightType": 2, "color": [1, 0.55, 0.2, 1],
                                 "intensity": 5, "range": 7},
                                {"type": "ZarvikLight", "duration": 0.35}]},
            ]}


def missile(name, pos, yaw):
    # Leaves its launcher nose up, then turns toward the player.
    return {"prefab": "Prefabs/ZarvikMissile", "name": name, "position": list(pos),
            "rotation": [-80, yaw, 0]}


def missile_level(name):
    enemies = [
        enemy("EnemyA", [-2.5, 0, 10], useMove=True, moveSpeed=0.5, rotVersion=1, rotSpeed=0.05),
        enemy("EnemyB", [2.5, 0, 11], useMove=True, moveSpeed=0.5, rotVersion=1, rotSpeed=0.05),
    ]
    # The enemies wait near the launchers, so the first missiles come down
    # while the player is still on his way to them.
    lv = level(name, enemies, use_blood=True, theme="snow", size=(18, 26))
    pads = [("LauncherLeft", (-6.5, 0, 13), 160), ("LauncherRight", (6.5, 0, 13), 200),
            ("LauncherBack", (0, 0, 15.5), 180)]
    nodes, missiles, flashes = [], [], []
    for i, (pad, pos, yaw) in enumerate(pads):
        nodes.append(launcher(pad, pos, yaw))
        missiles.append("Missiles/Missile%d" % (i + 1))
        flashes.append("%s/Flash" % pad)
    _add(lv, *nodes)
    _add(lv, {"name": "Missiles", "children": [
        missile("Missile%d" % (i + 1), (p[0], 0.7, p[2]), y) for i, (_, p, y) in enumerate(pads)]})
    return _script(lv, {"type": "Level_Missile", "missiles": missiles, "flashes": flashes,
                        "firstLaunch": 1.5, "interval": 4})


def levels():
    return [
        barrel_field("Level_OilDrum_1", 9, [
            enemy("EnemyA", [-2, 0, 7], useMove=True, moveSpeed=0.5, rotVersion=1, rotSpeed=0.05),
            enemy("EnemyB", [2.5, 0, 6], useMove=True, moveSpeed=0.5, rotVersion=0),
        ], theme="desert"),
        barrel_field("Level_OilDrum_2", 14, [
            enemy("EnemyA", [-4, 0, 7], useMove=True, moveSpeed=0.5, rotVersion=1, rotSpeed=0.05),
            enemy("EnemyB", [0, 0, 8], useMove=True, moveSpeed=0.5, rotVersion=0),
            enemy("EnemyC", [4, 0, 6], useMove=True, moveSpeed=0.5, rotVersion=1, rotSpeed=0.1),
        ], theme="volcano"),
        carrier_level("Level_DrumCarrier"),
        missile_level("Level_Missile"),
    ]
