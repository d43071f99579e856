#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and plays.
#   bash scripts/play.sh [zarvik options...]   e.g. --dev, --autoplay, --headless --seconds 30
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zarvik
exec ./build/release/game/zarvik "$@"
