#!/usr/bin/env python3
"""scripts/check_doc_paths.py on a small tree: what it accepts and what it reports."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                      "check_doc_paths.py")

FILES = ["engine/core/World.h", "engine/core/World.cpp", "game/app/Main.h",
         "assets/Prefabs/Human.json", "scripts/test.sh"]


def run(readme):
    with tempfile.TemporaryDirectory() as root:
        for f in FILES:
            os.makedirs(os.path.dirname(os.path.join(root, f)), exist_ok=True)
            open(os.path.join(root, f), "w").close()
        os.makedirs(os.path.join(root, "docs"))
        with open(os.path.join(root, "README.md"), "w") as out:
            out.write(readme)
        done = subprocess.run([sys.executable, SCRIPT, "--source", root], capture_output=True,
                              text=True)
        return done.returncode, done.stdout


class CheckDocPaths(unittest.TestCase):
    def test_names_that_exist_pass(self):
        code, out = run("`engine/core/World.h`, `engine/core/World` (a stem), `scripts/test.sh:3`,\n"
                        "`game/app/`, `Prefabs/Human`, `tests/<area>/` is a pattern over\n"
                        "`engine/core/<X>.h`, [link](engine/core/World.cpp), `MoveRoot/Sword`,\n"
                        "`build/debug/bench`, `--seconds 30`.\n"
                        "- `engine/` — the layer: `core`\n  and more.\n")
        self.assertEqual(code, 0, out)

    def test_made_up_names_are_reported(self):
        cases = [
            ("`engine/core/Missing.h`", "engine/core/Missing.h"),
            ("`game/settings/`", "game/settings/"),
            ("[link](scripts/gone.sh)", "scripts/gone.sh"),
            ("`Prefabs/Gone`", "assets/Prefabs/Gone"),
            ("`game/nothing/<X>.h`", "game/nothing/"),
            ("- `engine/` — the layer: `core`, `ghost`", "engine/ghost/"),
            ("- `game/` — the game:\n  `app`, `settings`", "game/settings/"),
        ]
        for text, missing in cases:
            with self.subTest(text=text):
                code, out = run(text + "\n")
                self.assertEqual(code, 1, out)
                self.assertIn("no such path: README.md:", out)
                self.assertIn(": " + missing + "\n", out)


if __name__ == "__main__":
    unittest.main()
