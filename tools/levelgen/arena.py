"""Arena looks: a theme per level gives its floor (pattern, tint, size), the
rim round it, the field below, the sky and the scenery standing round the
arena. Scenery stands outside the arena walls and has no colliders: it is
only seen. Materials are written per level (the floor's tiling follows its
size) and per theme (scenery), under assets/Materials/Arena/."""
import math
import random

THEMES = {
    # Mown meadow under a clear sky: the first levels.
    "meadow": {
        "floor": ("checker", [0.60, 0.80, 0.50]), "tile": 2.0,
        "edge": [0.92, 0.88, 0.74], "ground": [0.36, 0.56, 0.33],
        "sky": "Sky_Day", "props": ["tree", "tree", "rock", "bush"],
    },
    # Sandstone court in a warm afternoon.
    "desert": {
        "floor": ("sand", [0.93, 0.80, 0.56]), "tile": 4.0,
        "edge": [0.74, 0.48, 0.30], "ground": [0.86, 0.70, 0.47],
        "sky": "Sky_Warm", "props": ["pillar", "pillar", "block", "palm"],
    },
    # Grey flagstones, overcast.
    "courtyard": {
        "floor": ("stone", [0.74, 0.74, 0.76]), "tile": 4.0,
        "edge": [0.40, 0.38, 0.42], "ground": [0.47, 0.52, 0.44],
        "sky": "Sky_Overcast", "props": ["crate", "wall", "pillar", "crate"],
    },
    # Wooden deck, lanterns, a red evening.
    "dojo": {
        "floor": ("planks", [0.80, 0.60, 0.40]), "tile": 3.0,
        "edge": [0.62, 0.14, 0.12], "ground": [0.30, 0.40, 0.30],
        "sky": "Sky_Evening", "props": ["lantern", "post", "banner", "lantern"],
    },
    # Packed snow and pines.
    "snow": {
        "floor": ("ice", [0.78, 0.85, 0.95]), "tile": 4.0,
        "edge": [0.45, 0.58, 0.72], "ground": [0.80, 0.85, 0.92],
        "sky": "Sky_Snow", "props": ["pine", "pine", "rock", "snowman"],
    },
    # Dark rock over glowing cracks at night: the last levels.
    "volcano": {
        "floor": ("basalt", [0.62, 0.52, 0.50]), "tile": 5.0,
        "edge": [0.95, 0.42, 0.12], "edgeGlow": [0.9, 0.3, 0.05],
        "ground": [0.16, 0.12, 0.13], "sky": "Sky_Night",
        "props": ["brazier", "obelisk", "rock", "brazier"],
    },
}

SKIES = {
    "Sky_Warm": {"_SkyTint": [0.55, 0.55, 0.80, 1], "_HorizonColor": [0.98, 0.80, 0.56, 1],
                 "_GroundColor": [0.55, 0.42, 0.30, 1], "_SunSize": 0.05, "_Exposure": 1.1},
    "Sky_Overcast": {"_SkyTint": [0.58, 0.62, 0.68, 1], "_HorizonColor": [0.82, 0.84, 0.86, 1],
                     "_GroundColor": [0.40, 0.40, 0.40, 1], "_SunSize": 0.0, "_Exposure": 0.9},
    "Sky_Evening": {"_SkyTint": [0.42, 0.30, 0.55, 1], "_HorizonColor": [0.98, 0.55, 0.38, 1],
                    "_GroundColor": [0.35, 0.25, 0.25, 1], "_SunSize": 0.06, "_Exposure": 1.0},
    "Sky_Snow": {"_SkyTint": [0.62, 0.74, 0.90, 1], "_HorizonColor": [0.92, 0.95, 1.0, 1],
                 "_GroundColor": [0.70, 0.72, 0.76, 1], "_SunSize": 0.03, "_Exposure": 1.15},
    "Sky_Night": {"_SkyTint": [0.08, 0.08, 0.20, 1], "_HorizonColor": [0.35, 0.20, 0.28, 1],
                  "_GroundColor": [0.10, 0.08, 0.08, 1], "_SunSize": 0.02, "_Exposure": 0.8},
}

# Scenery materials, shared by every theme that uses the piece.
PROP_MATERIALS = {
    "Bark": [0.45, 0.32, 0.22], "Leaves": [0.30, 0.58, 0.28], "Rock": [0.55, 0.54, 0.52],
    "Sandstone": [0.86, 0.68, 0.46], "Palm": [0.40, 0.62, 0.30], "Crate": [0.70, 0.52, 0.32],
    "Wall": [0.60, 0.58, 0.56], "Lantern": [1.0, 0.88, 0.55], "Post": [0.32, 0.20, 0.14],
    "Banner": [0.78, 0.16, 0.14], "Pine": [0.18, 0.42, 0.32], "Snow": [0.96, 0.97, 1.0],
    "Metal": [0.28, 0.26, 0.28], "Flame": [1.0, 0.60, 0.20], "Obsidian": [0.18, 0.14, 0.18],
}
GLOWING = {"Lantern": [0.9, 0.7, 0.35], "Flame": [1.0, 0.5, 0.1]}


def materials(levels):
    """Every material file the arenas use: {relative path: JSON}."""
    out = {}
    for name, sky in SKIES.items():
        colours = {k: v for k, v in sky.items() if k.startswith("_") and isinstance(v, list)}
        floats = {k: v for k, v in sky.items() if not isinstance(v, list)}
        out["Materials/" + name] = {"shader": "Sky", "colors": colours,
                                    "floats": floats}
    for name, colour in PROP_MATERIALS.items():
        m = {"shader": "Lit", "color": colour + [1]}
        if name in GLOWING:
            m["emissionColor"] = GLOWING[name] + [1]
        out["Materials/Arena/" + name] = m
    for lv in levels:
        spec = lv["arena"]
        theme = THEMES[spec["theme"]]
        pattern, tint = theme["floor"]
        sx, sz = spec["size"]
        out["Materials/Arena/%s_Floor" % spec["name"]] = {
            "shader": "Lit", "color": tint + [1], "mainTexture": "Textures/Arena/" + pattern,
            "mainTextureScale": [round(sx / theme["tile"], 3), round(sz / theme["tile"], 3)]}
        edge = {"shader": "Lit", "color": theme["edge"] + [1]}
        if "edgeGlow" in theme:
            edge["emissionColor"] = theme["edgeGlow"] + [1]
        out["Materials/Arena/%s_Edge" % spec["name"]] = edge
        out["Materials/Arena/%s_Ground" % spec["name"]] = {
            "shader": "Lit", "color": theme["ground"] + [1]}
    return out


def _box(name, pos, scale, material, mesh="Builtin/Cube", rot=None):
    renderer = {"type": "MeshRenderer", "materials": ["Materials/Arena/" + material]}
    if material in GLOWING:  # a flame or a lamp gives light; it casts no shadow
        renderer["castShadows"] = False
    o = {"name": name, "position": [round(v, 3) for v in pos],
         "scale": [round(v, 3) for v in scale],
         "components": [{"type": "MeshFilter", "mesh": mesh}, renderer]}
    if rot is not None:
        o["rotation"] = rot
    return o


def _prop(kind, name, x, z, rng):
    """One piece of scenery standing on the field (its top at y = -1.2)."""
    g = -1.2
    s = 0.85 + 0.3 * rng.random()
    yaw = [0, round(rng.random() * 360, 1), 0]
    parts = {
        "tree": [_box("Trunk", [0, 0.9 * s, 0], [0.35 * s, 1.8 * s, 0.35 * s], "Bark",
                      "Builtin/Cylinder"),
                 _box("Crown", [0, 2.4 * s, 0], [2.0 * s, 1.9 * s, 2.0 * s], "Leaves",
                      "Builtin/Sphere")],
        "bush": [_box("Bush", [0, 0.35 * s, 0], [1.4 * s, 0.8 * s, 1.2 * s], "Leaves",
                      "Builtin/Sphere")],
        "rock": [_box("Rock", [0, 0.3 * s, 0], [1.3 * s, 0.8 * s, 1.0 * s], "Rock",
                      "Builtin/Sphere")],
        "pillar": [_box("Shaft", [0, 1.6 * s, 0], [0.7, 3.2 * s, 0.7], "Sandstone",
                        "Builtin/Cylinder"),
                   _box("Cap", [0, 3.25 * s, 0], [1.0, 0.25, 1.0], "Sandstone")],
        "block": [_box("Block", [0, 0.4, 0], [1.2 * s, 0.8, 0.9 * s], "Sandstone")],
        "palm": [_box("Trunk", [0, 1.4 * s, 0], [0.25, 2.8 * s, 0.25], "Bark",
                      "Builtin/Cylinder"),
                 _box("Fronds", [0, 2.9 * s, 0], [2.4 * s, 0.5, 2.4 * s], "Palm",
                      "Builtin/Sphere")],
        "crate": [_box("Crate", [0, 0.45 * s, 0], [0.9 * s, 0.9 * s, 0.9 * s], "Crate")],
        "wall": [_box("Wall", [0, 0.6, 0], [3.0, 1.2, 0.5], "Wall")],
        "lantern": [_box("Pole", [0, 0.9, 0], [0.12, 1.8, 0.12], "Post", "Builtin/Cylinder"),
                    _box("Light", [0, 1.95, 0], [0.45, 0.6, 0.45], "Lantern",
                         "Builtin/Cylinder")],
        "post": [_box("Post", [0, 1.0 * s, 0], [0.3, 2.0 * s, 0.3], "Post")],
        "banner": [_box("Pole", [0, 1.5, 0], [0.1, 3.0, 0.1], "Post", "Builtin/Cylinder"),
                   _box("Cloth", [0.0, 2.2, 0.3], [0.05, 1.2, 0.6], "Banner")],
        "pine": [_box("Trunk", [0, 0.5, 0], [0.3, 1.0, 0.3], "Bark", "Builtin/Cylinder"),
                 _box("Low", [0, 1.5 * s, 0], [1.8 * s, 1.2 * s, 1.8 * s], "Pine",
                      "Builtin/Sphere"),
                 _box("High", [0, 2.4 * s, 0], [1.1 * s, 1.3 * s, 1.1 * s], "Pine",
                      "Builtin/Sphere")],
        "snowman": [_box("Base", [0, 0.4, 0], [0.9, 0.8, 0.9], "Snow", "Builtin/Sphere"),
                    _box("Head", [0, 1.0, 0], [0.55, 0.55, 0.55], "Snow", "Builtin/Sphere")],
        "brazier": [_box("Bowl", [0, 0.5, 0], [0.8, 1.0, 0.8], "Metal", "Builtin/Cylinder"),
                    _box("Fire", [0, 1.15, 0], [0.6, 0.5, 0.6], "Flame", "Builtin/Sphere")],
        "obelisk": [_box("Stone", [0, 1.8 * s, 0], [0.8, 3.6 * s, 0.8], "Obsidian")],
    }[kind]
    return {"name": name, "position": [round(x, 3), g, round(z, 3)], "rotation": yaw,
            "children": parts}


def scenery(spec):
    """Pieces scattered on a ring outside the walls, thickest at the far end
    (where the camera looks), none in the strip behind the camera."""
    theme = THEMES[spec["theme"]]
    rng = random.Random(spec["name"])
    sx, sz = spec["size"]
    cz = 4
    out = []
    i = 0
    for _ in range(40):
        side = rng.random()
        if side < 0.5:      # far end
            x = (rng.random() - 0.5) * (sx + 10)
            z = cz + sz / 2 + 2 + rng.random() * 7
        else:               # the two long sides
            x = (sx / 2 + 2 + rng.random() * 5) * (1 if side < 0.75 else -1)
            z = cz - sz / 2 + rng.random() * (sz + 6)
        kind = theme["props"][i % len(theme["props"])]
        out.append(_prop(kind, "%s%d" % (kind.capitalize(), i), x, z, rng))
        i += 1
        if len(out) >= spec.get("props", 18):
            break
    return {"name": "Scenery", "children": out}


def floor(spec):
    """Floor with its collider, the rim round it, the field under everything
    and the scenery; `spec` is the level's arena entry."""
    sx, sz = spec["size"]
    name = spec["name"]
    # The slabs cast no shadow: nothing in view lies under them, and as
    # casters they would fill the whole shadow map every frame (the dearest
    # part of a frame on a software rasteriser).
    flat = {"castShadows": False}
    return [
        {"name": "Floor", "position": [0, -0.5, 4], "scale": [sx, 1, sz],
         "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
                        {"type": "MeshFilter", "mesh": "Builtin/Cube"},
                        {"type": "MeshRenderer", **flat,
                         "materials": ["Materials/Arena/%s_Floor" % name]}]},
        # The rim: a band 0.6 m wide round the floor, its top 8 cm under the
        # floor's.
        _ring("FloorEdge", -0.58, (sx, sz), (sx + 1.2, sz + 1.2), "%s_Edge" % name, flat),
        # A wide field under the arena, so the view never ends in the sky's
        # lower half; no collider: nothing is meant to reach it.
        _ring("Ground", -1.7, (sx + 1.2, sz + 1.2), (240, 240), "%s_Ground" % name, flat),
        scenery(spec),
    ]


def _ring(name, y, inner, outer, material, renderer):
    """A slab 1 m thick centred at height y over the floor's centre, `outer`
    wide, with the `inner` rectangle left out, as four boxes. The part a
    whole slab had under the floor was never seen, but a software rasteriser
    still paid for every one of its pixels behind the floor."""
    (ix, iz), (ox, oz) = inner, outer
    side_x = (ox - ix) / 2  # width of the east and west pieces
    side_z = (oz - iz) / 2  # depth of the north and south pieces
    pieces = [("North", 0, (iz + side_z) / 2, ox, side_z),
              ("South", 0, -(iz + side_z) / 2, ox, side_z),
              ("East", (ix + side_x) / 2, 0, side_x, iz),
              ("West", -(ix + side_x) / 2, 0, side_x, iz)]
    return {"name": name, "position": [0, y, 4], "children": [
        {"name": name + part, "position": [round(x, 3), 0, round(z, 3)],
         "scale": [round(w, 3), 1, round(d, 3)],
         "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                        {"type": "MeshRenderer", **renderer,
                         "materials": ["Materials/Arena/" + material]}]}
        for part, x, z, w, d in pieces]}
