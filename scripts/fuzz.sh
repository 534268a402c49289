#!/bin/sh
# Builds the fuzz tree and runs every fuzz target in fuzz/ for SECONDS each,
# all at once, for a person or a nightly job (CI runs them briefly through
# scripts/test.sh). Usage: scripts/fuzz.sh SECONDS
#   BUILD_DIR  build folder prefix (default build; the tree is <prefix>-fuzz)
#   JOBS       parallel build jobs (default: every core)
# Each target reads its checked-in corpus fuzz/corpus/<name>/ and writes the
# new inputs it finds, its log and any crash input to
# <prefix>-fuzz/run/<name>/. Exits non-zero when a target fails.
set -e
seconds=$1
case "$seconds" in
  ''|*[!0-9]*) echo "usage: scripts/fuzz.sh SECONDS" >&2; exit 2 ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
JOBS=${JOBS:-$(nproc)}
export JOBS
prefix=${BUILD_DIR:-build}

targets=$(ls fuzz/*.cpp 2>/dev/null || true)
[ -n "$targets" ] || { echo "no fuzz targets in fuzz/" >&2; exit 1; }
scripts/build.sh "$prefix-fuzz" -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURVEL_FUZZ=ON \
  -DMURVEL_BENCH=OFF -DMURVEL_TESTS=OFF

echo "== fuzzing (${seconds}s per target)"
pids=""
for src in $targets; do
  name=$(basename "$src" .cpp)
  bin="$prefix-fuzz/fuzz/fuzz_$name"
  [ -x "$bin" ] || { echo "fuzz target $bin was not built" >&2; exit 1; }
  corpus="fuzz/corpus/$name"
  work="$prefix-fuzz/run/$name"
  rm -rf "$work"
  mkdir -p "$work/new" "$corpus"
  "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "$corpus" \
    >"$work/log" 2>&1 &
  pids="$pids $!:$name"
done
failed=""
for entry in $pids; do
  pid=${entry%%:*}
  name=${entry#*:}
  if wait "$pid"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$prefix-fuzz/run/$name/log")
    found=$(ls "$prefix-fuzz/run/$name/new" | wc -l)
    echo "fuzz $name: ok (${runs:-?} runs, $found new inputs in $prefix-fuzz/run/$name/new)"
  else
    tail -40 "$prefix-fuzz/run/$name/log"
    echo "fuzz $name: FAILED; crash input kept in $prefix-fuzz/run/$name/"
    failed="$failed $name"
  fi
done
[ -z "$failed" ] || exit 1
echo "all fuzz targets ran clean"
