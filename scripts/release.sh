#!/usr/bin/env bash
# Makes the release packages from a build of its own (build/release):
#   kelvane-VERSION-linux-x86_64.tar.gz  for any distribution: unpack and run
#   kelvane_VERSION_amd64.deb            for Debian 12: apt-get install ./kelvane_VERSION_amd64.deb
# Installs what is missing first (scripts/setup.sh); prints where they are.
#   scripts/release.sh [OUT]   OUT: where the packages go (default: release/)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-release}")
scripts/setup.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF >/dev/null
cmake --build "$build" --target kelvane kv_install_files
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$build/packages"
cp "$build"/packages/kelvane-*-linux-x86_64.tar.gz "$build"/packages/kelvane_*_amd64.deb "$out"/
ls -l "$out"
