#!/usr/bin/env bash
# Plays level 1 windowed under Xvfb with real mouse events (xdotool): press
# low in the window, drag upward (walk toward the enemy ahead), hold, release,
# press again, for as long as the game runs: a slow machine (a sanitizer build
# on a loaded host) needs more strokes in the same game time.
# Usage: mouse_level1.sh <zarvik> <out dir>
set -u
zarvik=$1
out=$2
# The server picks a free display and writes its number: runs side by side
# never race for one.
Xvfb -displayfd 3 -screen 0 800x1100x24 3>"$out/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 1 50); do
  [ -s "$out/display" ] && break
  sleep 0.1
done
[ -s "$out/display" ] || { echo "no display"; exit 1; }
export DISPLAY=:$(head -1 "$out/display")
"$zarvik" --level-table LevelTables/Main --seconds 40 --data-dir "$out/data" \
  --report "$out/report.json" >"$out/log" 2>&1 &
game=$!
for _ in $(seq 1 50); do
  wid=$(xdotool search --name Zarvik 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -z "${wid:-}" ] && { echo "no window"; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$wid")"
x0=$((X + WIDTH / 2))
y0=$((Y + HEIGHT * 5 / 6))
while kill -0 "$game" 2>/dev/null; do
  xdotool mousemove "$x0" "$y0" mousedown 1 2>/dev/null || break
  for k in $(seq 1 10); do
    xdotool mousemove "$x0" $((y0 - 6 * k)) 2>/dev/null
    sleep 0.1
  done
  sleep 1.2
  xdotool mouseup 1 2>/dev/null
  sleep 0.4
done
wait $game
