#!/usr/bin/env bash
# Frame times of the busiest level (Level_6: six swordsmen) played by the bot,
# windowed at 540x960 under Xvfb, from the game's own --report; and the time
# from start-up to the first frame on screen, with when each phase of the
# start ended (`bootPhasesMs`). Run a release build:
#   bash bench/render/frames.sh [build dir] [seconds] [runs]
# Prints one line per run and the median run. Each run gets a fresh data
# folder, so the user record (and its resolution ratio) starts new.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
seconds="${2:-15}"
runs="${3:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for i in $(seq 1 "$runs"); do
  ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 800x1100x24" \
    "$build/game/zarvik" --autoplay --data-dir "$out/data$i" \
    --assets "$root/bench/render/assets" --level-table LevelTables/Busiest \
    --seconds "$seconds" --report "$out/r$i.json" >"$out/log$i" 2>&1
  python3 - "$out/r$i.json" <<'PY'
import json, sys
f = json.load(open(sys.argv[1]))["frameTimes"]
cpu = f.get("cpuMsPerFrame") or {"process": float("nan"), "mainThread": float("nan")}
print("run: %d frames at %s, median %.1f ms, p95 %.1f ms, mean %.1f ms, first frame after %.0f ms;"
      " CPU per frame %.1f ms (main thread %.1f ms)"
      % (f["count"], "x".join(map(str, f["renderSize"])), f["medianMs"], f["p95Ms"], f["meanMs"], f["bootMs"],
         cpu["process"], cpu["mainThread"]))
d = f.get("drawnPerFrame")
if d:
    print("     drawn per frame: %d draws, %d triangles; shadow pass %d draws, %d triangles"
          % (d["drawCalls"], d["triangles"], d["shadowDrawCalls"], d["shadowTriangles"]))
phases = f.get("bootPhasesMs") or {}
if phases:
    print("     start-up (ms since load, each phase's end): " +
          ", ".join("%s %.0f" % (k, v) for k, v in phases.items()))
PY
done
python3 - "$out" "$runs" <<'PY'
import json, sys, statistics
runs = [json.load(open("%s/r%d.json" % (sys.argv[1], i)))["frameTimes"] for i in range(1, int(sys.argv[2]) + 1)]
cpu = [r.get("cpuMsPerFrame") or {"process": float("nan"), "mainThread": float("nan")} for r in runs]
print("median of runs: frame %.1f ms (p95 %.1f ms), first frame %.0f ms, CPU per frame %.1f ms (main thread %.1f ms)"
      % (statistics.median(r["medianMs"] for r in runs), statistics.median(r["p95Ms"] for r in runs),
         statistics.median(r["bootMs"] for r in runs), statistics.median(c["process"] for c in cpu),
         statistics.median(c["mainThread"] for c in cpu)))
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
