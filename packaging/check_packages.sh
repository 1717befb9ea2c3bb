#!/usr/bin/env bash
# Proves that the packages run on a stock Debian 12 desktop, with no
# container: makes both packages from the build, then
#  1. resolves every library that the archive's programs and libraries name
#     (DT_NEEDED) to a copy beside them or to a package of a stock desktop;
#  2. unpacks the archive and runs it in a private mount namespace in which
#     this machine's copies of the bundled libraries are hidden, so only
#     the run path $ORIGIN can find them: --version and a --frames run;
#  3. installs the .deb with apt-get into a throwaway copy-on-write root
#     (an overlay over this machine's, chrooted) and runs it the same way.
# Needs root (mount namespaces, chroot); exits 77 (skipped) without it.
#   packaging/check_packages.sh BUILD_DIR STOCK_LIST
set -euo pipefail
build=$(realpath "$1")
stock=$(realpath "$2")
if (( EUID != 0 )) || ! unshare -m true 2>/dev/null; then
  echo "check_packages: needs root and mount namespaces; skipped"
  exit 77
fi
work=$(mktemp -d)
cleanup() {
  umount -R "$work/root" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "check_packages: FAILED: $*" >&2; exit 1; }

echo "== making the packages"
cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
archive=$(ls "$work"/packages/kelvane-*-linux-x86_64.tar.gz)
deb=$(ls "$work"/packages/kelvane_*_amd64.deb)
echo "$(basename "$archive"): $(du -k "$archive" | cut -f1) KiB; $(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

echo "== 1. every NEEDED library resolves on a stock desktop"
mkdir "$work/unpacked"
tar -xzf "$archive" -C "$work/unpacked"
dir=$(ls -d "$work"/unpacked/kelvane-*)
mapfile -t stockPackages < <(grep -v '^#' "$stock")
declare -A isStock
for p in "${stockPackages[@]}"; do isStock[$p]=1; done
ldconfig -p > "$work/libraries.txt"
bundled=()
for object in "$dir"/kelvane "$dir"/*.so*; do
  [[ -e "$object" ]] || continue
  [[ "$object" == "$dir/kelvane" ]] || bundled+=("$(basename "$object")")
  for needed in $(readelf -d "$object" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    [[ -e "$dir/$needed" ]] && continue
    path=$(awk -v n="$needed" '$1 == n && /x86-64/ {print $NF; exit}' "$work/libraries.txt")
    [[ -n "$path" ]] || fail "$(basename "$object") needs $needed, which neither the archive nor this machine has"
    package=$(dpkg-query -S "$path" 2>/dev/null || dpkg-query -S "$(realpath "$path")" 2>/dev/null ||
              dpkg-query -S "${path#/usr}" 2>/dev/null) || fail "no package owns $path"
    package=${package%%:*}
    [[ -n "${isStock[$package]:-}" ]] ||
      fail "$(basename "$object") needs $needed from $package, which a stock desktop lacks and the archive does not carry"
  done
done
echo "bundled: ${bundled[*]}"
[[ "$(readelf -d "$dir/kelvane" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')" == '$ORIGIN' ]] ||
  fail "the executable's run path is not \$ORIGIN"

echo "== 2. the unpacked archive runs with this machine's copies of its libraries hidden"
# A hidden copy reads as an empty file: the loader cannot take it for the library.
hide=""
for name in "${bundled[@]}"; do
  for path in $(awk -v n="$name" '$1 == n {print $NF}' "$work/libraries.txt"); do
    hide+="mount --bind /dev/null '$(realpath "$path")'; "
  done
done
unshare -m bash -c "set -e; $hide
  '$dir/kelvane' --version > '$work/version.txt'
  '$dir/kelvane' --frames '$work/frames' --at-frame 0 --size 320x180 2>'$work/frames.log'" ||
  { cat "$work/frames.log" 2>/dev/null; fail "the archive does not run"; }
[[ $(wc -l < "$work/version.txt") == 1 && $(cat "$work/version.txt") == kelvane\ * ]] ||
  fail "--version printed: $(cat "$work/version.txt")"
ls "$work"/frames/*.png >/dev/null 2>&1 || fail "the archive's --frames run wrote no picture"
echo "$(cat "$work/version.txt"); frames: $(ls "$work/frames")"

echo "== 3. the .deb installs with apt-get into a throwaway root and runs"
mkdir -p "$work"/{upper,scratch,root}
cp "$deb" "$work/upper/"
unshare -m bash -c "set -e
  mount -t overlay overlay -o lowerdir=/,upperdir='$work/upper',workdir='$work/scratch' '$work/root'
  mount -t proc proc '$work/root/proc'
  mount --rbind /dev '$work/root/dev'
  mount -t tmpfs tmpfs '$work/root/tmp'
  chroot '$work/root' sh -c 'cd / && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$(basename "$deb")'
  chroot '$work/root' sh -c 'set -e
    command -v kelvane
    kelvane --version
    kelvane --frames /tmp/frames --at-frame 0 --size 320x180 2>/tmp/frames.log || { cat /tmp/frames.log; exit 1; }
    ls /tmp/frames/*.png
    for f in /usr/share/applications/kelvane.desktop /usr/share/man/man6/kelvane.6.gz \
             /usr/share/icons/hicolor/16x16/apps/kelvane.png /usr/share/icons/hicolor/256x256/apps/kelvane.png \
             /usr/share/doc/kelvane/kelvane.nfo; do test -s \$f || { echo missing \$f; exit 1; }; done'
" >"$work/deb.log" 2>&1 || { cat "$work/deb.log"; fail "the .deb does not install or run"; }
grep -E "^kelvane |^/usr" "$work/deb.log" | head -3
echo "check_packages: 3 passed, 0 failed"
