"""Rope levels: a floor hung on four ropes that is let go a second in and
drops onto them, the fight going on while it swings; a spinning saw on a rope
swinging through the fight; an enemy on a swing. The rope simulator gives the
ropes their shape and their contacts (a sword cuts them); the physics layer's
rope joints carry what hangs on them."""
import math

from common import enemy, level, walls


MATERIALS = {
    "Materials/Rope": {"shader": "Lit", "color": [0.62, 0.47, 0.28, 1]},
    "Materials/RopeFloor": {"shader": "Lit", "color": [0.55, 0.38, 0.22, 1]},
    "Materials/SawBlade": {"shader": "Lit", "color": [0.78, 0.8, 0.84, 1]},
    "Materials/SawHub": {"shader": "Lit", "color": [0.25, 0.25, 0.28, 1]},
    "Materials/SwingSeat": {"shader": "Lit", "color": [0.45, 0.3, 0.18, 1]},
    "Materials/GrappleLine": {"shader": "Unlit", "color": [0.95, 0.95, 0.9, 1]},
    "Materials/GrappleAttack": {"shader": "Unlit", "color": [1.0, 0.3, 0.2, 1]},
}


def materials():
    return MATERIALS


def _sparks(name, colour, colour2, count):
    return {"name": name, "components": [
        {"type": "ParticleSystem", "main": {
            "duration": 0.1, "loop": False, "startLifetime": {"min": 0.25, "max": 0.6},
            "startSpeed": {"min": 4.0, "max": 10.0}, "startSize": {"min": 0.02, "max": 0.05},
            "startColor": colour, "startColor2": colour2, "randomColor": True,
            "gravityModifier": 1.0, "drag": 0.8, "simulationSpace": 1, "playOnAwake": True,
            "maxParticles": count},
         "emission": {"enabled": True, "rateOverTime": 0,
                      "bursts": [{"time": 0, "minCount": count, "maxCount": count,
                                  "cycleCount": 1}]},
         "shape": {"shapeType": 0, "radius": 0.1},
         "sizeOverLifetime": {"enabled": True, "start": 1, "end": 0.3}},
        {"type": "ParticleSystemRenderer", "materials": ["Materials/ExplosionSpark"],
         "renderMode": 1, "lengthScale": 1.0, "velocityScale": 0.05},
    ]}


def prefabs():
    """The saw's sparks, pooled under these names (scenes/Boot.json)."""
    return {
        "Prefabs/SparkExplosion": _sparks("SparkExplosion", [1, 1, 1, 1], [0.8, 0.85, 1, 1], 24),
        "Prefabs/SparkExplosionYellow": _sparks("SparkExplosionYellow", [1, 0.85, 0.3, 1],
                                                [1, 0.6, 0.1, 1], 24),
    }


def rope(name, start, end, length, body, particles=20):
    """A rope from a pin at `start` (world) to `end` on `body` (world)."""
    return {"name": name, "components": [
        {"type": "Rope", "particleCount": particles, "length": length, "particleMass": 0.4,
         "radius": 0.045, "startPoint": list(start), "endPoint": list(end),
         "startTied": True, "endTied": True, "endBody": body, "loadJoint": True},
        {"type": "RopeRenderer"},
        {"type": "ZarvikRope"},
    ]}


def _without_ground(lv):
    # The hanging floor is the only thing to stand on.
    lv["children"] = [c for c in lv["children"]
                      if not c["name"].startswith(("Wall", "Floor"))]
    return lv


def rope_floor(name, enemies, theme, size=(10, 12), drop=0.9, mass=300):
    lv = _without_ground(level(name, enemies, use_blood=True, theme=theme, size=(24, 30)))
    sx, sz = size
    top = 7.0
    floor = {"name": "HangingFloor", "position": [0, -0.2, 3], "components": [
        {"type": "Rigidbody", "mass": mass, "isKinematic": True, "angularDrag": 0.5},
        {"type": "BoxCollider", "size": [sx, 0.4, sz]},
        {"type": "RopeCollider"},
    ], "children": [
        {"name": "Boards", "scale": [sx, 0.4, sz], "components": [
            {"type": "MeshFilter", "mesh": "Builtin/Cube"},
            {"type": "MeshRenderer", "materials": ["Materials/RopeFloor"]}]},
    ]}
    ropes = []
    for i, (cx, cz) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        x, z = cx * (sx / 2 - 0.3), 3 + cz * (sz / 2 - 0.3)
        ropes.append(rope("Rope%d" % (i + 1), (x * 1.15, top, z + cz * 0.6), (x, 0, z),
                          top + drop, "HangingFloor"))
    lv["children"][-1:-1] = [floor]
    _solver(lv, ropes)
    lv["components"].append({"type": "Level_RopeFroor_1", "body": "HangingFloor"})
    return lv


def _solver(lv, ropes):
    lv["children"][-1:-1] = [{"name": "Ropes", "components": [{"type": "RopeSolver"}],
                              "children": ropes}]
    lv["components"][0]["obiSolver"] = "Ropes"


def saw(name, pos, pin, radius=0.45, teeth=12):
    """A saw blade whose body's forward axis is up (its rope's direction);
    the blade spins about the body's y (world z at rest), standing upright."""
    blade = {"name": "Blade", "children": [
        {"name": "Disc", "rotation": [90, 0, 0], "scale": [2 * radius, 0.03, 2 * radius],
         "components": [{"type": "MeshFilter", "mesh": "Builtin/Cylinder"},
                        {"type": "MeshRenderer", "materials": ["Materials/SawBlade"]}]},
        {"name": "Hub", "rotation": [90, 0, 0], "scale": [0.25, 0.05, 0.25],
         "components": [{"type": "MeshFilter", "mesh": "Builtin/Cylinder"},
                        {"type": "MeshRenderer", "materials": ["Materials/SawHub"]}]},
    ]}
    for i in range(teeth):
        a = 360.0 * i / teeth
        r = math.radians(a)
        blade["children"].append(
            {"name": "Tooth%d" % i,
             "position": [radius * math.cos(r), radius * math.sin(r), 0],
             "rotation": [0, 0, a + 45], "scale": [0.11, 0.11, 0.025],
             "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                            {"type": "MeshRenderer", "materials": ["Materials/SawBlade"]}]})
    body = {"name": name, "position": list(pos), "rotation": [-90, 0, 0], "components": [
        {"type": "Rigidbody", "mass": 15, "angularDrag": 0.3, "maxAngularVelocity": 20},
        {"type": "CylinderCollider", "radius": radius, "height": 0.06, "direction": 1},
        {"type": "PidRot", "settings": {"kp": 400, "ki": 0, "kd": 40}},
        {"type": "RopeCollider"},
    ], "children": [{"name": "BladePivot", "rotation": [-90, 0, 0], "children": [blade]}]}
    top = [pos[0], pos[1] + radius, pos[2]]
    length = sum((a - b) ** 2 for a, b in zip(pin, top)) ** 0.5
    return body, rope("SawRope", pin, top, length, name, particles=24)


def saw_level(name, enemies, theme):
    lv = level(name, enemies, use_blood=True, theme=theme, size=(18, 22))
    body, saw_rope = saw("Saw", (3.4, 2.2, 5), (0, 6.6, 5))
    lv["children"][-1:-1] = [body]
    _solver(lv, [saw_rope])
    lv["components"].append({"type": "Level_RopeSaw", "models": ["Saw/BladePivot/Blade"],
                             "body": "Saw", "ropeRoot": "Ropes", "pidRot": "Saw"})
    return lv


def swing_level(name, theme):
    rider = enemy("Rider", [0, 0.45, 6.5])
    guards = [enemy("Guard1", [-2.5, 0, 8.5]), enemy("Guard2", [2.5, 0, 8.5])]
    lv = level(name, [rider] + guards, use_blood=True, theme=theme, size=(16, 22))
    seat = {"name": "SwingSeat", "position": [0, 0.4, 6.5], "components": [
        {"type": "Rigidbody", "mass": 12, "angularDrag": 0.5},
        {"type": "BoxCollider", "size": [1.3, 0.1, 0.7]},
        {"type": "RopeCollider"},
        {"type": "MeshFilter", "mesh": "Builtin/Cube"},
    ], "children": [{"name": "Board", "scale": [1.3, 0.1, 0.7], "components": [
        {"type": "MeshFilter", "mesh": "Builtin/Cube"},
        {"type": "MeshRenderer", "materials": ["Materials/SwingSeat"]}]}]}
    seat["components"].pop()  # the board child draws the seat
    beam = {"name": "SwingBeam", "position": [0, 5.2, 6.5], "scale": [3.2, 0.2, 0.2],
            "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                           {"type": "MeshRenderer", "materials": ["Materials/SwingSeat"]}]}
    ropes = [rope("SwingRope%d" % (i + 1), (x, 5.1, 6.5), (x, 0.45, 6.5), 4.65, "SwingSeat",
                  particles=22) for i, x in enumerate((-0.6, 0.6))]
    lv["children"][-1:-1] = [seat, beam]
    _solver(lv, ropes)
    lv["components"].append({"type": "Level_Swing", "enemy": "Enemies/Rider"})
    return lv


def swing_player():
    """The swinging swordsman: the swordsman's body with the grapple unit in
    place of the walking one, its grapple point, line and controller."""
    return {"name": "Player", "components": [
        {"type": "ZarvikPlayer"},
        {"type": "PidPos"},
    ], "children": [
        {"prefab": "Prefabs/ZarvikHuman", "name": "ZarvikHuman", "components": [
            {"type": "ZarvikHuman", "enabled": False},
            {"type": "ZarvikHumanSwing", "swingPid": "Player", "swingTo": "Player/SwingTo",
             "lineRenderer": "Player/GrappleLine", "swingMaterial": "Materials/GrappleLine",
             "attackMaterial": "Materials/GrappleAttack"},
        ]},
        {"name": "SwingTo"},
        {"name": "GrappleLine", "components": [
            {"type": "LineRenderer", "useWorldSpace": True, "startWidth": 0.05, "endWidth": 0.03,
             "materials": ["Materials/GrappleLine"]}]},
    ]}


# A grapple point is up to 15 m above the hand: walls of the usual 4 m let
# the swinging body sail out of the arena, where he lay against the wall
# with a guard on the other side, each fling pressing him into it.
SWING_WALL_HEIGHT = 40.0


def swinging_level(name, enemies, theme, size=(20, 26)):
    lv = level(name, enemies, use_blood=True, theme=theme, size=size)
    high = {w["name"]: w for w in walls(*size, height=SWING_WALL_HEIGHT)}
    lv["children"] = [swing_player() if c["name"] == "Player" else high.get(c["name"], c)
                      for c in lv["children"]]
    return lv


def levels():
    return [
        rope_floor("Level_RopeFroor_1", [
            enemy("Enemy1", [-1.6, 0, 7.5]),
            enemy("Enemy2", [1.6, 0, 7.5]),
        ], theme="meadow"),
        saw_level("Level_RopeSaw", [
            enemy("Enemy1", [-2.0, 0, 8.0], useMove=True, moveSpeed=0.4),
            enemy("Enemy2", [2.0, 0, 8.5], useMove=True, moveSpeed=0.4),
            enemy("Enemy3", [0, 0, 10.0]),
        ], theme="courtyard"),
        swing_level("Level_Swing", theme="dojo"),
        swinging_level("Level_SwingHuman_1", [
            enemy("Enemy1", [-3.0, 0, 9.0]),
            enemy("Enemy2", [3.5, 0, 12.0]),
            enemy("Enemy3", [0, 0, 16.0]),
        ], theme="snow"),
    ]
