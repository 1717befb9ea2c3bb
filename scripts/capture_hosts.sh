#!/usr/bin/env bash
# A capture rendered on several machines at once: the run is split into the
# segments `kelvane --jobs N` would render on one machine, GNU parallel runs
# them over ssh on the hosts given, brings each segment's video back, and
# the program joins them with the soundtrack exactly as --jobs does.
#
#   scripts/capture_hosts.sh [-S LOGINS] [-n JOBS] [-p PROGRAM] OUT.mp4 [OPTION]...
#
#   -S LOGINS   GNU parallel's --sshlogin: hosts separated by commas, each
#               as "[JOBS/][user@]host", ":" being this machine
#               (default ":"). Without a JOBS/ prefix a host runs half as
#               many segments at once as it has cores, with two rasteriser
#               threads each, as --jobs does on one machine by default.
#   -n JOBS     split the run as --jobs JOBS would: 2 x JOBS segments
#               (default: half this machine's cores)
#   -p PROGRAM  the kelvane program, at the same path on every host
#               (default: this tree's build/dev/app/kelvane)
#   OPTION...   capture options, the same for every segment and the join:
#               --size, --fps, --antialias, --aspect, --effect, --for,
#               --start, --end, --no-audio
#
# Each host needs the program at that path with its libraries, Mesa and
# ffmpeg, and a login without a password prompt (ssh keys). A host that
# sees this machine's work folder (this machine, or a shared disk) writes
# its segments into it; another writes them into a private folder under
# its ~/.parallel/tmp, from where they are brought back and removed. The
# work folder is a private one beside OUT, removed after the join.
#
# Example: scripts/capture_hosts.sh -S 8/render1,8/render2,: -n 12 \
#            kelvane-1080p.mp4 --size 1920x1080
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
logins=:
jobs=$(( $(nproc) / 2 ))
program=$here/build/dev/app/kelvane
while getopts "S:n:p:" flag; do
  case $flag in
    S) logins=$OPTARG ;;
    n) jobs=$OPTARG ;;
    p) program=$OPTARG ;;
    *) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -ge 1 ]] || { echo "capture_hosts.sh: give the video to write (see the top of $0)" >&2; exit 2; }
out=$(realpath -m "$1")
shift
options=("$@")
(( jobs >= 1 )) || jobs=1

# The plan comes from the program itself, so these are its own segments.
mapfile -t segments < <("$program" "${options[@]}" --list-segments --jobs "$jobs")

work=$(mktemp -d "$(dirname "$out")/.$(basename "$out").hosts-XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
parts=()
for i in "${!segments[@]}"; do parts+=("$(printf 'segment%03d.mp4' "$i")"); done

# One line per segment: its file, then its bounds. A segment's command
# quotes every option it forwards, so names with spaces stay whole. A host
# that sees the work folder (this one, or one sharing the disk) writes into
# it; the others write into their own and parallel brings the file back.
quoted=$(printf ' %q' "${options[@]}")
here_folder=$(printf %q "$work")
for i in "${!segments[@]}"; do printf '%s\t%s\n' "${parts[$i]}" "${segments[$i]}"; done |
  parallel --colsep '\t' --sshlogin "$logins" --jobs 50% --halt now,fail=1 \
    --workdir ... --return {1} --cleanup \
    "part={1}; [ -d $here_folder ] && part=$here_folder/{1};" \
    "LP_NUM_THREADS=2 $(printf %q "$program")$quoted --jobs 1 --no-audio --capture \"\$part\" {=2 uq() =}"

"$program" "${options[@]}" --jobs 1 --capture "$out" --join -- "${parts[@]}"
