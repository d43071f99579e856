#!/bin/bash
# Manual check: a windowed run under Xvfb where the mouse (xdotool) drags the
# stick and clicks every HUD button. Usage: xvfb_mouse.sh BUILD_DIR OUT_DIR
# Afterwards OUT_DIR/game.log holds "[SettingButton.JustClicked]" and
# "[RetryButton.JustClicked]", OUT_DIR/data/prefs.json the switched sound and
# vibration, and OUT_DIR/zarvik_*.png the F12 frames (settings, stick, retry).
set -u
BUILD=${1:?build dir}
OUT=${2:?output dir}
mkdir -p "$OUT"
export DISPLAY=:97
Xvfb :97 -screen 0 720x1280x24 >"$OUT/xvfb.log" 2>&1 &
XPID=$!
sleep 1.5
cd "$OUT"
ALSOFT_DRIVERS=null "$BUILD/game/zarvik" --dev --data-dir "$OUT/data" --level-table LevelTables/Main --seconds 40 >"$OUT/game.log" 2>&1 &
GPID=$!
sleep 4
WID=$(xdotool search --sync --onlyvisible --pid $GPID | head -1)
echo "window $WID"
xdotool getwindowgeometry $WID
eval $(xdotool getwindowgeometry --shell $WID)
echo "geom $X $Y $WIDTH $HEIGHT"
at() { # percent x, percent y from the TOP-left
  echo $((X + WIDTH * $1 / 1000)) $((Y + HEIGHT * $2 / 1000)); }
# index 0: drag the stick (no buttons at index 0)
read mx my < <(at 500 650); xdotool mousemove $mx $my mousedown 1; sleep 0.2
for i in 1 2 3 4 5 6 7 8 9 10; do xdotool mousemove $((mx + i*12)) $my; sleep 0.05; done
sleep 0.8; xdotool mouseup 1; sleep 0.3
# next level index via the developer shortcut (right arrow)
xdotool key --window $WID Right; sleep 2
# settings button (top right), vibration switch, sound switch, credits, close
read sx sy < <(at 898 68); xdotool mousemove $sx $sy click 1; sleep 1
read vx vy < <(at 500 524); xdotool mousemove $vx $vy click 1; sleep 0.5
read ux uy < <(at 500 464); xdotool mousemove $ux $uy click 1; sleep 0.5
read cx cy < <(at 500 583); xdotool mousemove $cx $cy click 1; sleep 0.5
xdotool key --window $WID F12; sleep 0.5
read kx ky < <(at 724 400); xdotool mousemove $kx $ky click 1; sleep 1
# drag after the window closed, then retry (top left)
read mx my < <(at 500 650); xdotool mousemove $mx $my mousedown 1; sleep 0.2
for i in 1 2 3 4 5 6 7 8; do xdotool mousemove $mx $((my - i*12)); sleep 0.05; done
sleep 0.3; xdotool key --window $WID F12; sleep 0.5; xdotool mouseup 1; sleep 0.3
read rx ry < <(at 102 68); xdotool mousemove $rx $ry click 1; sleep 2
xdotool key --window $WID F12; sleep 1
kill $GPID; sleep 1; kill $XPID
