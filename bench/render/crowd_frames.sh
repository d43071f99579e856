#!/usr/bin/env bash
# What the onlookers cost a frame: Level_2 (90 onlookers round the court)
# played by the bot, windowed at 540x960 under Xvfb, against the same level
# with the onlookers taken out (stands kept), from the game's own --report.
# Runs alternate between the two so that a changing machine load hits both.
#   bash bench/render/crowd_frames.sh [build dir] [seconds] [runs]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build/release}"
seconds="${2:-12}"
runs="${3:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/assets/Levels" "$out/assets/LevelTables"
python3 - "$root/assets/Levels/Level_2.json" "$out/assets" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
def strip(node):
    node["children"] = [c for c in node.get("children", [])
                        if c.get("prefab") != "Prefabs/Onlooker"]
    for c in node["children"]:
        strip(c)
strip(level)
json.dump(level, open(sys.argv[2] + "/Levels/Level_2_NoCrowd.json", "w"))
for name, level in (("WithCrowd", "Levels/Level_2"), ("NoCrowd", "Levels/Level_2_NoCrowd")):
    json.dump({"name": name, "components": [{"type": "LevelTable", "levelNames": [level]}]},
              open("%s/LevelTables/%s.json" % (sys.argv[2], name), "w"))
PY
for i in $(seq 1 "$runs"); do
  for table in WithCrowd NoCrowd; do
    ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 800x1100x24" \
      "$build/game/zarvik" --autoplay --data-dir "$out/data_$table$i" \
      --assets "$out/assets" --level-table "LevelTables/$table" \
      --seconds "$seconds" --report "$out/$table$i.json" >"$out/log_$table$i" 2>&1
  done
done
python3 - "$out" "$runs" <<'PY'
import json, statistics, sys
for table in ("WithCrowd", "NoCrowd"):
    runs = [json.load(open("%s/%s%d.json" % (sys.argv[1], table, i)))["frameTimes"]
            for i in range(1, int(sys.argv[2]) + 1)]
    print("%-9s median per run %s ms; median of runs %.1f ms (p95 %.1f ms)"
          % (table, " ".join("%.1f" % r["medianMs"] for r in runs),
             statistics.median(r["medianMs"] for r in runs),
             statistics.median(r["p95Ms"] for r in runs)))
PY
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
