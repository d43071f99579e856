#!/usr/bin/env bash
# Time from start-up to the first windowed frame (Level_6 under Xvfb at
# 540x960), from the game's own --report: `bootMs` and when each phase of the
# start ended (`bootPhasesMs`). Each run starts fresh (a new data folder) and
# stops after three frames, in a session of its own ahead of the machine's
# other work. With a second build, runs alternate between the two, so both
# meet the same machine load:
#   bash bench/render/boot.sh [build dir] [runs] [other build dir]
# Prints each build's median and range, and its median phase ends.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
builds=("${1:-$root/build/release}")
runs="${2:-9}"
[ -n "${3:-}" ] && builds+=("$3")
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for i in $(seq 1 "$runs"); do
  for b in "${!builds[@]}"; do
    # Alternate which build goes first, round by round.
    k=$(( (b + i) % ${#builds[@]} ))
    # A session of its own with a raised priority, X server included, as
    # bench/scaling/pinned.sh does (needs root; otherwise it runs as it is).
    ALSOFT_DRIVERS=null setsid bash -c '
      echo -15 >/proc/self/autogroup 2>/dev/null || true
      exec nice -n -15 "$@"' _ \
      xvfb-run -a -s "-screen 0 800x1100x24" \
      "${builds[$k]}/game/zarvik" --autoplay --data-dir "$out/data$k-$i" \
      --assets "$root/bench/render/assets" --level-table LevelTables/Busiest \
      --frames 3 --report "$out/r$k-$i.json" >"$out/log$k-$i" 2>&1
  done
done
python3 - "$out" "$runs" "${builds[@]}" <<'PY'
import json, statistics, sys
out, runs, builds = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
for k, build in enumerate(builds):
    reports = [json.load(open("%s/r%d-%d.json" % (out, k, i)))["frameTimes"] for i in range(1, runs + 1)]
    boot = [r["bootMs"] for r in reports]
    print("%s: first frame after %.0f ms (median of %d; %.0f to %.0f)"
          % (build, statistics.median(boot), runs, min(boot), max(boot)))
    phases = {}
    for r in reports:
        for name, ms in (r.get("bootPhasesMs") or {}).items():
            phases.setdefault(name, []).append(ms)
    if phases:
        print("  phases end (median ms): " +
              ", ".join("%s %.0f" % (n, statistics.median(v)) for n, v in phases.items()))
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
