#!/usr/bin/env bash
# Builds the release configuration and packs it as a Debian package:
# build/package/zarvik_<version>_<arch>.deb (install with apt install ./FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zarvik
cpack --config build/release/CPackConfig.cmake -B build/package
ls build/package/*.deb
