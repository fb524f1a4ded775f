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
  # The build's lines are written out as its frame's update ends, and then the output
  # stops growing: the file's last modification is the end of the build.
  size=0 quiet=0
  while (( quiet < 20 )); do
    sleep 0.05
    now=$(stat -c %s "$work/out.txt")
    if (( now != size )); then size=$now quiet=0
    elif grep -q 'Changed summit' "$work/out.txt"; then quiet=$((quiet + 1)); fi
  done
  end=$(date -r "$work/out.txt" +%s%N)
  kill -TERM $pid; wait $pid || true
  echo "run $run: $(( (end - start) / 1000000 )) ms to the end of the first full build," \
       "$(grep -c '] distance ' "$work/out.txt") pairs"
done
