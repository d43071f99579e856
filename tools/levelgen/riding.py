"""Riding levels: the player's swordsman rides the horse down a long field to
a gate past swordsmen who wait there, their heads bobbing (Level_Horse pulls
them up). Riding through the gate wins at once; the rider cuts whoever
stands in his way from the saddle. An arrow on the screen's edge points at
the gate while the camera does not show it."""
import hud
from common import enemy, level

GATE_MATERIALS = {"post": "Materials/Arena/Bark", "banner": "Materials/Arena/Banner"}


def horse_player():
    return {"name": "Player", "position": [0, 0, 0], "components": [{"type": "ZarvikPlayer"}],
            "children": [{"prefab": "Prefabs/ZarvikHorse", "name": "ZarvikHorse"}]}


def gate(x, z, width=5.0):
    """The goal: a trigger across the track between two posts under a banner."""
    def box(name, pos, scale, material):
        return {"name": name, "position": pos, "scale": scale,
                "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                               {"type": "MeshRenderer", "materials": [material]}]}
    half = width / 2
    return {"name": "Goal", "position": [x, 0, z], "children": [
        {"name": "Trigger", "position": [0, 1.5, 0],
         "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                        {"type": "BoxCollider", "size": [width, 3, 1.2], "isTrigger": True}]},
        box("PostLeft", [-half, 1.6, 0], [0.3, 3.2, 0.3], GATE_MATERIALS["post"]),
        box("PostRight", [half, 1.6, 0], [0.3, 3.2, 0.3], GATE_MATERIALS["post"]),
        box("Banner", [0, 2.9, 0], [width + 0.4, 0.6, 0.12], GATE_MATERIALS["banner"]),
    ]}


def riding_level(name, guards, goal, theme, size):
    lv = level(name, guards, use_blood=True, theme=theme, size=size)
    children = lv["children"]
    at = next(i for i, c in enumerate(children) if c["name"] == "Player")
    children[at] = horse_player()
    canvas = "RideHud"
    # Before the camera rig, after the floor, player and enemies.
    children[-1:-1] = [gate(*goal),
                       hud.canvas(canvas, [hud.edge_arrow(canvas + "/EdgeArrow", "Goal")])]
    lv["components"].append({"type": "Level_Horse", "goal": "Goal/Trigger"})
    return lv


def levels():
    # The floor is centred 4 m ahead of the start (x across, z along).
    return [
        # A long straight run: the gate starts out of sight, up the track.
        riding_level("Level_Horse_1", [
            enemy("Guard1", [0.6, 0, 8]),
            enemy("Guard2", [-0.8, 0, 14]),
            enemy("Guard3", [2.5, 0, 20], yaw=200),
        ], goal=(0, 27), theme="meadow", size=(14, 50)),
        # A wide field with the gate off to the right: the rider turns to it.
        riding_level("Level_Horse_2", [
            enemy("Guard1", [-0.6, 0, 6]),
            enemy("Guard2", [2.2, 0, 10]),
            enemy("Guard3", [5.0, 0, 14], yaw=220),
            enemy("Guard4", [-3.0, 0, 12]),
        ], goal=(9, 19), theme="desert", size=(28, 40)),
    ]
