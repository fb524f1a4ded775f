#!/usr/bin/env bash
# Time from the program's start to the end of its first full build on the worst-case
# picture (every pixel passes, all at one depth: at the start-up distance of 15, 552,818
# joined pairs, each with its console line), written to a file, against the time that a
# bare GL program (build/bench/bare_window) takes to make its window and context and
# swap once. The two run in turn, several times; the medians and their ratio are printed.
# Needs a display (DISPLAY) and the program and benchmarks built, which need the test
# packages: tools/test.sh installs them and builds all of it.
# Usage: bench/startup_time.sh [build folder] [runs]
set -euo pipefail
build="${1:-build}"
runs="${2:-7}"
if [[ -z "${DISPLAY:-}" ]]; then
  echo "startup_time.sh: needs a display: DISPLAY=:NN bench/startup_time.sh" >&2
  exit 2
fi
for binary in "$build/src/meshling" "$build/bench/bare_window" "$build/tools/make_colour_grid"; do
  [[ -x "$binary" ]] || {
    echo "startup_time.sh: $binary is missing: build the benchmarks first (tools/test.sh, or tools/install-deps.sh --test then tools/build.sh)" >&2
    exit 2
  }
done

work="$(mktemp -d)"
pid=""
# Whatever ends the script, the program it started ends too.
stop_program() {
  if [[ -n "$pid" ]]; then
    kill -TERM "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=""
  fi
}
trap 'stop_program; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP

mkdir -p "$work/data"
cp "$build/src/meshling" "$work/"
# A uniform dark picture, written as a JPEG like the start-up picture it stands in for.
"$build/tools/make_colour_grid" --uniform "$work/data/colour-grid.jpg" >/dev/null

# Times in microseconds: the clock without starting a process, a file's last change.
start_clock() { elapsed_start=${EPOCHREALTIME/./}; }
elapsed_to_last_change() { local t; t=$(stat -c %.6Y "$1"); elapsed=$(( ${t/./} - elapsed_start )); }

fail() {
  echo "startup_time.sh: $1; its standard error:" >&2
  cat "$2" >&2
  exit 1
}

# Start to the swap of the bare window's first frame, into `elapsed`.
time_bare_window() {
  local status=0
  start_clock
  "$build/bench/bare_window" >"$work/bare.txt" 2>"$work/bare-err.txt" || status=$?
  if (( status != 0 )) || ! grep -q 'first frame swapped' "$work/bare.txt"; then
    fail "bare_window ended with status $status before its first frame" "$work/bare-err.txt"
  fi
  elapsed_to_last_change "$work/bare.txt"
}

# Start to the end of the program's first full build, into `elapsed`. The build's lines
# are written out as its frame's update ends, and then the output stops growing: the
# file's last modification is the end of the build. Runs in this shell (not in a
# subshell), so that the exit trap knows the program's pid.
time_program() {
  local size=0 quiet=0 polls=0 now status
  start_clock
  HOME="$work" "$work/meshling" >"$work/out.txt" 2>"$work/err.txt" &
  pid=$!
  while (( quiet < 20 )); do
    sleep 0.05
    if ! kill -0 "$pid" 2>/dev/null; then
      status=0
      wait "$pid" || status=$?
      pid=""
      fail "the program ended with status $status before the end of its first full build" "$work/err.txt"
    fi
    if (( ++polls > 1200 )); then
      fail "no first full build within 60 s" "$work/err.txt"
    fi
    now=$(stat -c %s "$work/out.txt")
    if (( now != size )); then size=$now quiet=0
    elif grep -q 'Changed summit' "$work/out.txt"; then quiet=$((quiet + 1)); fi
  done
  elapsed_to_last_change "$work/out.txt"
  stop_program
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.0f", us / 1000 }'; }

bare=() program=()
for (( run = 1; run <= runs; run++ )); do
  time_bare_window
  b=$elapsed
  time_program
  p=$elapsed
  bare+=("$b") program+=("$p")
  echo "run $run: bare window $(ms "$b") ms, program $(ms "$p") ms to the end of the first full build," \
       "$(grep -c '] distance ' "$work/out.txt") pairs"
done
mb=$(median "${bare[@]}") mp=$(median "${program[@]}")
echo "median of $runs runs: bare window $(ms "$mb") ms, program $(ms "$mp") ms," \
     "ratio $(awk -v p="$mp" -v b="$mb" 'BEGIN { printf "%.2f", p / b }')"
