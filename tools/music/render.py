#!/usr/bin/python3
"""Renders the score to a mastered 44.1 kHz stereo 16-bit WAV.

usage: render.py OUT.wav
The same score gives the same file: every random source is seeded.
"""
import sys

import numpy as np

import master
import score
from sequencer import sequence
from synth import (SR, duck_curve, filt, mix_into, pan, pingpong, reverb,
                   reverb_ir)
from voices import VOICES


def render_track(name, events, n, rng):
    setup = score.TRACKS[name]
    voice = VOICES[setup["voice"]]
    level = 10.0 ** (setup.get("gain", 0.0) / 20.0)
    buf = np.zeros((2, n))
    for ev in events:
        params = {**setup["p"], **ev.params}
        sound = voice(ev.notes, ev.dur, ev.vel, params, rng)
        if sound.ndim == 1:
            sound = pan(sound, setup.get("pan", 0.0))
        mix_into(buf, sound * level, int(round(ev.time * SR)))
    return buf


def render_mix(n):
    events = sequence(score)
    by_track = {name: [] for name in score.TRACKS}
    for ev in events:
        by_track[ev.track].append(ev)
    kicks = [ev.time for ev in by_track["kick"]]

    buses = {"main": np.zeros((2, n)), "accent": np.zeros((2, n))}
    room = {"main": np.zeros((2, n)), "accent": np.zeros((2, n))}
    echo = np.zeros((2, n))
    for index, (name, setup) in enumerate(score.TRACKS.items()):
        rng = np.random.default_rng([score.SEED, index])
        buf = render_track(name, by_track[name], n, rng)
        if setup.get("duck"):
            buf *= duck_curve(n, kicks, setup["duck"], 0.11)
        bus = setup.get("bus", "main")
        buses[bus] += buf
        room[bus] += buf * setup.get("reverb", 0.0)
        if setup.get("delay"):
            echo += buf * setup["delay"]
        print(f"  {name}: {len(by_track[name])} events", file=sys.stderr)

    d = score.DELAY
    echoes = pingpong(echo, d["time"], d["feedback"], damping=d["damping"])
    r = score.REVERB
    ir = reverb_ir(r["length"], r["rt60"], np.random.default_rng([score.SEED, 999]),
                   predelay=r["predelay"], damping=r["damping"])
    main = buses["main"] + echoes + reverb(room["main"] + echoes * 0.35, ir)
    dip = score.RESTRAINT
    main = filt(main, "peak", dip["freq"], dip["q"], dip["gain_db"])
    accent = buses["accent"] + reverb(room["accent"], ir)
    mix = main + accent
    return filt(mix, "highpass", 28.0, 0.6)


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    n = score.LENGTH_SAMPLES
    mix = render_mix(n)
    fade = int(0.05 * SR)
    mix[:, -fade:] *= np.linspace(1.0, 0.0, fade)
    m = score.MASTER
    out = master.master(mix, m["lufs"], m["true_peak_db"], m.get("gains_db"))
    print(f"  loudness {master.integrated_lufs(out):.2f} LUFS, "
          f"true peak {20 * np.log10(master.true_peak(out)):.2f} dBTP", file=sys.stderr)
    master.write_wav(argv[1], out, np.random.default_rng([score.SEED, 1000]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
