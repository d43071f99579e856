#!/usr/bin/env bash
# The game in a web browser (WebAssembly, WebGL2, Web Audio).
#   bash scripts/web.sh          build, then serve build/web on port 8080 (PORT=...)
#   bash scripts/web.sh build    build only: build/web/index.html and its files
#   bash scripts/web.sh serve    serve what was built
# Installs what is missing: Debian's emscripten and node-acorn, and Bullet
# built from Debian's source package (scripts/bullet.sh, run by CMake).
# Nothing else is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-all}"
site="$PWD/build/web"

build() {
  local missing=()
  for p in emscripten node-acorn cmake ninja-build nlohmann-json3-dev libstb-dev libtinygltf-dev fonts-dejavu-core dpkg-dev python3; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    echo "[web] installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  # Emscripten's optimiser runs on the system's Node and needs Debian's acorn.
  export NODE_PATH=/usr/share/nodejs
  # Configuring builds Bullet from Debian's source package with Emscripten
  # (scripts/bullet.sh, cached like the desktop's).
  emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZK_WEB_SITE_DIR="$site" >/dev/null
  cmake --build build/web-cmake -j "$(nproc)" --target zarvik
  echo "[web] built $site/index.html"
}

serve() {
  local port="${PORT:-8080}"
  [ -f "$site/index.html" ] || { echo "[web] nothing built yet: bash scripts/web.sh build" >&2; exit 1; }
  echo "[web] open http://localhost:$port/ here, or http://<this machine's address>:$port/ on a phone on the same network"
  exec python3 web/serve.py --dir "$site" --port "$port" --bind "${BIND:-0.0.0.0}"
}

case "$mode" in
  build) build ;;
  serve) serve ;;
  all) build && serve ;;
  *) echo "usage: bash scripts/web.sh [build|serve]" >&2; exit 2 ;;
esac
