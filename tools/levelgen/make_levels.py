#!/usr/bin/env python3
"""Writes every level (assets/Levels/<name>.json) and the main level table
(assets/LevelTables/Main.json), and points the boot scene's own table
(assets/scenes/Boot.json, what a plain start plays) at the same order. Levels
are plain scene data.

Layout:
  common.py     shared pieces: arena walls, camera rig, player and enemy
                spawners, the level root
  arena.py      arena looks: themes (floor, rim, field, sky, scenery) and
                the materials they need
  textures.py   the grey-scale floor patterns (assets/Textures/Arena)
  <family>.py   one module per kind of level; its levels() returns the level
                scenes it owns (swordsman.py: Level_1..Level_6), and an
                optional materials() the other files they need (materials,
                effect prefabs) as {path under assets/ without .json: data}
  make_levels.py (this file) FAMILIES lists the modules, MAIN the order of
                the main table; every generated level must appear in MAIN.

A new kind of level: add a module with levels(), list it in FAMILIES and put
its level names where they belong in MAIN.
Run: python3 tools/levelgen/make_levels.py"""
import json
import os
import re
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import arena  # noqa: E402
import dinosaur  # noqa: E402
import drums  # noqa: E402
import gimmicks  # noqa: E402
import gorilla  # noqa: E402
import hudkit  # noqa: E402
import ropes  # noqa: E402
import soft  # noqa: E402
import riding  # noqa: E402
import swordsman  # noqa: E402
import textures  # noqa: E402
import training  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

FAMILIES = [swordsman, drums, ropes, soft, riding, gorilla, training, dinosaur, gimmicks]

# Levels for tests and screenshots only, written under tests/fixtures/assets
# (each with a one-level table of its own name).
FIXTURES = [hudkit]
FIXTURE_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                            "fixtures", "assets")

# The order players meet the levels in.
MAIN = [
    "Level_1",
    "Level_2",
    "Level_3",
    "Level_4",
    "Level_5",
    "Level_6",
    "Level_OilDrum_1",
    "Level_DrumCarrier",
    "Level_7",
    "Level_OilDrum_2",
    "Level_Missile",
    "Level_8",
    "Level_RopeFroor_1",
    "Level_Horse_1",
    "Level_Horse_2",
    "Level_Gorilla_1",
    "Level_Gorilla_2",
    "Level_BrokenFloor",
    "Level_Cylinder",
    "Level_Egg",
    "Level_Ice",
    "Level_Jump",
    "Level_Wave",
    "Level_Jelly",
    "Level_Training",
    "Level_Dinosaur_1",
    "Level_Dinosaur_Mixed",
    "Level_RopeSaw",
    "Level_Swing",
    "Level_SwingHuman_1",
]


def write_json(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# The boot scene is written by hand; only its level list follows MAIN, so the
# rest of the file (and its layout) is left as it is.
BOOT_TABLE = re.compile(r'("type": "LevelTable",\s*"levelNames": )\[[^\]]*\]')


def write_boot_table(names):
    path = os.path.join(ROOT, "scenes", "Boot.json")
    with open(path) as f:
        text = f.read()
    text, count = BOOT_TABLE.subn(lambda m: m.group(1) + json.dumps(names), text)
    if count != 1:
        sys.exit("%s: expected one LevelTable with levelNames, found %d" % (path, count))
    with open(path, "w") as f:
        f.write(text)


def main():
    levels = {}
    for family in FAMILIES:
        for lv in family.levels():
            if lv["name"] in levels:
                sys.exit("level %s made twice (%s)" % (lv["name"], family.__name__))
            levels[lv["name"]] = lv
    missing = [n for n in MAIN if n not in levels]
    unlisted = [n for n in levels if n not in MAIN]
    if missing or unlisted:
        sys.exit("MAIN names unknown levels %s; levels left out of MAIN %s" % (missing, unlisted))

    os.makedirs(os.path.join(ROOT, "Levels"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "LevelTables"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "Materials", "Arena"), exist_ok=True)
    textures.write_all(ROOT)
    arenas = [levels[n] for n in MAIN if "arena" in levels[n]]
    for path, material in arena.materials(arenas).items():
        write_json(os.path.join(ROOT, path + ".json"), material)
    # Files a family needs besides its levels (textures, materials, effect prefabs).
    for family in FAMILIES:
        getattr(family, "write_textures", lambda root: None)(ROOT)
        for path, data in getattr(family, "materials", dict)().items():
            os.makedirs(os.path.dirname(os.path.join(ROOT, path)), exist_ok=True)
            write_json(os.path.join(ROOT, path + ".json"), data)
        for path, prefab in getattr(family, "prefabs", dict)().items():
            os.makedirs(os.path.dirname(os.path.join(ROOT, path)), exist_ok=True)
            write_json(os.path.join(ROOT, path + ".json"), prefab)
    for name in MAIN:
        scene = {k: v for k, v in levels[name].items() if k != "arena"}
        write_json(os.path.join(ROOT, "Levels", name + ".json"), scene)
    for family in FIXTURES:
        for lv in family.levels():
            scene = {k: v for k, v in lv.items() if k != "arena"}
            write_json(os.path.join(FIXTURE_ROOT, "Levels", lv["name"] + ".json"), scene)
            write_json(os.path.join(FIXTURE_ROOT, "LevelTables", lv["name"] + ".json"),
                       {"name": lv["name"], "components": [
                           {"type": "LevelTable", "levelNames": ["Levels/" + lv["name"]]}]})
    write_json(os.path.join(ROOT, "LevelTables", "Main.json"),
               {"name": "Main", "components": [
                   {"type": "LevelTable", "levelNames": ["Levels/" + n for n in MAIN]}]})
    write_boot_table(["Levels/" + n for n in MAIN])


if __name__ == "__main__":
    main()
