#!/usr/bin/env bash
# Builds everything and runs every test, headless.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
build="$here/build"
cmake -S "$here" -B "$build" -G Ninja -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=ON >/dev/null
cmake --build "$build" --parallel
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
