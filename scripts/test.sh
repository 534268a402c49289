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
# Debug with MURVEL_SANITIZE compiles at -O1 and keeps its asserts (CMakeLists.txt).
scripts/build.sh "$prefix-asan" -DCMAKE_BUILD_TYPE=Debug -DMURVEL_SANITIZE=ON -DMURVEL_BENCH=OFF
(cd "$prefix-asan" &&
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest -j"$JOBS" --output-on-failure)

# The fuzz step is scripts/fuzz.sh on the same build prefix; a failing
# target fails this script too.
targets=$(ls fuzz/*.cpp 2>/dev/null || true)
if [ -n "$targets" ] && [ "$seconds" -gt 0 ]; then
  BUILD_DIR="$prefix" scripts/fuzz.sh "$seconds"
fi
echo "all tests passed"
