"""Rope levels: a floor hung on four ropes that is let go a second in and
drops onto them; the fight goes on while it swings. The rope simulator gives
the ropes their shape; the physics layer's rope joints carry the floor."""
from common import enemy, level


MATERIALS = {
    "Materials/Rope": {"shader": "Lit", "color": [0.62, 0.47, 0.28, 1]},
    "Materials/RopeFloor": {"shader": "Lit", "color": [0.55, 0.38, 0.22, 1]},
}


def materials():
    return MATERIALS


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
    solver = {"name": "Ropes", "components": [{"type": "RopeSolver"}], "children": ropes}
    lv["children"][-1:-1] = [floor, solver]
    lv["components"][0]["obiSolver"] = "Ropes"
    lv["components"].append({"type": "Level_RopeFroor_1", "body": "HangingFloor"})
    return lv


def levels():
    return [
        rope_floor("Level_RopeFroor_1", [
            enemy("Enemy1", [-1.6, 0, 7.5]),
            enemy("Enemy2", [1.6, 0, 7.5]),
        ], theme="meadow"),
    ]
