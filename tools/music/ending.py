#!/usr/bin/python3
"""Measures how the soundtrack ends against the picture's ending.

usage: ending.py SOUNDTRACK.mp3
       ending.py --capture VIDEO.mp4

With a soundtrack, the picture's moments come from the score: the dive lands
at ZOOM_LANDS and the picture ends at PICTURE_ENDS (timeline seconds), and
MUSIC_OFFSET turns them into music time. With a capture of the ending
(`kelvane --capture VIDEO.mp4 --start 146`), both come from the video
itself: the landing is the first frame that is flat after frames with
detail, the end is the video's last frame, and the sound is the music the
capture muxed in, so the offset is the program's own.

Prints the onsets of the last seconds (energy envelope), the last accent
against the landing, RMS levels up to the end and, of a whole soundtrack, the
integrated loudness.
Exits 1 when the last accent is more than 0.1 s from the landing, the last
0.5 s is not below -40 dBFS RMS or the loudness is not about -14 LUFS.
"""
import subprocess
import sys

import numpy as np

import analyse
import score

SR = analyse.SR
HOP = 0.005                  # envelope step, seconds
WINDOW = 0.020               # envelope window, seconds
ONSET_RISE_DB = 6.0          # rise over the previous 100 ms that makes an accent
ONSET_FLOOR_DB = -35.0       # quieter onsets are not accents
TOLERANCE = 0.1              # last accent vs the landing, seconds
LAST = 0.5                   # the stretch before the end that must be quiet
QUIET_DB = -40.0
FLAT_LUMA_STD = 1.0          # a frame with less spread than this is flat
THUMB = (160, 90)


def envelope_db(stereo):
    """RMS of both channels in WINDOW-long slices every HOP, in dBFS."""
    power = np.mean(stereo ** 2, axis=0)
    hop, win = int(HOP * SR), int(WINDOW * SR)
    csum = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, len(power) - win, hop)
    mean = (csum[starts + win] - csum[starts]) / win
    return starts / SR, 10.0 * np.log10(np.maximum(mean, 1e-12))


def onsets(times, level, t_from, t_to):
    """(time, level, rise): where the envelope first jumps ONSET_RISE_DB above
    its mean over the previous 100 ms, one per jump."""
    back = int(0.1 / HOP)
    found = []
    k = back
    while k < len(times):
        t = times[k]
        if t_from <= t <= t_to:
            before = 10.0 * np.log10(np.mean(10.0 ** (level[k - back:k] / 10.0)))
            rise = level[k] - before
            if rise >= ONSET_RISE_DB and level[k] >= ONSET_FLOOR_DB:
                found.append((t, level[k], rise))
                k += back
                continue
        k += 1
    return found


def rms_db(stereo, t_from, t_to):
    a, b = int(round(t_from * SR)), int(round(t_to * SR))
    part = stereo[:, max(a, 0):b]
    return 10.0 * np.log10(max(float(np.mean(part ** 2)), 1e-12))


def capture_frames(path):
    """Luma spread of every video frame (at thumbnail size) and the frame rate."""
    probe = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                            "stream=r_frame_rate", "-of", "default=nw=1:nk=1", path],
                           check=True, capture_output=True, text=True).stdout.strip()
    num, den = probe.split("/")
    fps = float(num) / float(den)
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vf",
                          f"scale={THUMB[0]}:{THUMB[1]}:flags=area", "-pix_fmt", "gray",
                          "-f", "rawvideo", "-"], check=True, capture_output=True).stdout
    frames = np.frombuffer(raw, np.uint8).reshape(-1, THUMB[1] * THUMB[0]).astype(np.float64)
    return frames.std(axis=1), fps


def landing_in_capture(spread, fps):
    """Time of the first flat frame that follows a frame with detail."""
    for k in range(1, len(spread)):
        if spread[k] < FLAT_LUMA_STD and spread[k - 1] >= FLAT_LUMA_STD:
            return k / fps
    raise SystemExit("no frame of the capture turns flat")


def main(argv):
    if len(argv) == 2 and not argv[1].startswith("-"):
        stereo = analyse.decode(argv[1])
        lands = score.ZOOM_LANDS + score.MUSIC_OFFSET
        ends = score.PICTURE_ENDS + score.MUSIC_OFFSET
        shift = score.MUSIC_OFFSET
        whole = True
        print(f"{argv[1]}: the dive lands at timeline {score.ZOOM_LANDS:.3f} s, the picture"
              f" ends at {score.PICTURE_ENDS:.3f} s; music time = timeline + {shift:.4f} s")
    elif len(argv) == 3 and argv[1] == "--capture":
        stereo = analyse.decode(argv[2])
        spread, fps = capture_frames(argv[2])
        lands = landing_in_capture(spread, fps)
        ends = len(spread) / fps
        shift = 0.0
        whole = False
        print(f"{argv[2]}: {len(spread)} frames at {fps:g} fps; the first flat frame starts"
              f" at {lands:.3f} s of the video, the picture ends at {ends:.3f} s")
    else:
        print(__doc__, file=sys.stderr)
        return 2
    failures = []
    times, level = envelope_db(stereo)
    found = onsets(times, level, lands - 3.0, ends)
    print("onsets in the last seconds (time to the landing, level, rise over the last 100 ms):")
    for t, db, rise in found:
        print(f"  {t - shift:8.3f} s ({t - lands:+.3f} s)  {db:6.1f} dBFS  +{rise:4.1f} dB")
    if not found:
        failures.append("no accent near the landing")
    else:
        last = found[-1][0]
        print(f"last accent: {last - lands:+.3f} s from the landing")
        if abs(last - lands) > TOLERANCE:
            failures.append(f"the last accent lies {last - lands:+.3f} s from the landing")
    print("RMS before the end of the picture:")
    for k in range(10, 0, -1):
        a, b = ends - k * 0.1, ends - (k - 1) * 0.1
        print(f"  {a - shift:8.2f} - {b - shift:6.2f} s: {rms_db(stereo, a, b):6.1f} dBFS")
    quiet = rms_db(stereo, ends - LAST, ends)
    print(f"last {LAST:g} s before the end: {quiet:.1f} dBFS RMS;"
          f" after the end: {rms_db(stereo, ends, stereo.shape[1] / SR):.1f} dBFS RMS")
    if quiet >= QUIET_DB:
        failures.append(f"the last {LAST:g} s is at {quiet:.1f} dBFS")
    if whole:
        lufs, lra, peak = analyse.ebur128(argv[1])
        print(f"ebur128: integrated {lufs:.1f} LUFS, range {lra:.1f} LU, true peak {peak:.2f} dBFS")
        if abs(lufs - score.MASTER["lufs"]) > 0.5:
            failures.append(f"loudness {lufs} LUFS")
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
