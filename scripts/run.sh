#!/usr/bin/env bash
# Installs what is missing, builds, and runs the presentation.
# Extra arguments go to the program (for example: --capture kelvane.mp4).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target kelvane
exec build/dev/app/kelvane "$@"
