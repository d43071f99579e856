"""The training ground: a dummy swordsman (Prefabs/TrainingDummy, an active
ragdoll that follows the humanoid walk clip, made by tools/animgen) walks a
circle and swings, its clip's own pose drawn as lines beside it. A physics
camera (a body pushed toward the view that frames the player and the dummy)
replaces the battle camera here; Level_Training switches them over."""
import math
import os

import textures
from common import enemy, level

# The dummy's start and the circle it walks (ZarvikDummy: radius 2.2 m,
# turning right from its spawn heading; spawned facing -z, its right is -x).
DUMMY_AT = (0, 0, 4.5)
LOOP_RADIUS = 2.2
LOOP_CENTRE = (DUMMY_AT[0] - LOOP_RADIUS, DUMMY_AT[2])

# Seven segments per digit (x, y centre and whether it lies across), in a
# 0.5 x 0.9 m cell, and which segments each digit lights.
SEGMENTS = {"a": (0, 0.8, True), "b": (0.2, 0.6, False), "c": (0.2, 0.2, False),
            "d": (0, 0.0, True), "e": (-0.2, 0.2, False), "f": (-0.2, 0.6, False),
            "g": (0, 0.4, True)}
DIGITS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def dummy(name, pos, yaw=180, **fields):
    node = enemy(name, pos, yaw=yaw)
    node["children"] = [{"prefab": "Prefabs/TrainingDummy", "name": "TrainingDummy"}]
    if fields:
        node["children"][0]["components"] = [dict(type="ZarvikDummy", **fields)]
    return node


# Metres the physics camera frames round the player's and the dummy's
# framing points: the whole body and a sword's reach, with room below for the
# stick, so the player stands about as tall on screen as under the battle
# camera.
FRAME_PLAYER = 2.2
FRAME_ENEMY = 2.0


def physics_camera(pos=(0, 6.2, -5.2), pitch=42):
    """The rig looks down at `pitch` degrees along +z; its body has no
    collider and no gravity, and the position controller's output is an
    acceleration (kp 1/s^2, kd 1/s)."""
    return {
        "name": "PhysicsCameraRig", "position": list(pos), "rotation": [pitch, 0, 0],
        "components": [
            {"type": "Rigidbody", "mass": 1, "useGravity": False, "drag": 0,
             "angularDrag": 0},
            {"type": "PidPos", "settings": {"kp": 12, "ki": 0, "kd": 7}},
            {"type": "PhysicsCamera", "rigidbody": "PhysicsCameraRig",
             "pidPos": "PhysicsCameraRig"},
        ],
    }


def _cube(name, pos, scale, material, enabled=True):
    renderer = {"type": "MeshRenderer", "materials": [material]}
    if not enabled:
        renderer["enabled"] = False
    return {"name": name, "position": list(pos), "scale": list(scale),
            "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"}, renderer]}


def path_ribbon():
    """A ribbon on the floor along the dummy's circle. LineMesh widens its
    line in the object's xy plane; the object lies turned onto the floor, so
    object (x, y) is world (x, -z)."""
    cx, cz = LOOP_CENTRE
    points = [[round(cx + LOOP_RADIUS * math.cos(a), 4), round(-(cz + LOOP_RADIUS * math.sin(a)), 4), 0]
              for a in (2 * math.pi * k / 48 for k in range(49))]
    return {"name": "PathRibbon", "position": [0, 0.012, 0], "rotation": [-90, 0, 0],
            "components": [{"type": "MeshFilter"},
                           {"type": "MeshRenderer", "materials": ["Materials/TrainingRibbon"]},
                           {"type": "LineMesh", "lineWidth": 0.12, "resampleDistance": 0.2,
                            "points": points}]}


def digit_models():
    """Digits 0-9 (children in order) made of bars, and a minus; inactive
    templates the board copies."""
    def digit(name, lit):
        bars = []
        for seg in lit:
            x, y, across = SEGMENTS[seg]
            scale = [0.42, 0.1, 0.1] if across else [0.1, 0.42, 0.1]
            bars.append(_cube(seg, [x, y + 0.05, 0], scale, "Materials/TrainingDigit"))
        return {"name": name, "active": False, "children": bars}
    return {"name": "DigitModels", "children": [digit("Digit%d" % d, DIGITS[d]) for d in range(10)]
            + [digit("Minus", "g")]}


def board():
    """The level number in digit models, standing behind the dummy. Its
    digits run along local +x, which must be the screen's right: the camera
    looks along +z, so the board is not turned (turned to face the camera,
    every number read mirrored)."""
    return {"name": "Board", "position": [-0.7, 1.1, 7.2],
            "components": [{"type": "NumberMesh", "digitWidth": 0.7, "prefabRoot": "DigitModels",
                            "numberRoot": "Board", "minusModel": "DigitModels/Minus"}]}


def voxel_wall(pos=(-1.2, 0.6, 2.0), size=(2.4, 0.9, 0.3), voxel=0.3):
    """A wall of blocks filled into a box at start; a block struck hard
    enough breaks loose as a body of its own. Pickable (RaycastTarget).
    It stands across the dummy's first steps toward the player, so the
    fight breaks it."""
    template = {"name": "VoxelTemplate", "active": False, "components": [
        {"type": "BoxCollider", "size": [voxel] * 3},
        {"type": "Rigidbody", "mass": 0.6, "isKinematic": True},
        {"type": "VoxelBlock", "body": "VoxelTemplate", "renderer": "VoxelTemplate/Look",
         "breakSpeed": 1.2},
        {"type": "RaycastTarget"}],
        "children": [_cube("Look", [0, 0, 0], [voxel * 0.96] * 3, "Materials/TrainingVoxel",
                           enabled=False)]}
    shape = _cube("VoxelWall", pos, size, "Materials/TrainingVoxel")
    shape["components"].append({"type": "VoxelBlocks", "voxelSize": voxel, "meshFilter": "VoxelWall",
                                "renderer": "VoxelWall", "voxelPrefab": "VoxelTemplate",
                                "voxelRoot": "VoxelBlocks", "fillOnStart": True})
    return [template, shape, {"name": "VoxelBlocks"}]


def pick_marker():
    """A flat ring where a touch lands on something pickable (the wall, the
    dummy)."""
    ring = {"name": "Ring", "active": False, "scale": [0.4, 0.01, 0.4], "components": [
        {"type": "MeshFilter", "mesh": "Builtin/Cylinder"},
        {"type": "MeshRenderer", "materials": ["Materials/PickMarker"]}]}
    return {"name": "PickMarker", "components": [{"type": "PickMarker", "marker": "PickMarker/Ring"}],
            "children": [ring]}


# The chalk mat: a dark square on the floor beside the player's start that
# keeps what is drawn on it (MeshPaint): the finger's chalk and the
# scratches of blades that touch it (BladeMarks). The brush projects a
# soft dot from the pointer's ray through a narrow camera (1.6 degrees: about
# 25 cm across at the main camera's distance).
MAT_AT = (1.9, 0.014, 2.6)
MAT_SIZE = 3.6
MAT_TEXELS = 256
BRUSH_TEXELS = 32


def write_textures(root):
    folder = os.path.join(root, "Textures")
    rows = []
    for y in range(MAT_TEXELS):
        row = []
        for x in range(MAT_TEXELS):
            edge = min(x, y, MAT_TEXELS - 1 - x, MAT_TEXELS - 1 - y)
            # A slate square with a light border line 4 texels in.
            line = 4 <= edge <= 5
            row += [196, 200, 206, 255] if line else [58, 66, 78, 255]
        rows.append(row)
    textures.write_rgba(os.path.join(folder, "TrainingMat.png"), rows, MAT_TEXELS, MAT_TEXELS)
    # Soft inside, gone at the rim: strokes build up where they linger. The
    # finger's chalk is wide and faint, a blade's scratch small and bright.
    for name, peak, power in (("ChalkBrush", 150, 1.5), ("ScuffBrush", 235, 0.6)):
        rows = []
        c = (BRUSH_TEXELS - 1) / 2
        for y in range(BRUSH_TEXELS):
            row = []
            for x in range(BRUSH_TEXELS):
                r = math.hypot(x - c, y - c) / c
                a = 0 if r >= 1 else round(peak * (1 - r * r) ** power)
                row += [250, 248, 236, a]
            rows.append(row)
        textures.write_rgba(os.path.join(folder, name + ".png"), rows, BRUSH_TEXELS, BRUSH_TEXELS)


def materials():
    return {"Materials/TrainingMat": {"shader": "Lit", "color": [1, 1, 1, 1],
                                      "mainTexture": "Textures/TrainingMat"}}


def chalk_mat():
    """The mat (a quad turned face up: its v runs along +z) and the brush."""
    mat = {"name": "ChalkMat", "position": list(MAT_AT), "rotation": [90, 0, 0],
           "scale": [MAT_SIZE, MAT_SIZE, 1],
           "components": [{"type": "MeshFilter", "mesh": "Builtin/Quad"},
                          {"type": "MeshRenderer", "materials": ["Materials/TrainingMat"]},
                          {"type": "MeshPaint", "saveAs": "TrainingMat.png"},
                          {"type": "BladeMarks", "meshPaint": "ChalkMat",
                           "texture": "Textures/ScuffBrush"}]}
    brush = {"name": "ChalkBrush",
             "components": [{"type": "Camera", "enabled": False, "fieldOfView": 1.6,
                             "nearClipPlane": 0.3, "farClipPlane": 60},
                            {"type": "MeshPaintBrush", "meshPaint": "ChalkMat",
                             "texture": "Textures/ChalkBrush", "camera": "ChalkBrush"}]}
    return [mat, brush]


def training_level(name):
    lv = level(name, [dummy("Dummy", list(DUMMY_AT))], theme="dojo", size=(14, 18))
    lv["children"][-1:-1] = ([physics_camera(), path_ribbon(), digit_models(), board()]
                             + voxel_wall() + [pick_marker()] + chalk_mat())
    lv["components"].append({"type": "Level_Training", "physicsCamera": "PhysicsCameraRig",
                             "battleCamera": "BattleCamera", "board": "Board",
                             "playerRadius": FRAME_PLAYER, "enemyRadius": FRAME_ENEMY})
    return lv


def levels():
    return [training_level("Level_Training")]
