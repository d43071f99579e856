#!/usr/bin/env python3
"""Every repository path the README and docs/*.md name must exist.

A path is a `code span` or a relative Markdown link whose first part is one of
the repository's top-level folders or files (`engine/core/World.h`,
`tools/levelgen`, `scripts/test.sh`), or an asset name under assets/ written
without its extension (`Prefabs/ZarvikHuman`, `Materials/Wound`). Spans with
placeholders or wildcards (`build/<preset>/bench/`, `tests/<area>/`,
`game/*/CMakeLists.txt`) name a pattern: the folder before the first
placeholder must exist. A source or asset may be named by its stem
(`game/human/ZarvikHuman`). A `path:line` or `path::Name` suffix is dropped.
A list item that opens with a folder and a dash names its subfolders bare:
"- `engine/` — the platform layer: `core`, `math`" names engine/core and
engine/math.

Usage: check_doc_paths.py [--source DIR]
"""
import argparse
import glob
import os
import re
import sys

SPAN = re.compile(r"`([^`\n]+)`")
LINK = re.compile(r"\]\(([^)\s#]+)(?:#[^)]*)?\)")
PLACEHOLDER = re.compile(r"[<*{\[]|\.\.\.")
PATHLIKE = re.compile(r"^\.?[A-Za-z0-9_][A-Za-z0-9_.+\-/<>*{},\[\]]*$")
LAYOUT_ITEM = re.compile(r"^- `([A-Za-z0-9_.]+/)` —")
SUBFOLDER = re.compile(r"^[a-z][a-z0-9_]*$")
# Names of built or installed things, never in the source tree.
NOT_SOURCE = ("build/", "/usr/", "~/", "share/")


def candidates(text):
    for m in SPAN.finditer(text):
        yield m.group(1).strip()
    for m in LINK.finditer(text):
        if "://" not in m.group(1):
            yield m.group(1)


def problem(source, name, top, asset_dirs):
    name = re.sub(r"(:\d+(-\d+)?|::\w+)$", "", name)
    if not PATHLIKE.match(name) or name.startswith(NOT_SOURCE):
        return None
    first = name.split("/", 1)[0]
    if PLACEHOLDER.search(name):
        name = PLACEHOLDER.split(name, 1)[0]
        name = name[: name.rfind("/") + 1] if "/" in name else ""
        if not name:
            return None
    if first in top and (name != first or name.endswith("/")):
        return None if exists(os.path.join(source, name)) else name
    if first in asset_dirs and "/" in name and not name.endswith("/"):
        return None if exists(os.path.join(source, "assets", name)) else "assets/" + name
    return None


def exists(path):
    """The path itself, or a file of that stem (a class named by its source,
    an asset by its name)."""
    return os.path.exists(path) or bool(glob.glob(glob.escape(path) + ".*"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__), ".."))
    args = parser.parse_args()
    source = os.path.abspath(args.source)
    top = {e for e in os.listdir(source) if not e.startswith(".") or e == ".ci"} - {"build"}
    asset_dirs = {e for e in os.listdir(os.path.join(source, "assets"))
                  if os.path.isdir(os.path.join(source, "assets", e))}
    docs = ["README.md"] + sorted("docs/" + f for f in os.listdir(os.path.join(source, "docs"))
                                  if f.endswith(".md"))
    missing = []
    for doc in docs:
        folder = None  # the folder of the list item being read, if it lists subfolders
        for lineno, line in enumerate(open(os.path.join(source, doc), encoding="utf-8"), 1):
            item = LAYOUT_ITEM.match(line)
            if item:
                folder = item.group(1) if item.group(1).split("/")[0] in top else None
            elif not line.startswith("  "):
                folder = None
            for name in candidates(line):
                if folder and SUBFOLDER.match(name):
                    name = folder + name + "/"
                bad = problem(source, name, top, asset_dirs)
                if bad:
                    missing.append(f"{doc}:{lineno}: {bad}")
    for m in missing:
        print("no such path: " + m)
    print(f"{len(docs)} documents: " + (f"{len(missing)} missing paths" if missing else
                                         "every named path exists"))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
