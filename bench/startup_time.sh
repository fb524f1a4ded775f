#!/usr/bin/env bash
# Time from the program's start to the end of its first full build on the worst-case
# picture (every pixel passes, all at one depth: 944,054 joined pairs, each with its
# console line), written to a file. Needs a display (DISPLAY) and a built program.
# Usage: bench/startup_time.sh [build folder]
set -euo pipefail
build="${1:-build}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp "$build/src/meshling" "$work/"
# A uniform dark picture (PNG bytes under the .jpg name: the format comes from the content).
"$build/tools/make_colour_grid" --uniform "$work/data/colour-grid.jpg" >/dev/null
for run in 1 2 3; do
  start=$(date +%s%N)
  HOME="$work" "$work/meshling" >"$work/out.txt" 2>&1 &
  pid=$!
  # The build's lines are written out by the end of its frame: the output stops
  # growing there. Take the moment of its last growth.
  size=0 end=$start quiet=0
  while (( quiet < 100 )); do
    sleep 0.01
    now=$(stat -c %s "$work/out.txt")
    if (( now != size )); then size=$now end=$(date +%s%N) quiet=0
    elif grep -q 'Changed summit' "$work/out.txt"; then quiet=$((quiet + 1)); fi
  done
  kill -TERM $pid; wait $pid || true
  echo "run $run: $(( (end - start) / 1000000 )) ms to the end of the first full build," \
       "$(grep -c '] distance ' "$work/out.txt") pairs"
done
