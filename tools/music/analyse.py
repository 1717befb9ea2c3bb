#!/usr/bin/python3
"""Checks an encoded soundtrack and measures what the picture will see of it.

usage: analyse.py SOUNDTRACK.mp3 [SPECTROGRAM.png]

1. Walks every MPEG frame header: MPEG-1 Layer III, 44.1 kHz, joint stereo,
   every frame 256..320 kbit/s; counts frames and gives the length.
2. Loudness and true peak with ffmpeg's ebur128, levels with astats and sox.
3. Decodes to PCM and, per 1/60 s, takes band 100 of a 1024-point FFT of the
   latest samples of the mono mix (2|X|/N: a full-scale sine on the band reads
   1.0), as the player's spectrum does; prints its mean in each of the
   picture's switch windows against the mean over the intro's last ten seconds.
4. Draws a spectrogram with the windows marked.
Exits 1 when a format or level check fails.
"""
import re
import subprocess
import sys

import numpy as np

SR = 44100
MUSIC_OFFSET = 2.68           # the music leads the picture's timeline by this much
BAND = 100
FFT_SIZE = 1024
REFERENCE = (21.0, 31.0)      # timeline seconds: the build before the strip starts
# The picture's switch moments in timeline seconds, as its timeline has them.
SWITCHES = [(49, 51, "wireframe"), (57, 60, "RGB split"), (62, 64, "wireframe"),
            (69, 72, "RGB split"), (88, 91, "both"), (102, 104, "wireframe"),
            (112, 116, "RGB split")]

BITRATES = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0]
MODES = ["stereo", "joint stereo", "dual channel", "mono"]


def scan_frames(data):
    """Every frame header from the first sync on: (offset, bitrate, mode, is_tag)."""
    pos = 0
    if data[:3] == b"ID3":
        size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
        pos = 10 + size
    frames = []
    problems = []
    while pos + 4 <= len(data):
        h = int.from_bytes(data[pos:pos + 4], "big")
        if (h >> 21) & 0x7FF != 0x7FF:
            if data[pos:pos + 3] == b"TAG" and len(data) - pos == 128:
                break
            problems.append(f"lost sync at byte {pos}")
            break
        version, layer = (h >> 19) & 3, (h >> 17) & 3
        rate_index, sr_index = (h >> 12) & 15, (h >> 10) & 3
        padding, mode = (h >> 9) & 1, (h >> 6) & 3
        if version != 3 or layer != 1 or sr_index != 0:
            problems.append(f"frame {len(frames)}: not MPEG-1 Layer III at 44.1 kHz")
            break
        kbps = BITRATES[rate_index]
        if kbps == 0:
            problems.append(f"frame {len(frames)}: free or bad bitrate")
            break
        size = 144000 * kbps // SR + padding
        side = 17 if mode == 3 else 32
        body = data[pos + 4 + side: pos + 4 + side + 8]
        is_tag = len(frames) == 0 and body[:4] in (b"Xing", b"Info")
        frames.append((pos, kbps, MODES[mode], is_tag))
        pos += size
    return frames, problems


def decode(path):
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "f32le", "-ac", "2",
                          "-ar", str(SR), "-"], check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype="<f4").reshape(-1, 2).T.astype(np.float64)


def ebur128(path):
    err = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-filter_complex",
                          "ebur128=peak=true", "-f", "null", "-"],
                         capture_output=True, text=True).stderr
    summary = err[err.rfind("Summary:"):]
    lufs = float(re.search(r"I:\s+(-?[\d.]+) LUFS", summary).group(1))
    lra = float(re.search(r"LRA:\s+(-?[\d.]+) LU", summary).group(1))
    peak = float(re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary).group(1))
    return lufs, lra, peak


def astats(path):
    err = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af",
                          "astats=measure_perchannel=none", "-f", "null", "-"],
                         capture_output=True, text=True).stderr
    keys = ("Peak level dB", "RMS level dB", "Crest factor", "Flat factor", "Peak count")
    found = {}
    for key in keys:
        m = re.findall(rf"{key}: (\S+)", err)
        if m:
            found[key] = m[-1]
    return found


def sox_stats(path):
    """sox's view of the decoded PCM: clipping shows as flat factor and peak count."""
    wav = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-f", "wav", "-"],
                         check=True, capture_output=True).stdout
    err = subprocess.run(["sox", "-t", "wav", "-", "-n", "stats"], input=wav,
                         capture_output=True).stderr.decode()
    found = {}
    for key in ("DC offset", "Pk lev dB", "RMS lev dB", "Flat factor", "Pk count"):
        m = re.search(rf"^{key}\s+(\S+)", err, re.M)
        if m:
            found[key] = m.group(1)
    return found


def band_track(mono, window=None, band=BAND, fps=60):
    """Band magnitude once per picture frame, over the samples just played.

    Without a window this is 2|X|/N; with one, 2|X|/sum(window), so a sine
    centred on the band reads 1.0 either way.
    """
    times = np.arange(0.0, len(mono) / SR, 1.0 / fps)
    ends = (times * SR).astype(int)
    w = np.ones(FFT_SIZE) if window is None else window
    k = w * np.exp(-2j * np.pi * band * np.arange(FFT_SIZE) / FFT_SIZE)
    padded = np.concatenate([np.zeros(FFT_SIZE), mono])
    idx = ends[:, None] + np.arange(FFT_SIZE)[None, :]
    values = 2.0 * np.abs(padded[idx] @ k) / np.sum(w)
    return times, values


def window_mean(times, values, tl_from, tl_to):
    m = (times >= tl_from + MUSIC_OFFSET) & (times < tl_to + MUSIC_OFFSET)
    return float(np.mean(values[m])), float(np.percentile(values[m], 90))


def spectrogram(stereo, times, values, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    from scipy import signal

    mono = stereo.mean(axis=0)
    f, t, s = signal.spectrogram(mono, SR, nperseg=2048, noverlap=1024, window="hann")
    fig, (a1, a2) = plt.subplots(2, 1, figsize=(22, 9), sharex=True,
                                 gridspec_kw=dict(height_ratios=[3, 1]))
    tl = t - MUSIC_OFFSET
    a1.pcolormesh(tl, f / 1000.0, 10 * np.log10(s + 1e-14), shading="auto",
                  cmap="magma", vmin=-130, vmax=-40)
    a1.set_ylabel("kHz")
    a1.set_ylim(0, 20)
    a1.axhline(BAND * SR / FFT_SIZE / 1000.0, color="cyan", lw=0.6, ls=":")
    a2.plot(times - MUSIC_OFFSET, values, lw=0.5, color="black")
    a2.set_ylabel(f"band {BAND}")
    a2.set_xlabel("timeline seconds (music time - 2.68 s)")
    for ax in (a1, a2):
        for start, end, _ in SWITCHES:
            ax.axvspan(start, end, color="cyan", alpha=0.15)
        ax.axvspan(*REFERENCE, color="lime", alpha=0.08)
        for mark in (0, 31, 116, 151):
            ax.axvline(mark, color="white" if ax is a1 else "red", lw=0.8)
    a1.set_title("soundtrack: spectrogram (switch windows cyan, reference green)")
    fig.tight_layout()
    fig.savefig(out, dpi=80)


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    path = argv[1]
    failures = []
    frames, problems = scan_frames(open(path, "rb").read())
    failures += problems
    audio = [f for f in frames if not f[3]]
    rates = sorted({f[1] for f in frames})
    modes = sorted({f[2] for f in frames})
    print(f"frames: {len(audio)} audio (+{len(frames) - len(audio)} info tag), "
          f"bitrates {rates} kbit/s, modes {modes}")
    if any(r < 256 or r > 320 for r in rates):
        failures.append(f"bitrates outside 256..320: {rates}")
    if modes != ["joint stereo"]:
        failures.append(f"channel modes {modes}")
    probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries",
                            "stream=codec_name,sample_rate,channels:format=duration",
                            "-of", "default=nw=1", path], capture_output=True, text=True).stdout
    print("ffprobe: " + ", ".join(probe.split()))
    duration = float(re.search(r"duration=([\d.]+)", probe).group(1))
    if abs(duration - 158.3) > 0.5:
        failures.append(f"duration {duration} s")

    lufs, lra, peak = ebur128(path)
    print(f"ebur128: integrated {lufs:.1f} LUFS, range {lra:.1f} LU, true peak {peak:.2f} dBFS")
    if abs(lufs + 14.0) > 2.0:
        failures.append(f"loudness {lufs} LUFS")
    if peak >= -0.5:
        failures.append(f"true peak {peak} dBFS")
    print("astats: " + ", ".join(f"{k} {v}" for k, v in astats(path).items()))
    sox = sox_stats(path)
    print("sox stats: " + ", ".join(f"{k} {v}" for k, v in sox.items()))
    if float(sox.get("Flat factor", "0")) > 0.0:
        failures.append("flat-topped (clipped) samples")

    stereo = decode(path)
    print(f"decoded: {stereo.shape[1]} samples = {stereo.shape[1] / SR:.3f} s, "
          f"sample peak {np.max(np.abs(stereo)):.4f}")
    mono = stereo.mean(axis=0)
    times, values = band_track(mono)
    _, hann = band_track(mono, np.hanning(FFT_SIZE + 2)[1:-1])
    ref, _ = window_mean(times, values, *REFERENCE)
    ref_h, _ = window_mean(times, hann, *REFERENCE)
    print(f"band {BAND} (~{BAND * SR / FFT_SIZE:.0f} Hz), 2|X|/N per 1/60 s "
          f"(and, for comparison, through a Hann window):")
    print(f"  reference timeline {REFERENCE[0]:g}-{REFERENCE[1]:g} s: mean {ref:.5f}"
          f"  (Hann {ref_h:.5f})")
    for start, end, kind in SWITCHES:
        mean, p90 = window_mean(times, values, start, end)
        mean_h, _ = window_mean(times, hann, start, end)
        print(f"  {start:>3}-{end:<3} s {kind:<9}: mean {mean:.5f}  90th pct {p90:.5f}"
              f"  ratio {mean / ref:5.1f}  (Hann ratio {mean_h / ref_h:5.1f})")
    rest = np.ones_like(times, dtype=bool)
    for start, end, _ in SWITCHES:
        rest &= ~((times >= start + MUSIC_OFFSET) & (times < end + MUSIC_OFFSET + 1.0))
    strip = rest & (times >= 31 + MUSIC_OFFSET) & (times < 116 + MUSIC_OFFSET)
    print(f"  rest of the strip (31-116 s outside windows): mean {np.mean(values[strip]):.5f}"
          f"  ratio {np.mean(values[strip]) / ref:.1f}")
    if len(argv) == 3:
        spectrogram(stereo, times, values, argv[2])
        print(f"spectrogram: {argv[2]}")
    for f in failures:
        print("FAIL: " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
