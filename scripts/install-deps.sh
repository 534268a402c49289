#!/bin/sh
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent and quiet when everything is already there.
set -e
PACKAGES="build-essential cmake ninja-build pkg-config clang-16 libclang-rt-16-dev
  zlib1g-dev libpng-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
  libpugixml-dev nlohmann-json3-dev libbox2d-dev libzstd-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev python3
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core fonts-comic-neue"

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "missing packages:$missing (run as root or install sudo)" >&2; exit 1; }
  SUDO="sudo"
fi
echo "installing:$missing"
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
