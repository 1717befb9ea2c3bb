#!/usr/bin/env bash
# Prints the packages that a stock Debian 12 desktop has: what apt would
# install for the GNOME desktop task, with its recommendations, on a system
# that has nothing yet. Nothing is installed; apt only plans it (about 30 s).
#   packaging/stock_desktop.sh > packaging/stock-desktop-packages.txt
set -euo pipefail
empty=$(mktemp)
trap 'rm -f "$empty"' EXIT
echo "# The packages of a stock Debian 12 desktop (task-gnome-desktop with its"
echo "# recommendations, on an empty system), one a line: what packaging/stock_desktop.sh"
echo "# printed. A library of one of these is not bundled into the archive."
apt-get -s -o Dir::State::status="$empty" -o APT::Install-Recommends=true install task-gnome-desktop 2>/dev/null |
  awk '/^Inst /{print $2}' | sort -u
