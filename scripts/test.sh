#!/usr/bin/env bash
# Builds everything and runs every test, headless.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
build="$here/build"
# A compiler cache, when the machine has one, makes repeated builds quick.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja -DQUORVEL_TESTS=ON -DQUORVEL_BENCH=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --parallel
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
