#!/usr/bin/env bash
# Configures and builds Meshling with its tests and benchmarks into build/; with
# MESHLING_WERROR=ON in the environment, warnings are errors. The tests are asked for
# whatever build/ held before, so a folder that tools/run.sh configured first gets them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DMESHLING_WERROR="${MESHLING_WERROR:-OFF}" "$@" >/dev/null
cmake --build build -j"$(nproc)"
