#!/usr/bin/env bash
# Packs BUILD_DIR as a .deb, unpacks it into a fresh root and plays a level
# headless from there: the installed program must find its assets under
# <root>/usr/share/zarvik without --assets and keep its data in the XDG data
# folder, never next to the source tree.
#   package_test.sh BUILD_DIR CPACK
set -euo pipefail
build="$1"
cpack="${2:-cpack}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
deb="$(ls "$work"/out/*.deb)"
dpkg-deb --info "$deb" >"$work/info"
grep -q "^ Package: zarvik$" "$work/info" || fail "package name"
grep -q "^ Depends:.*libsdl2" "$work/info" || fail "no library dependencies in $(cat "$work/info")"
grep -q "fonts-dejavu-core" "$work/info" || fail "font dependency"

root="$work/root"
dpkg -x "$deb" "$root"
for f in usr/bin/zarvik usr/share/zarvik/assets/scenes/Boot.json \
         usr/share/applications/zarvik.desktop usr/share/icons/hicolor/256x256/apps/zarvik.png; do
  [ -e "$root/$f" ] || fail "$f is not in the package"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/zarvik.desktop" || fail "desktop entry"
fi

# Run from the unpacked root with a home of its own. The level table it is
# asked for exists only in the unpacked assets, so a program that fell back
# to the source tree's assets would fail.
cp "$root/usr/share/zarvik/assets/LevelTables/Main.json" \
   "$root/usr/share/zarvik/assets/LevelTables/InstalledOnly.json"
home="$work/home"
mkdir -p "$home"
(cd "$work" && env -u XDG_DATA_HOME -u ZARVIK_ASSETS HOME="$home" \
  "$root/usr/bin/zarvik" --headless --autoplay --seconds 12 --level-table LevelTables/InstalledOnly \
  --report "$work/report.json") >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the installed program failed"; }
python3 - "$work/report.json" "$home" "$root" <<'PY'
import json, os, sys
report, home, root = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
levels = report["levels"]
assert levels and levels[0]["name"] == "Levels/Level_1", f"no level was played: {levels}"
assert any(l["result"] == "cleared" for l in levels), f"the bot cleared nothing: {levels}"
prefs = os.path.join(home, ".local", "share", "zarvik", "prefs.json")
assert os.path.isfile(prefs), f"no save in the XDG data folder ({prefs})"
assert json.load(open(prefs))["strings"]["user_data"], "the save has no user record"
print("installed program: played", levels[0]["name"], "and saved to", prefs)
PY
