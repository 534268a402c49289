#!/bin/sh
# Configures and builds one tree. Usage: scripts/build.sh DIR [cmake options...]
# JOBS sets the parallel build jobs (default: every core).
set -e
dir=$1
[ -n "$dir" ] || { echo "usage: scripts/build.sh DIR [cmake options...]" >&2; exit 2; }
shift
cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j"${JOBS:-$(nproc)}"
