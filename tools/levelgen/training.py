"""The training ground: a dummy swordsman (Prefabs/TrainingDummy, an active
ragdoll that follows the humanoid walk clip, made by tools/animgen) walks a
circle and swings, its clip's own pose drawn as lines beside it. A physics
camera (a body pushed toward the view that frames the player and the dummy)
replaces the battle camera here; Level_Training switches them over."""
from common import enemy, level


def dummy(name, pos, yaw=180, **fields):
    node = enemy(name, pos, yaw=yaw)
    node["children"] = [{"prefab": "Prefabs/TrainingDummy", "name": "TrainingDummy"}]
    if fields:
        node["children"][0]["components"] = [dict(type="ZarvikDummy", **fields)]
    return node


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


def training_level(name):
    lv = level(name, [dummy("Dummy", [0, 0, 4.5])], theme="dojo", size=(14, 18))
    lv["children"][-1:-1] = [physics_camera()]
    lv["components"].append({"type": "Level_Training", "physicsCamera": "PhysicsCameraRig",
                             "battleCamera": "BattleCamera"})
    return lv


def levels():
    return [training_level("Level_Training")]
