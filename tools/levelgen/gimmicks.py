"""Gimmick levels: a floor whose blocks fall once a fighter has left them, a
turning drum, an egg of shells with an enemy inside, ice floes sinking in a
foggy lake, jump pads over a drop with scrolling arrows, and the wave floor of
rising blocks. Levels without an arena floor drop the floor, its rim, the
field, the scenery and the walls: falling off is the danger.

Each level carries what it needs of the scene settings (fog for the lake, its
own gravity for the jump pads, the wave blocks' collision layer)."""
from common import enemy, level

WAVE_LAYER = 9  # Level_Wave.kBlockLayer
SHELL_LAYER = 10  # the egg's shells (tools/egggen): neighbours' hulls touch along the cuts


def _bare(lv):
    drop = ("Floor", "FloorEdge", "Ground", "Scenery")
    lv["children"] = [c for c in lv["children"]
                      if c["name"] not in drop and not c["name"].startswith("Wall")]
    del lv["arena"]  # no arena materials to write
    return lv


def _add(lv, *nodes):
    # Before the camera rig, after the floor, player and enemies.
    lv["children"][-1:-1] = list(nodes)
    return lv


def _script(lv, *components):
    lv["components"].extend(components)
    return lv


def _player_at(lv, pos):
    for c in lv["children"]:
        if c["name"] == "Player":
            c["position"] = list(pos)
    return lv


def _mat(name):
    return "Materials/Gimmicks/" + name


def _box(name, pos, size, material, body=None, extra=()):
    comps = []
    if body is not None:
        comps.append(dict(type="Rigidbody", **body))
    comps += [{"type": "BoxCollider", "size": [1, 1, 1]},
              {"type": "MeshFilter", "mesh": "Builtin/Cube"},
              {"type": "MeshRenderer", "materials": [_mat(material)]}]
    comps += list(extra)
    return {"name": name, "position": [round(v, 3) for v in pos],
            "scale": [round(v, 3) for v in size], "components": comps}


def walker(name, pos, speed=0.5, rot=1):
    return enemy(name, list(pos), useMove=True, moveSpeed=speed, rotVersion=rot, rotSpeed=0.05)


# --- breaking floor -------------------------------------------------------

def broken_floor_level(name):
    lv = _bare(level(name, [
        walker("EnemyA", (-2, 0, 8)),
        walker("EnemyB", (2.5, 0, 10), rot=0),
    ], use_blood=True, theme="courtyard", size=(11, 19)))
    blocks = []
    for ix in range(7):
        for iz in range(12):
            x, z = -4.5 + 1.5 * ix, -3 + 1.5 * iz
            blocks.append(_box("Block_%d_%d" % (ix, iz), (x, -0.3, z), (1.44, 0.6, 1.44),
                               "FloorBlock", body={"mass": 100, "isKinematic": True}))
    _add(lv, {"name": "Blocks", "children": blocks})
    return _script(lv, {"type": "Level_BrokenFloor", "colliderRoot": "Blocks"})


# --- rotating cylinder ----------------------------------------------------

CYLINDER_RADIUS, CYLINDER_TOP, CYLINDER_LENGTH = 4.0, 0.9, 9.0


def cylinder_level(name):
    # The drum lies along the heading in the middle of the arena, half sunk:
    # what it carries off its top lands on the floor beside it, and a fighter
    # walks round its ends to get back to the others.
    top = CYLINDER_TOP
    lv = level(name, [
        walker("EnemyA", (-1.0, top, 6.5)),
        walker("EnemyB", (1.0, top, 8.5), rot=0),
    ], use_blood=True, theme="desert", size=(16, 22))
    _player_at(lv, (0, top, 1.5))
    drum = {"name": "Cylinder", "position": [0, top - CYLINDER_RADIUS, 5],
            "components": [
                {"type": "Rigidbody", "mass": 2000, "isKinematic": True},
                {"type": "CylinderCollider", "radius": CYLINDER_RADIUS,
                 "height": CYLINDER_LENGTH, "direction": 2, "friction": 0.9}],
            "children": [{"name": "Drum", "rotation": [90, 0, 0],
                          "scale": [2 * CYLINDER_RADIUS, CYLINDER_LENGTH, 2 * CYLINDER_RADIUS],
                          "components": [{"type": "MeshFilter", "mesh": "Builtin/Cylinder"},
                                         {"type": "MeshRenderer",
                                          "materials": [_mat("Cylinder")]}]}]}
    _add(lv, drum)
    return _script(lv, {"type": "Level_Cylinder", "body": "Cylinder"})


# --- egg ------------------------------------------------------------------

def egg_level(name):
    inside = walker("Hatchling", (0, 0, 7), speed=0.45)
    lv = level(name, [inside, walker("Guard", (3, 0, 5), rot=0)],
               use_blood=True, theme="meadow", size=(16, 22))
    _add(lv, {"prefab": "Prefabs/ZarvikEgg", "name": "Egg", "position": [0, 0, 7]})
    return _script(lv, {"type": "Level_Egg"},
                   {"type": "LayerSettings",
                    "ignoreCollisions": [{"layer1": SHELL_LAYER, "layer2": SHELL_LAYER}]})


# --- ice floes ------------------------------------------------------------

FLOE, PITCH = 3.7, 3.8  # m, a floe's side and the spacing of their centres
# kg: with a 76 kg swordsman on it the thinnest water (40 kg/m^3, 168 kg at
# most) still holds its top 0.2 m above the surface; an enemy as well sinks it.
HOME_FLOE_MASS = 20


def ice_level(name):
    lv = _bare(level(name, [
        walker("EnemyA", (-PITCH, 0.6, 2 * PITCH)),
        walker("EnemyB", (PITCH, 0.6, 3 * PITCH), rot=0),
    ], use_blood=False, theme="snow", size=(15, 21)))
    _player_at(lv, (0, 0.75, 0))
    floes, paths = [], []
    for ix in range(-2, 3):
        for iz in range(-1, 5):
            # The player's floe (thick glacier ice, blue-green) carries him
            # to the end clear of the water, but not him and an enemy; the
            # others sink under one fighter as the water thins. Staying on it
            # and cutting who comes is how the level is won.
            home = (ix, iz) == (0, 0)
            mass = HOME_FLOE_MASS if home else 110
            n = "Floe_%d_%d" % (ix + 2, iz + 1)
            # Each floe sized a little of its own, so the water shows between
            # them; the cracks stay narrower than a foot (turned floes and
            # wider gaps let fighters fall through).
            k = (ix * 7 + iz * 13) % 5
            side = FLOE - 0.03 * k
            floes.append(_box(n, (PITCH * ix, 0.3, PITCH * iz),
                              (side, 0.5, side + 0.03 * (k % 2)),
                              "IceFloeHome" if home else "IceFloe",
                              body={"mass": mass, "isKinematic": True},
                              extra=[{"type": "Level_Ice_Block"}]))
            paths.append("Floes/" + n)
    water = {"name": "Water", "position": [0, -0.06, 6], "scale": [120, 0.1, 120],
             "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                            {"type": "MeshRenderer", "materials": [_mat("Water")]}]}
    pool = {"name": "Pool", "components": [{"type": "ObjectsManager"}], "children": [
        {"prefab": "Prefabs/FX_ShardIce_Explosion_01", "name": "FX_ShardIce_Explosion_01",
         "active": False}]}
    _add(lv, {"name": "Floes", "children": floes}, water, pool,
         {"name": "Settings", "position": [0, 4, -5],
          "components": [{"type": "CameraSettings", "fov": 60, "nearClip": 0.1, "farClip": 90}]})
    return _script(lv, {"type": "ZarvikLevel_Ice_1", "bodies": paths, "waterLevel": 0,
                        "objects": "Pool"},
                   {"type": "RenderSettings", "fog": True, "fogMode": 1,
                    "fogColor": [0.7, 0.77, 0.84, 1], "fogStartDistance": 2,
                    "fogEndDistance": 22, "ambientMode": 0, "ambientIntensity": 1})


# --- jump pads and scrolling arrows ----------------------------------------

def _pad(name, pos, yaw, pitch, velocity):
    return {"name": name, "position": list(pos), "rotation": [0, yaw, 0],
            "components": [{"type": "BoxCollider", "size": [2.2, 0.2, 1.6], "center": [0, -0.1, 0]},
                           {"type": "ZarvikJumpFloor", "dir": name + "/Dir", "velocity": velocity,
                            "uvScrollMaterial": _mat("JumpPad"), "run": True,
                            "scroll": [-0.4, 0]}],
            "children": [
                {"name": "Dir", "rotation": [-pitch, 0, 0]},
                {"name": "Face", "position": [0, -0.09, 0], "scale": [2.2, 0.2, 1.6],
                 "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                                {"type": "MeshRenderer", "materials": [_mat("JumpPad")]}]}]}


def jump_level(name, parent_path=""):
    lv = _bare(level(name, [
        walker("EnemyA", (-1.5, 0, 13)),
        walker("EnemyB", (1.5, 0, 15), rot=0),
    ], use_blood=True, theme="volcano", size=(10, 30)))
    near = _box("PlatformNear", (0, -0.5, 1), (8, 1, 8), "Platform")
    far = _box("PlatformFar", (0, -0.5, 14.5), (8, 1, 7), "Platform")
    # Pads at the facing edges: near to far and back (the flight is ~7 m).
    pads = [_pad("PadOut", (0, 0.01, 4.3), 0, 50, 8.5),
            _pad("PadBack", (0, 0.01, 11.7), 180, 50, 8.5)]
    arrows = {"name": "Arrows", "position": [0, 0.012, 2.2], "scale": [1.4, 0.02, 2.2],
              "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                             {"type": "MeshRenderer", "materials": [_mat("DashArrows")]},
                             {"type": "Dash", "arrowMaterial": _mat("DashArrows"),
                              "scrollSpeed": [-0.6, 0]}]}
    lava = {"name": "Lava", "position": [0, -9, 8], "scale": [160, 1, 160],
            "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                           {"type": "MeshRenderer", "materials": [_mat("Lava")]}]}
    _add(lv, near, far, *pads, arrows, lava)
    return _script(lv, {"type": "Level_Jump", "killHeight": -3},
                   {"type": "PhysicsSettings", "fixedUpdateCount": 200,
                    "gravity": [0, -8.5, 0], "defaultSolverIterations": 8})


# --- wave floor -----------------------------------------------------------

def wave_level(name):
    top = 0.7125  # the blocks' top at rest (1.425 m cubes centred at y = 0)
    lv = _bare(level(name, [
        walker("EnemyA", (-2.5, top, 7)),
        walker("EnemyB", (2.5, top, 8), rot=0),
        walker("EnemyC", (0, top, 11)),
    ], use_blood=True, theme="dojo", size=(31, 31)))
    _player_at(lv, (0, top, 0))
    template = {"name": "BlockTemplate", "active": False, "layer": WAVE_LAYER,
                "components": [{"type": "Rigidbody", "mass": 50, "isKinematic": True},
                               {"type": "BoxCollider", "size": [1, 1, 1]},
                               {"type": "MeshFilter", "mesh": "Builtin/Cube"},
                               {"type": "MeshRenderer", "materials": [_mat("WaveBlock")]},
                               {"type": "WaveBlock", "renderer": "BlockTemplate",
                                "collider": "BlockTemplate"}]}
    _add(lv, template, {"name": "Blocks"})
    return _script(lv, {"type": "Level_Wave", "prefab": "BlockTemplate", "blockRoot": "Blocks",
                        "sharedMaterial": _mat("WaveBlock")},
                   {"type": "LayerSettings",
                    "ignoreCollisions": [{"layer1": WAVE_LAYER, "layer2": WAVE_LAYER}]},
                   {"type": "PhysicsSettings", "fixedUpdateCount": 200,
                    "defaultSolverIterations": 8})


def levels():
    return [
        broken_floor_level("Level_BrokenFloor"),
        cylinder_level("Level_Cylinder"),
        egg_level("Level_Egg"),
        ice_level("Level_Ice"),
        jump_level("Level_Jump"),
        wave_level("Level_Wave"),
    ]


def _lit(colour, texture=None, scale=None, emission=None):
    m = {"shader": "Lit", "color": colour + [1]}
    if texture:
        m["mainTexture"] = "Textures/Arena/" + texture
    if scale:
        m["mainTextureScale"] = scale
    if emission:
        m["emissionColor"] = emission + [1]
    return m


def materials():
    """Materials and the ice-shard burst: {path under assets/ without .json: data}."""
    out = {
        _mat("FloorBlock"): _lit([0.80, 0.78, 0.74], "tiles"),
        _mat("Cylinder"): _lit([0.90, 0.70, 0.45], "planks", [6, 1]),
        _mat("IceFloe"): _lit([0.86, 0.93, 1.0], "ice"),
        _mat("IceFloeHome"): _lit([0.70, 0.88, 0.92], "ice"),
        _mat("Water"): _lit([0.16, 0.30, 0.42]),
        _mat("Platform"): _lit([0.55, 0.48, 0.46], "basalt", [2, 2]),
        _mat("Lava"): _lit([0.35, 0.08, 0.02], None, None, [0.75, 0.22, 0.04]),
        _mat("JumpPad"): _lit([1.0, 0.62, 0.18], "arrows", [1, 1], [0.35, 0.16, 0.02]),
        _mat("DashArrows"): _lit([1.0, 0.88, 0.25], "arrows", [2, 1], [0.3, 0.25, 0.04]),
        _mat("WaveBlock"): _lit([0.82, 0.80, 0.78], "tiles"),
        _mat("IceShard"): {"shader": "Particles", "color": [1, 1, 1, 1]},
    }
    out["Prefabs/FX_ShardIce_Explosion_01"] = {
        "name": "FX_ShardIce_Explosion_01",
        "components": [
            {"type": "ParticleSystem",
             "main": {"duration": 0.3, "loop": False, "playOnAwake": True, "maxParticles": 200,
                      "startLifetime": {"min": 0.6, "max": 1.2},
                      "startSpeed": {"min": 2.0, "max": 5.5},
                      "startSize": {"min": 0.05, "max": 0.14},
                      "startColor": [0.90, 0.96, 1.0, 1], "startColor2": [0.62, 0.80, 0.95, 1],
                      "randomColor": True, "gravityModifier": 1.0, "drag": 0.3,
                      "simulationSpace": 1, "stopAction": 1},
             "emission": {"enabled": True, "rateOverTime": 0,
                          "bursts": [{"time": 0, "minCount": 60, "maxCount": 60,
                                      "cycleCount": 1, "repeatInterval": 0.01,
                                      "probability": 1}]},
             "shape": {"enabled": True, "shapeType": 0, "angle": 35, "radius": 0.2},
             "sizeOverLifetime": {"enabled": True, "start": 1.0, "end": 0.3}},
            {"type": "ParticleSystemRenderer", "materials": [_mat("IceShard")],
             "castShadows": False, "receiveShadows": False}]}
    return out
