#!/usr/bin/env bash
# Regenerates every texture made by these tools (all but the baked occlusion
# maps), the dialog picture and the icon into data/. Extra arguments go to
# generate.py: an output folder, then optionally single file names.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# Debian's python3-cairo, python3-gi and friends live with the system interpreter.
exec /usr/bin/python3 "$here/generate.py" "$@"
