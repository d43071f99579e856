#!/usr/bin/env bash
# Installs what is missing, builds the debug configuration and runs every test.
#   bash scripts/test.sh [preset]     (preset: debug, release or asan; default debug)
# ZK_WERROR=ON makes every warning an error (CI does so for the debug build).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
bash scripts/deps.sh
cmake --preset "$preset" -DZK_WERROR="${ZK_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
