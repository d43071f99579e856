"""Soft-body levels: jelly blobs sit in the arena between the player and the
enemies. Each blob is thirteen bones (a core and twelve around it on an
icosahedron) that the SoftBody ties together with springs when the level
starts; a bump or a sword's hit sets it wobbling, and it settles back into
shape. Its eyes ride at the bones' mean position (the SoftBody's centre)."""
import math

from common import enemy, level

MATERIALS = {
    "Materials/Jelly": {"shader": "Lit", "color": [0.42, 0.86, 0.48, 1],
                        "emissionColor": [0.05, 0.16, 0.07, 1]},
    "Materials/JellyEye": {"shader": "Lit", "color": [0.97, 0.97, 0.95, 1]},
    "Materials/JellyPupil": {"shader": "Unlit", "color": [0.05, 0.05, 0.07, 1]},
}

# Blob radius (core to outer bone), each bone's collider and drawn sphere.
RADIUS = 0.4
COLLIDER = 0.19  # under half the 0.42 m between neighbours: they never overlap
DRAWN = 0.27     # the drawn spheres overlap into one lumpy body


def materials():
    return MATERIALS


def _icosahedron(radius):
    g = (1 + math.sqrt(5)) / 2
    s = radius / math.sqrt(1 + g * g)
    out = []
    for a in (-1, 1):
        for b in (-g, g):
            out += [(0, a * s, b * s), (a * s, b * s, 0), (b * s, 0, a * s)]
    return out


def _sphere(name, pos, radius, material):
    return {"name": name, "position": [round(c, 4) for c in pos],
            "scale": [2 * radius] * 3,
            "components": [{"type": "MeshFilter", "mesh": "Builtin/Sphere"},
                           {"type": "MeshRenderer", "materials": [material]}]}


def jelly(name, pos, parent, yaw=180):
    """A blob resting on the floor at `pos` (x, z), under the object at path
    `parent`, its eyes toward +z turned by `yaw` degrees about y (180 faces
    the player at the start)."""
    bones = [_sphere("Core", (0, 0, 0), DRAWN, "Materials/Jelly")]
    for i, p in enumerate(_icosahedron(RADIUS)):
        bones.append(_sphere("Bone_%d" % i, p, DRAWN, "Materials/Jelly"))
    eye = []
    for side in (-1, 1):
        eye.append({"name": "Eye%s" % ("L" if side < 0 else "R"),
                    "position": [side * 0.14, 0.16, 0.5], "children": [
                        _sphere("White", (0, 0, 0), 0.085, "Materials/JellyEye"),
                        _sphere("Pupil", (0, 0, 0.06), 0.045, "Materials/JellyPupil")]})
    y = RADIUS + COLLIDER
    path = parent + "/" + name
    return {"name": name, "position": [pos[0], 0, pos[1]], "rotation": [0, yaw, 0],
            "components": [
                {"type": "SoftBody", "spring": 450, "damper": 2.5,
                 "boneRoot": path + "/Bones", "center": path + "/Face",
                 "boneMass": 0.5, "boneRadius": COLLIDER, "boneDrag": 1.0, "links": 6,
                 "setUpOnStart": True}],
            "children": [
                {"name": "Bones", "position": [0, y, 0], "children": bones},
                {"name": "Face", "position": [0, y, 0], "children": eye},
            ]}


def jelly_level(name, jellies, enemies, theme):
    lv = level(name, enemies, use_blood=True, theme=theme, size=(18, 24))
    lv["children"][-1:-1] = [{"name": "Jellies",
                              "children": [jelly("Jelly%d" % (i + 1), p, "Jellies")
                                           for i, p in enumerate(jellies)]}]
    return lv


def levels():
    return [
        jelly_level("Level_Jelly", [(-1.4, 3.6), (1.6, 4.8), (-0.2, 6.4), (2.6, 8.0)], [
            enemy("Enemy1", [-2.2, 0, 9.0]),
            enemy("Enemy2", [2.0, 0, 10.5]),
            enemy("Enemy3", [0, 0, 12.0]),
        ], theme="meadow"),
    ]
