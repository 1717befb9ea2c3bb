#!/usr/bin/env bash
# Installs what is missing to build, run and test Kelvane (Debian 12).
#   scripts/setup.sh          build, run and test packages
#   scripts/setup.sh tools    also what the content generators in tools/ need
# Safe to run again: only missing packages are installed.
set -euo pipefail
cd "$(dirname "$0")/.."

lists=(scripts/debian-packages.txt)
if [[ "${1:-}" == "tools" ]]; then
  for f in tools/*/debian-packages.txt; do [[ -e "$f" ]] && lists+=("$f"); done
fi

wanted=$(grep -hv '^\s*\(#\|$\)' "${lists[@]}" | sort -u)
missing=()
for pkg in $wanted; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done

if (( ${#missing[@]} == 0 )); then
  echo "setup: all packages present"
  exit 0
fi

sudo=()
if (( EUID != 0 )); then
  command -v sudo >/dev/null || { echo "setup: run as root or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
