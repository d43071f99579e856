"""Pieces every level is built from: the floor and its arena walls, the
battle camera rig, the player and enemy spawners, and the level root.
Family modules (one per kind of level) combine these; keep anything two
families share here rather than copying it. Arena looks (themes, scenery,
materials) are in arena.py."""
import arena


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


def camera(offset=(0, 3.9, -4.6), fov=60):
    """The battle camera: it looks back along `offset` (a fixed heading, so the
    stick keeps its meaning), no farther than the offset's length unless the
    framed enemy needs it, with the player's hips (the camera's anchor, set at
    level start) held in the screen's middle band, above the stick."""
    return {
        "name": "BattleCamera",
        "components": [
            {"type": "ZarvikCamera", "vc": "BattleCamera", "targetGroup": "BattleCamera/Group",
             "impulse": "BattleCamera", "lookAtTarget": "BattleCamera/LookAt",
             "fovH": fov, "fovW": 50},
            {"type": "VirtualCamera", "followGroup": "BattleCamera/Group",
             "followOffset": list(offset), "minDistance": 3, "maxDistance": 12, "framingPadding": 1.0,
             "positionDamping": 0.3, "screenMargin": 0.06, "bottomMargin": 0.1,
             "followRadius": 1.0, "anchorY": -0.05, "anchorMinY": -0.3, "anchorMaxY": 0.3,
             "lookAtRadius": 0.9},
            {"type": "ImpulseSource"},
        ],
        "children": [
            # The player's sword (first) and the framed enemy.
            {"name": "Group", "components": [{"type": "CameraTargetGroup", "targets": [
                {"weight": 1, "radius": 0.6}, {"weight": 0.6, "radius": 0.9}]}]},
            {"name": "LookAt"},
        ],
    }


def player(pos=(0, 0, 0)):
    return {"name": "Player", "position": list(pos), "components": [{"type": "ZarvikPlayer"}]}


def enemy(name, pos, yaw=180, unit="ZarvikHuman", **owner):
    """An enemy spawn point with a unit of prefab Prefabs/<unit>; keyword
    arguments become ZarvikEnemy fields."""
    comp = {"type": "ZarvikEnemy"}
    comp.update(owner)
    return {"name": name, "position": pos, "rotation": [0, yaw, 0],
            "components": [comp],
            "children": [{"prefab": "Prefabs/" + unit, "name": unit}]}


def creature(name, pos, prefab, yaw=180, **owner):
    """An enemy spawn point for a creature prefab ("Prefabs/ZarvikDinosaur");
    keyword arguments become ZarvikEnemy fields."""
    node = enemy(name, pos, yaw=yaw, **owner)
    node["children"] = [{"prefab": prefab, "name": prefab.split("/")[-1]}]
    return node


def level(name, enemies, use_blood=False, theme="meadow", size=(18, 26), props=18):
    """A level root: arena of `theme` (arena.THEMES) and `size` (metres, x by
    z), the player at the origin facing +z, the enemies and the camera. The
    arena entry travels with the level until make_levels writes its
    materials, and is dropped from the written scene."""
    spec = {"name": name, "theme": theme, "size": list(size), "props": props}
    return {
        "name": name,
        "arena": spec,
        "components": [{"type": "ZarvikLevel",
                        "skyboxMaterial": "Materials/" + arena.THEMES[theme]["sky"],
                        "useBlood": use_blood}],
        "children": arena.floor(spec) + walls(*size) + [
            player(),
            {"name": "Enemies", "children": enemies},
            camera(),
        ],
    }
