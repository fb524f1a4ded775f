#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs them all at once,
# each for a bounded time on a copy of its seed corpus (tests/fuzz/corpus/<target>/),
# so the committed corpus never changes. Side by side the four take one target's time
# of the run, so each gets minutes rather than seconds: a picture input that crashed
# the program took a few minutes to find. Fails on any crash, sanitizer report, leak,
# timeout or failed check; the input that failed is kept in build-fuzz/fuzz-artifacts/.
# Usage: tools/fuzz-smoke.sh [seconds per target, default 300]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
targets=(fuzz_settings_text fuzz_settings_load fuzz_image_load fuzz_create_mesh)

work="$(mktemp -d)"
pids=()
# A run cut short stops the targets it started before their folder goes.
trap 'if ((${#pids[@]})); then kill "${pids[@]}" 2>/dev/null || true; wait; fi; rm -rf "$work"' EXIT

# clang and its libFuzzer runtime come with the test packages, not with tools/run.sh.
if ! command -v clang++ >/dev/null ||
   ! compgen -G "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null; then
  echo "fuzz-smoke: needs clang with libFuzzer (clang, libclang-rt-14-dev): run tools/install-deps.sh --test first" >&2
  exit 1
fi

# The build's own lines only when it fails: the step's output is the fuzzing summary.
if ! { CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMESHLING_FUZZ=ON \
         -DBUILD_TESTING=OFF && cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"; } \
     >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  echo "fuzz-smoke: the build failed" >&2
  exit 1
fi
if grep -q 'warning:' "$work/build.log"; then
  grep -A3 'warning:' "$work/build.log" >&2
  echo "fuzz-smoke: the build has warnings" >&2
  exit 1
fi
artifacts="$PWD/build-fuzz/fuzz-artifacts"
mkdir -p "$artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

echo "fuzz-smoke: ${targets[*]} side by side for ${seconds}s each"
for target in "${targets[@]}"; do
  cp -r "tests/fuzz/corpus/$target" "$work/$target"
  build-fuzz/tests/fuzz/"$target" "$work/$target" -max_total_time="$seconds" \
      -max_len=4096 -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" >"$work/$target.log" 2>&1 &
  pids+=("$!")
done

failed=()
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  unset "pids[$i]"
  if ((status)); then
    tail -n 60 "$work/$target.log" >&2
    failed+=("$target")
  else
    grep -E '^Done' "$work/$target.log" | sed "s/^/  $target: /"
  fi
done

if ((${#failed[@]})); then
  echo "fuzz-smoke: failed: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
echo "fuzz-smoke: all targets passed"
