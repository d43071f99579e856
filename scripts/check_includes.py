#!/usr/bin/env python3
"""Include edges between the project's libraries must be declared and acyclic.

Configures the project into a scratch folder, with CMake's file API for each
target's sources and --graphviz for its declared link dependencies (the file
API's own dependency lists drop edges to break cycles), assigns every
header to the library that compiles its .cpp (or, failing that, to the
library owning most sources of its folder), then reads every #include and
__has_include of our own files. It fails when

  - a file of library A includes a header of library B while A does not link
    B (directly or through its dependencies): an undeclared edge;
  - the include edges between libraries form a cycle;
  - the declared link dependencies between libraries form a cycle.

Usage: check_includes.py [--source DIR] [--print-graph]
"""
import argparse
import collections
import glob
import json
import os
import re
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*(?:include|if\s+__has_include|elif\s+__has_include)\s*\(?\s*"([^"]+)"',
                     re.M)
HAS_INCLUDE = re.compile(r'__has_include\s*\(\s*"([^"]+)"\s*\)')
OWN_FOLDERS = ("engine/", "game/", "tools/", "tests/", "bench/")


def configure(source, build):
    query = os.path.join(build, ".cmake", "api", "v1", "query", "client-zk")
    os.makedirs(query, exist_ok=True)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    cmd = ["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug",
           "-DZK_BUILD_TESTS=ON", "-DZK_BUILD_BENCH=ON",
           "--graphviz=" + os.path.join(build, "deps.dot")]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def declared_edges(build):
    """Direct link dependencies by target name, from the graphviz output."""
    text = open(os.path.join(build, "deps.dot")).read()
    label = dict(re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text))
    edges = collections.defaultdict(set)
    for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text):
        edges[label[a]].add(label[b])
    return edges


def closure(edges, start):
    seen, stack = set(), list(edges.get(start, ()))
    while stack:
        n = stack.pop()
        if n not in seen:
            seen.add(n)
            stack.extend(edges.get(n, ()))
    return seen


def load_targets(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = sorted(glob.glob(os.path.join(reply, "index-*.json")))
    if not index:
        sys.exit(f"no CMake file API reply in {build}")
    targets = {}
    for path in glob.glob(os.path.join(reply, "target-*.json")):
        t = json.load(open(path))
        if t["type"] not in ("STATIC_LIBRARY", "OBJECT_LIBRARY", "SHARED_LIBRARY",
                             "EXECUTABLE"):
            continue
        targets[t["id"]] = t
    direct = declared_edges(build)
    result = {}
    for t in targets.values():
        sources = [s["path"] for s in t.get("sources", []) if not s.get("isGenerated")]
        result[t["name"]] = {"type": t["type"], "sources": sources,
                             "direct": direct.get(t["name"], set()),
                             "deps": closure(direct, t["name"])}
    return result


def owners(targets):
    """Source path (relative to the root) -> library, for .cpp files and headers."""
    owner = {}
    folder_votes = collections.defaultdict(collections.Counter)
    for name, t in targets.items():
        if t["type"] == "EXECUTABLE":
            continue
        for s in t["sources"]:
            owner[s] = name
            folder_votes[os.path.dirname(s)][name] += 1
    return owner, folder_votes


def header_owner(path, owner, folder_votes):
    stem = os.path.splitext(path)[0]
    for ext in (".cpp", ".cc"):
        if stem + ext in owner:
            return owner[stem + ext]
    folder = os.path.dirname(path)
    while folder:
        if folder in folder_votes:
            return folder_votes[folder].most_common(1)[0][0]
        folder = os.path.dirname(folder)
    return None


def includes_of(root, path):
    try:
        text = open(os.path.join(root, path), encoding="utf-8", errors="replace").read()
    except OSError:
        return []
    found = INCLUDE.findall(text) + HAS_INCLUDE.findall(text)
    out = []
    for inc in found:
        for candidate in (inc, os.path.normpath(os.path.join(os.path.dirname(path), inc))):
            if candidate.startswith(OWN_FOLDERS) and os.path.isfile(os.path.join(root, candidate)):
                out.append(candidate)
                break
    return out


def cycles(graph):
    """Strongly connected components with more than one node (Tarjan)."""
    index, low, stack, on, result, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(graph.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                result.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return result


def main():
    parser = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--source", default=os.path.dirname(here))
    parser.add_argument("--print-graph", action="store_true",
                        help="print the library edges (for docs/architecture.md)")
    args = parser.parse_args()
    root = os.path.abspath(args.source)

    with tempfile.TemporaryDirectory(prefix="zk_includes_") as build:
        configure(root, build)
        targets = load_targets(build)

    owner, folder_votes = owners(targets)
    # Every file we read: each target's sources, and the headers in their folders.
    files = {}
    for name, t in targets.items():
        for s in t["sources"]:
            files[s] = name if t["type"] == "EXECUTABLE" else owner[s]
    for folder in list(folder_votes):
        for h in glob.glob(os.path.join(root, folder, "*.h")):
            rel = os.path.relpath(h, root)
            files.setdefault(rel, header_owner(rel, owner, folder_votes))

    problems = []
    edges = collections.defaultdict(set)  # library -> libraries it includes
    witness = {}
    seen = set(files)
    queue = list(files)
    while queue:
        path = queue.pop()
        lib = files[path]
        for inc in includes_of(root, path):
            if inc not in files:
                files[inc] = header_owner(inc, owner, folder_votes)
                if inc not in seen:
                    seen.add(inc)
                    queue.append(inc)
            target_lib = files[inc]
            if lib is None or target_lib is None or target_lib == lib:
                continue
            edges[lib].add(target_lib)
            witness.setdefault((lib, target_lib), f"{path} -> {inc}")

    libraries = {n for n, t in targets.items() if t["type"] != "EXECUTABLE"}
    for lib in sorted(edges):
        for dep in sorted(edges[lib]):
            if dep not in targets[lib]["deps"]:
                problems.append(f"undeclared: {lib} includes {dep} ({witness[(lib, dep)]})")
    lib_edges = {l: {d for d in edges[l] if d in libraries} for l in edges if l in libraries}
    for comp in cycles(lib_edges):
        detail = "; ".join(witness[(a, b)] for a in comp for b in comp
                           if b in lib_edges.get(a, ()))
        problems.append(f"include cycle: {' <-> '.join(comp)} ({detail})")
    declared = {l: {d for d in targets[l]["direct"] if d in libraries} for l in libraries}
    for comp in cycles(declared):
        problems.append(f"declared cycle: {' <-> '.join(comp)}")

    if args.print_graph:
        for lib in sorted(lib_edges):
            print(f"{lib}: {' '.join(sorted(lib_edges[lib]))}")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s) in the include edges between libraries")
        return 1
    print(f"include edges between {len(libraries)} libraries: declared and acyclic")
    return 0


if __name__ == "__main__":
    sys.exit(main())
