#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, gpu, run).
#   scripts/test.sh [preset]   preset: dev (default), ci or asan
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-dev}
scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
