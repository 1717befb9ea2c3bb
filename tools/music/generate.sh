#!/bin/sh
# Regenerates data/soundtrack.mp3 from the score, then checks and measures it.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work="$root/build/music"
mkdir -p "$work"
/usr/bin/python3 "$here/render.py" "$work/soundtrack.wav"
# Constant 320 kbit/s joint stereo: the tag frame then has the same rate as the
# audio frames, and players get the exact length and gapless start from it.
lame --silent -m j -q 0 -b 320 --noreplaygain "$work/soundtrack.wav" "$root/data/soundtrack.mp3"
/usr/bin/python3 "$here/analyse.py" "$root/data/soundtrack.mp3" "$root/build/soundtrack_spectrogram.png"
