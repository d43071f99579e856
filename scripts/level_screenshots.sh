#!/usr/bin/env bash
# Usage: scripts/level_screenshots.sh BUILD_DIR OUT_DIR
# Writes OUT_DIR/level_<name>_start.png and level_<name>_fight.png for every
# level of the main table, at 540 x 960: each run starts from a data folder
# whose user record is already at that level (and at full render
# resolution), and the bot plays it headless for a few seconds.
set -euo pipefail
build=${1:?build dir}
out=${2:?output dir}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mapfile -t names < <(python3 -c "
import json,sys
t=json.load(open('$here/assets/LevelTables/Main.json'))
for c in t['components']:
    if c['type']=='LevelTable':
        print('\n'.join(n.split('/')[-1] for n in c['levelNames']))")
i=0
for name in "${names[@]}"; do
  data="$work/$name"
  mkdir -p "$data"
  user="{\"level\":$i,\"ui\":true,\"created\":true,\"resolutionRatio\":1.0}"
  python3 -c "import json,sys; json.dump({'strings':{'user_data':sys.argv[1]},'ints':{}}, open(sys.argv[2],'w'))" \
    "$user" "$data/prefs.json"
  "$build/game/zarvik" --headless --autoplay --seed 1 --level-table LevelTables/Main \
    --seconds 6 --screenshot-every 30 "$work/$name/frames" --data-dir "$data" >/dev/null 2>&1 || true
  cp "$work/$name/frames/frame_000030.png" "$out/level_${name}_start.png"
  cp "$work/$name/frames/frame_000270.png" "$out/level_${name}_fight.png"
  i=$((i + 1))
done
