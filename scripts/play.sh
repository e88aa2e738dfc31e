#!/usr/bin/env bash
# Builds everything and plays the sample game (headless, with screenshots, where there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLMA_TESTS=OFF
cmake --build build -j "$(nproc)"
echo "The sample game is not generated yet."
