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
# A debug build on a loaded two-core machine can take a while to map its
# window; wait as long as the game lives, within a bound.
wid=
for _ in $(seq 1 600); do
  wid=$(xdotool search --name Zarvik 2>/dev/null | head -1)
  [ -n "$wid" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.2
done
if [ -z "$wid" ]; then
  echo "no window; the game's log ends:"
  tail -n 30 "$out/log"
  kill "$game" 2>/dev/null
  # A display that cannot give a GL 3.3 core context is a machine without the
  # means for this test, not a fault of the game: exit 77 (skipped).
  grep -q '\[SdlWindow.Create\]' "$out/log" && exit 77
  exit 1
fi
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
rc=$?
[ $rc -ne 0 ] && { echo "game exited with $rc; its log ends:"; tail -n 30 "$out/log"; }
exit $rc
