#!/usr/bin/env bash
# Configures and builds Meshling with its tests and benchmarks into build/; with
# MESHLING_WERROR=ON in the environment, warnings are errors. The tests are asked for
# whatever build/ held before, so a folder that tools/run.sh configured first gets them.
set -euo pipefail
cd "$(dirname "$0")/.."
# The tests' and benchmarks' packages are not the program's: tools/run.sh installs only
# the program's, and this installs nothing.
if ! cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DMESHLING_WERROR="${MESHLING_WERROR:-OFF}" "$@" >/dev/null; then
  echo "tools/build.sh: configuring build/ failed; the tests and benchmarks it builds need the packages of tools/install-deps.sh --test (tools/test.sh installs them)" >&2
  exit 1
fi
cmake --build build -j"$(nproc)"
