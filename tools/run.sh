#!/usr/bin/env bash
# Installs what is missing, builds Meshling and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# A fresh build/ is configured without the tests, whose packages only tools/test.sh
# installs; a build/ that is already configured keeps its configuration, so that this
# never changes what tools/test.sh builds there.
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [[ ! -f build/CMakeCache.txt ]]; then configure+=(-DBUILD_TESTING=OFF); fi
cmake -S . -B build "${configure[@]}" >/dev/null
cmake --build build -j"$(nproc)" --target meshling
if [[ -z "${DISPLAY:-}" ]]; then
  echo "Meshling needs a display and none is set (DISPLAY is empty)." >&2
  echo "Run it from a desktop session, set DISPLAY, or start it under a virtual display:" >&2
  echo "  xvfb-run -s '-screen 0 1280x1024x24' build/src/meshling" >&2
  if ! command -v xvfb-run >/dev/null || ! command -v xauth >/dev/null; then
    echo "xvfb-run needs the packages xvfb and xauth: apt-get install xvfb xauth (tools/install-deps.sh --test installs them too)" >&2
  fi
  exit 1
fi
exec build/src/meshling
