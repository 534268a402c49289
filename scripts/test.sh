#!/bin/sh
# Installs what is missing, builds, and runs every test: once in a normal
# build and once under AddressSanitizer + UndefinedBehaviorSanitizer; then
# runs each fuzz target for FUZZ_SECONDS (default 30). Exits non-zero on any
# failure.
#   BUILD_DIR     build folder prefix (default build; also <prefix>-asan, <prefix>-fuzz)
#   JOBS          parallel jobs (default: every core)
#   FUZZ_SECONDS  time per fuzz target; 0 skips fuzzing
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh
JOBS=${JOBS:-$(nproc)}
export JOBS
prefix=${BUILD_DIR:-build}
seconds=${FUZZ_SECONDS:-30}

echo "== normal build"
scripts/build.sh "$prefix"
(cd "$prefix" && ctest -j"$JOBS" --output-on-failure)

echo "== sanitizer build"
scripts/build.sh "$prefix-asan" -DCMAKE_BUILD_TYPE=Debug -DMURVEL_SANITIZE=ON -DMURVEL_BENCH=OFF
(cd "$prefix-asan" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest -j"$JOBS" --output-on-failure)

targets=$(ls fuzz/*.cpp 2>/dev/null || true)
if [ -n "$targets" ] && [ "$seconds" -gt 0 ]; then
  echo "== fuzzing (${seconds}s per target)"
  scripts/build.sh "$prefix-fuzz" -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURVEL_FUZZ=ON \
    -DMURVEL_BENCH=OFF -DMURVEL_TESTS=OFF
  # Every target runs at once (they are few); each one writes new inputs to a
  # scratch folder and only reads the checked-in corpus.
  pids=""
  for src in $targets; do
    name=$(basename "$src" .cpp)
    bin="$prefix-fuzz/fuzz/fuzz_$name"
    [ -x "$bin" ] || { echo "fuzz target $bin was not built" >&2; exit 1; }
    corpus="fuzz/corpus/$name"
    work="$prefix-fuzz/run/$name"
    rm -rf "$work"
    mkdir -p "$work/new" "$corpus"
    "$bin" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$work/" "$work/new" "$corpus" \
      >"$work/log" 2>&1 &
    pids="$pids $!:$name"
  done
  failed=""
  for entry in $pids; do
    pid=${entry%%:*}
    name=${entry#*:}
    if wait "$pid"; then
      echo "fuzz $name: ok"
    else
      tail -40 "$prefix-fuzz/run/$name/log"
      echo "fuzz $name: FAILED; crash input kept in $prefix-fuzz/run/$name/"
      failed="$failed $name"
    fi
  done
  [ -z "$failed" ] || exit 1
fi
echo "all tests passed"
