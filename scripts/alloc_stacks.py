#!/usr/bin/env python3
"""Groups the allocations of a ZK_ALLOC_STACKS trace by cause.

    ZK_ALLOC_STACKS=/tmp/a.txt zarvik --headless --autoplay ... --report r.json
    python3 scripts/alloc_stacks.py /tmp/a.txt [--frames 4] [--quiet] [--top 40] [--step N]

A cause is the first few frames of the game's or engine's own code above
the allocation (standard library and allocator frames are skipped). Each
line shows the allocations, how many were Bullet's, how many came in quiet
steps (steps that made no object) and in how many steps.
"""
import argparse
import collections
import subprocess
import sys

SKIP = ("operator new", "TraceOne", "CountBulletAllocation", "BulletAlloc", "std::", "__gnu_cxx",
        "btAlignedAllocInternal", "btAlignedAlloc", "malloc", "nlohmann::")


def read_trace(path):
    maps, events, pending = [], [], []
    with open(path, errors="replace") as f:
        in_maps = False
        for line in f:
            line = line.rstrip("\n")
            if line == "maps":
                in_maps = True
                continue
            if line == "end maps":
                in_maps = False
                continue
            if in_maps:
                parts = line.split()
                if len(parts) >= 6 and "x" in parts[1]:
                    lo, hi = (int(x, 16) for x in parts[0].split("-"))
                    maps.append((lo, hi, int(parts[2], 16), parts[5]))
                continue
            if line.startswith("E "):
                _, step, made = line.split()
                events.append((int(step), made == "1", pending))
                pending = []
            elif line[:1] in ("h", "b"):
                pending.append((line[0], [int(x, 16) for x in line.split()[1:]]))
    return maps, events


def module_bases(maps):
    bases = {}
    for lo, _, off, name in sorted(maps):
        if name not in bases:
            bases[name] = lo - off
    return bases


def symbolise(maps, addrs):
    bases = module_bases(maps)
    by_module = collections.defaultdict(set)
    where = {}
    for a in addrs:
        for lo, hi, _, name in maps:
            if lo <= a < hi:
                where[a] = (name, a - bases[name] - 1)
                by_module[name].add(a - bases[name] - 1)
                break
    names = {}
    for module, offs in by_module.items():
        offs = sorted(offs)
        out = subprocess.run(["addr2line", "-f", "-C", "-e", module] + [hex(o) for o in offs],
                             capture_output=True, text=True).stdout.splitlines()
        for i, o in enumerate(offs):
            fn = out[2 * i] if 2 * i < len(out) else "??"
            loc = out[2 * i + 1] if 2 * i + 1 < len(out) else "??"
            names[(module, o)] = (fn, loc)
    return {a: names.get(where[a], ("??", "??")) if a in where else ("??", "??") for a in addrs}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("trace")
    ap.add_argument("--frames", type=int, default=4)
    ap.add_argument("--quiet", action="store_true", help="only steps that made no object")
    ap.add_argument("--top", type=int, default=40)
    ap.add_argument("--step", type=int, help="only this step (the report's worstStep.step)")
    args = ap.parse_args()
    maps, events = read_trace(args.trace)
    addrs = {a for _, _, allocs in events for _, st in allocs for a in st}
    sym = symbolise(maps, addrs)
    causes = collections.Counter()
    bullet = collections.Counter()
    quiet = collections.Counter()
    steps = collections.defaultdict(set)
    for step, made, allocs in events:
        if args.quiet and made:
            continue
        if args.step is not None and step != args.step:
            continue
        for kind, st in allocs:
            own = []
            for a in st:
                fn, loc = sym[a]
                if any(fn.startswith(s) or s in fn.split("(")[0] for s in SKIP):
                    continue
                own.append(f"{fn.split('(')[0]} ({loc.split('/')[-1]})")
                if len(own) == args.frames:
                    break
            key = " <- ".join(own)
            causes[key] += 1
            bullet[key] += kind == "b"
            quiet[key] += not made
            steps[key].add(step)
    total = sum(causes.values())
    print(f"{total} allocations in {len(events)} traced steps")
    for key, n in causes.most_common(args.top):
        print(f"{n:7d} bullet {bullet[key]:6d} quiet {quiet[key]:6d} steps {len(steps[key]):6d}  {key}")


if __name__ == "__main__":
    sys.exit(main())
