#!/usr/bin/env bash
# Builds Meshling, its libraries and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/, then runs the unit tests and, when
# DISPLAY names a display, the display and end-to-end tests on it. Leak detection is
# on; tests/sanitizers/ holds the suppressions of what the system libraries keep by
# themselves. Called by tools/test.sh after the normal run, with its display.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
build="$root/build-asan"

started=$SECONDS
# Warnings stay warnings here: with the sanitizers GCC warns of "maybe uninitialized"
# values inside the standard library's own headers (<regex>); the normal build is the
# one that fails on warnings.
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DMESHLING_SANITIZE=ON -DMESHLING_WERROR=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"
# Keeps Mesa's driver loaded until exit (see the file); not itself sanitized.
cc -shared -fPIC -O2 -Wall -Wextra -o "$build/keep_gl_driver.so" tests/sanitizers/keep_gl_driver.c -ldl
echo "sanitized build: $((SECONDS - started)) s"

# Exported, so that the program that the end-to-end tests start runs under the same
# options. verify_asan_link_order=0 lets the small driver-keeping library come first.
# intercept_tls_get_addr=0: when the sanitizer follows __tls_get_addr, a module's
# dynamic TLS block that its allocator happened to place 16 bytes past a page start is
# taken for an old glibc block, its chunk header is read as the block's bounds, and the
# leak check at exit dies scanning them ("Tracer caught signal 11"): the bug of this
# GCC's runtime, which bit a depth-reading frame test nearly every time. Without it the
# dynamic TLS blocks are no longer roots of the leak check: a block that only a loaded
# module's thread-local variable holds could be reported as lost, which no run has shown.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:exitcode=23:strict_string_checks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:verify_asan_link_order=0:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Leaks: every process records each allocation's stack with the exact unwinder
# (fast_unwind_on_malloc=0), which follows the stack through the system libraries, built
# without frame pointers, back into our code; tests/sanitizers/lsan.supp can then name
# the libraries' own functions. The processes where Mesa's LLVM JIT (llvmpipe) runs, the
# ones that make a GL window, can't use it: the JIT registers its code's unwind tables
# with libgcc, the next exact stack walk sorts them while holding libgcc's lock and
# allocates for it, and the walk made for that allocation waits for the same lock, for
# good. Those are the program (started by the display and end-to-end tests) and the
# display tests' own processes (tests/display/); the unit tests make no window, and the
# end-to-end tests' own processes make none either (they run the GTK dialog themselves
# or start the program, which inherits these options). Each of those takes the fast
# unwinder from an options file that the sanitizer picks by the process's name (%b),
# written below: the program with tests/sanitizers/lsan-program.supp, whose lines name
# the first library frame, where a fast stack ends; the display tests with no
# suppressions at all (the font lookup's own fontconfig start is kept out of the leak
# check where it is made, in toolkit/gl/ofGLRenderer.cpp), so that a block our font
# lookup leaks through fontconfig is reported there.
jit="$build/lsan-jit"
rm -rf "$jit" && mkdir -p "$jit"
echo "fast_unwind_on_malloc=1:suppressions=$root/tests/sanitizers/lsan-program.supp" >"$jit/meshling.options"
for test in tests/display/*.cpp; do
    echo "fast_unwind_on_malloc=1:suppressions=" >"$jit/$(basename "$test" .cpp).options"
done
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0:include_if_exists=$jit/%b.options"
# The dialog and the program write into HOME; keep them off the user's files. The tests
# run as in a session without a desktop bus (as CI has it): the dialog then keeps GTK's
# settings in memory by itself, and never writes into the desktop's own settings.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home"
unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR

started=$SECONDS
ctest --test-dir "$build" -L unit -j"$(nproc)" --no-tests=error --output-on-failure --timeout 600
echo "sanitized unit tests: $((SECONDS - started)) s"

if [[ -z "${DISPLAY:-}" ]]; then
    echo "DISPLAY is not set: the sanitized display and end-to-end tests did not run"
    exit 0
fi
started=$SECONDS
# One at a time: these tests move the pointer and the keyboard focus of one display.
# The soak test is left out: it compares the program's resident memory from round to
# round, and the sanitizer's allocator (its quarantine of freed blocks) makes that
# figure grow whatever the program does.
LD_PRELOAD="$build/keep_gl_driver.so${LD_PRELOAD:+:$LD_PRELOAD}" \
    ctest --test-dir "$build" -L 'display|e2e' -E '^Soak\.' --no-tests=error --output-on-failure --timeout 1200
echo "sanitized display and end-to-end tests: $((SECONDS - started)) s"
