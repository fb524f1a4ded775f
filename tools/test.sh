#!/usr/bin/env bash
# Installs what is missing, builds Meshling with its tests (warnings as errors), runs the
# unit tests, then the display and end-to-end tests inside one virtual display (kept up
# between clients with -noreset: a server that resets refuses connections meanwhile),
# then the sanitized suites and the fuzz smoke run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh --test
export MESHLING_WERROR=ON
tools/build.sh

# The dialog and the program write into HOME; keep them off the user's files. The tests
# run as in a session without a desktop bus (as CI has it): the dialog then keeps GTK's
# settings in memory by itself, and never writes into the desktop's own settings.
home="$(mktemp -d)"
displayfile="$(mktemp)"
xvfb=""
cleanup() {
    if [[ -n "$xvfb" ]]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$home" "$displayfile"
}
trap cleanup EXIT
export HOME="$home"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR

ctest --test-dir build -L unit -j"$(nproc)" --no-tests=error --output-on-failure --timeout 300

Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$displayfile" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [[ -s "$displayfile" ]] && break; sleep 0.1; done
if [[ ! -s "$displayfile" ]] || ! kill -0 "$xvfb" 2>/dev/null; then
    echo "Xvfb did not start: the display and end-to-end tests can't run" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$displayfile")"
# One at a time: these tests move the pointer and the keyboard focus of one display.
ctest --test-dir build -L 'display|e2e' --no-tests=error --output-on-failure --timeout 600

# The same suites built with AddressSanitizer and UndefinedBehaviorSanitizer, on the
# same display, then each fuzz target for a bounded time on its seed corpus.
tools/test-sanitized.sh
tools/fuzz-smoke.sh
