#!/usr/bin/env bash
# Builds the browser game and the desktop program, then plays the browser
# build in headless Chromium (Debian's chromium, software WebGL) and compares
# it with the desktop: tests/web/web_test.py.
#   bash scripts/web-test.sh [preset] [web_test.py options, e.g. --screenshot FILE]
# preset: the desktop build to compare with (release by default; CI passes
# debug, which it has built already).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
missing=()
for p in chromium xvfb xauth; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "[web-test] installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
preset=release
case "${1:-}" in debug|release|asan) preset="$1"; shift ;; esac
bash scripts/web.sh build
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target zarvik
python3 tests/web/web_test.py --site build/web --desktop "build/$preset/game/zarvik" "$@"
