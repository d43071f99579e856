"""Onlookers round an arena: stepped stands outside the walls, at the far
end (where the camera looks) and along both long sides, with rows of
Prefabs/Onlooker (a low-poly figure played from vertex-animation textures
baked by tools/animgen, see docs/animation.md). Like the scenery, stands and
onlookers have no colliders: they are only seen. Each onlooker gets its
shirt, clip and pace from a generator seeded by the level's name; its phase
comes from the game's seeded random source when it starts."""
import random

SHIRTS = ["Red", "Blue", "Yellow", "Green", "White"]
ROW_RISE = 0.5     # m a row stands above the one in front
ROW_DEPTH = 1.0    # m from one row to the next
SPACING = 0.8      # m between neighbours in a row
FIELD_TOP = -1.2   # the field's top, under the arena's floor


def _tier(name, centre, size, material):
    return {"name": name, "position": [round(v, 3) for v in centre],
            "scale": [round(v, 3) for v in size],
            "components": [{"type": "MeshFilter", "mesh": "Builtin/Cube"},
                           {"type": "MeshRenderer",
                            "materials": ["Materials/Arena/" + material]}]}


def _onlooker(name, pos, yaw, rng, clips):
    clip = clips[rng.randrange(len(clips))]
    shirt = SHIRTS[rng.randrange(len(SHIRTS))]
    return {"prefab": "Prefabs/Onlooker", "name": name,
            "position": [round(v, 3) for v in pos],
            "rotation": [0, round(yaw + rng.uniform(-14, 14), 1), 0],
            "scale": [round(rng.uniform(0.92, 1.06), 3)] * 3,
            "components": [
                {"type": "MeshRenderer", "materials": ["Materials/Crowd/%s_%s" % (clip, shirt)]},
                {"type": "MeshAnimator", "animationSpeed": round(rng.uniform(0.85, 1.15), 3)}]}


def _stand(name, origin, along, outward, length, rows, yaw, material, rng, clips, first_rise):
    """Rows of onlookers on tiers: `origin` is the middle of the front
    row's front edge on the field, `along` the unit direction of a row,
    `outward` the unit direction away from the arena."""
    out = []
    count = int(length / SPACING)
    for r in range(rows):
        top = FIELD_TOP + first_rise + ROW_RISE * r
        mid = [origin[i] + outward[i] * (ROW_DEPTH * (r + 0.5)) for i in range(3)]
        size = [abs(along[i]) * length + abs(outward[i]) * ROW_DEPTH for i in range(3)]
        size[1] = top - FIELD_TOP + 0.5  # down into the field
        out.append(_tier("%sTier%d" % (name, r), [mid[0], top - size[1] / 2, mid[2]], size,
                         material))
        for k in range(count):
            s = (k + 0.5) * length / count - length / 2 + rng.uniform(-0.08, 0.08)
            d = rng.uniform(-0.12, 0.12)
            p = [mid[i] + along[i] * s + outward[i] * d for i in range(3)]
            p[1] = top
            out.append(_onlooker("%sFan%d_%d" % (name, r, k), p, yaw, rng, clips))
    return out


def add_stands(lv, material="Wall", far_rows=3, side_rows=1, clips=("Cheer",)):
    """Puts stands round the level `lv` (a common.level root) and clears the
    scenery standing where they go."""
    spec = lv["arena"]
    sx, sz = spec["size"]
    cz = 4
    rng = random.Random(spec["name"] + "/crowd")
    far_z = cz + sz / 2 + 1.4
    side_x = sx / 2 + 1.4
    side_len = sz * 0.45
    side_mid = cz + sz / 2 - side_len / 2
    stands = _stand("Far", [0, 0, far_z], [1, 0, 0], [0, 0, 1], sx + 2, far_rows, 180,
                    material, rng, clips, 0.7)
    stands += _stand("Left", [-side_x, 0, side_mid], [0, 0, 1], [-1, 0, 0], side_len, side_rows,
                     90, material, rng, clips, 0.7)
    stands += _stand("Right", [side_x, 0, side_mid], [0, 0, 1], [1, 0, 0], side_len, side_rows,
                     270, material, rng, clips, 0.7)

    def clear(node):
        x, _, z = node["position"]
        behind_far = z > far_z - 1 and abs(x) < sx / 2 + 2 + ROW_DEPTH * side_rows
        beside = (abs(x) > side_x - 1 and abs(x) < side_x + ROW_DEPTH * side_rows + 1.5
                  and z > side_mid - side_len / 2 - 1.5)
        return not (behind_far or beside)

    for child in lv["children"]:
        if child["name"] == "Scenery":
            child["children"] = [c for c in child["children"] if clear(c)]
    lv["children"].append({"name": "Crowd", "children": stands})
    return lv
