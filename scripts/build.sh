#!/bin/sh
# Configures and builds one tree. Usage: scripts/build.sh DIR [cmake options...]
# JOBS sets the parallel build jobs (default: every core).
set -e
dir=$1
[ -n "$dir" ] || { echo "usage: scripts/build.sh DIR [cmake options...]" >&2; exit 2; }
shift
launcher=""
# A compiler cache, when the machine has one, makes rebuilds of other
# checkouts of the same tree cheap.
if command -v ccache >/dev/null 2>&1; then
  launcher="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja $launcher "$@" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
