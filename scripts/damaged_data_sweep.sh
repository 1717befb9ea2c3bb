#!/bin/sh
# Runs the program over data folders in which one asset at a time is
# damaged (cut to half, replaced by random bytes of the same size, emptied,
# replaced by a folder, or by a sparse file of 200 MB) and prints one table row per run: the asset, the damage, the exit
# code, whether stderr names the asset, and how many frames were written.
# Usage: scripts/damaged_data_sweep.sh [build/dev/app/kelvane] [assets...]
# KV_SWEEP_AT: the --at times; KV_SWEEP_VERBOSE=1: show what each run said;
# KV_SWEEP_KEEP=DIR: keep each run's frames in DIR/<asset>-<damage>/.
set -u
program=${1:-build/dev/app/kelvane}
[ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")/.." && pwd)
assets=${*:-"item_kelvane.x chip1.x loaderbar.png intro_screen1.png BackTop.png 2d.fx Scene.fx RGBSplit.fx FlatShaded.fx soundtrack.mp3"}
times=${KV_SWEEP_AT:-0.5,12,29}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '| asset | damage | exit | named on stderr | frames |\n|---|---|---|---|---|\n'
for asset in $assets; do
  source="$here/data/$asset"
  if [ ! -f "$source" ]; then
    echo "no such asset: $asset" >&2
    continue
  fi
  size=$(stat -c %s "$source")
  for damage in truncated random empty folder huge; do
    rm -rf "$work/data" "$work/frames"
    mkdir -p "$work/data" "$work/frames"
    case $damage in
      truncated) head -c $((size / 2)) "$source" >"$work/data/$asset" ;;
      random) head -c "$size" /dev/urandom >"$work/data/$asset" ;;
      empty) : >"$work/data/$asset" ;;
      folder) mkdir "$work/data/$asset" ;;
      huge) truncate -s 200M "$work/data/$asset" ;;
    esac
    KELVANE_DATA="$work/data" LP_NUM_THREADS=${LP_NUM_THREADS:-4} "$program" --frames "$work/frames" \
      --at "$times" --size 160x90 --fps 20 >/dev/null 2>"$work/stderr"
    code=$?
    named=no
    grep -q -F "$asset" "$work/stderr" && named=yes
    frames=$(ls "$work/frames" 2>/dev/null | wc -l)
    printf '| %s | %s | %s | %s | %s |\n' "$asset" "$damage" "$code" "$named" "$frames"
    if [ -n "${KV_SWEEP_VERBOSE:-}" ]; then sed 's/^/    /' "$work/stderr" | grep -v '^    wrote' >&2; fi
    if [ -n "${KV_SWEEP_KEEP:-}" ]; then
      mkdir -p "$KV_SWEEP_KEEP/$asset-$damage" && cp "$work/frames"/* "$KV_SWEEP_KEEP/$asset-$damage/" 2>/dev/null
    fi
  done
done
