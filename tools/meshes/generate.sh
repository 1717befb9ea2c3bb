#!/bin/sh
# Rebuilds the thirteen showcase meshes and their ambient-occlusion maps into data/,
# checks them, and renders build/mesh_contact_sheet.png.
# Needs the packages in debian-packages.txt.  Usage: tools/meshes/generate.sh [model...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work="$root/build/meshes"
mkdir -p "$work"
models=${*:-$(/usr/bin/python3 -c "import sys; sys.path.insert(0, '$here'); from catalogue import MODELS; print(' '.join(m.name for m in MODELS))")}

# Builds run side by side, each on a few threads (Cycles bakes the same with any count).
jobs=$(( $(nproc) / 4 )); [ "$jobs" -ge 1 ] || jobs=1
printf '%s\n' $models | xargs -P "$jobs" -I{} sh -c '
  blender --background --factory-startup -t 4 --python "$1/build_model.py" -- "$2" "$3" > "$3/$2.log" 2>&1 \
    && grep "^built" "$3/$2.log" || { echo "building $2 failed, see $3/$2.log" >&2; exit 255; }' _ "$here" {} "$work"

cd "$here"
/usr/bin/python3 export_x.py "$work" "$root/data" $models
/usr/bin/python3 check_x.py "$root/data"
blender --background --factory-startup --python contact_sheet.py -- "$root/data" "$root/build/mesh_contact_sheet.png" \
  > "$work/contact_sheet.log" 2>&1 || { echo "contact sheet failed, see $work/contact_sheet.log" >&2; exit 1; }
echo "contact sheet: $root/build/mesh_contact_sheet.png"
