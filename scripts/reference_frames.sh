#!/usr/bin/env bash
# Renders a fixed set of PNG frames (loading frames, every scene, the switch
# and split windows, an effect alone, a run started part-way) at two sizes,
# so a change that must not alter a picture can be checked byte for byte:
#   scripts/reference_frames.sh OUT [KELVANE]        render the set into OUT
#   scripts/reference_frames.sh --compare A B        list the frames that differ
set -euo pipefail

if [[ "${1:-}" == "--compare" ]]; then
  a=$2 b=$3 differ=0
  while IFS= read -r -d '' file; do
    rel=${file#"$a"/}
    if ! cmp -s "$file" "$b/$rel"; then echo "differs: $rel"; differ=1; fi
  done < <(find "$a" -name '*.png' -print0 | sort -z)
  count=$(find "$a" -name '*.png' | wc -l)
  (( differ )) && exit 1
  echo "identical: $count frames"
  exit 0
fi

out=${1:?usage: scripts/reference_frames.sh OUT [KELVANE]}
kelvane=${2:-build/dev/app/kelvane}

loading_frames=0,1,2,30,31,32,60,81,82,83,120,150,240
scenes=1,5,10,15,20,22,25,27,29,30.5,31,33,35,37.5,40,45,49.5,50.5,52.5,55,57.2,58,59.5
scenes+=,60,62.5,65,67.5,70,71.5,75,80,82.5,85,88.2,89,90.5,95,97.5,98.2,100,102.5,103.5
scenes+=,105,108,110,112.2,113.04,114,115,115.9,116.5,118,120,125,130,135,140,145,147.5,150

for size in 640x360 1280x720; do
  dir=$out/$size
  mkdir -p "$dir"/loading "$dir"/scenes "$dir"/start "$dir"/effect
  "$kelvane" --frames "$dir"/loading --size "$size" --at-frame "$loading_frames" >/dev/null
  "$kelvane" --frames "$dir"/scenes --size "$size" --at "$scenes" >/dev/null
  "$kelvane" --frames "$dir"/start --size "$size" --start 88 --at 88,89.5,91 >/dev/null
  "$kelvane" --frames "$dir"/effect --size "$size" --effect 11 --for 6 --at 0.5,3,5.5 >/dev/null
done
echo "reference frames in $out"
