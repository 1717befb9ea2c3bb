"""Instruments: each voice turns one note event into sound.

A voice is called as voice(notes, dur, vel, p, rng) where notes is a tuple of
MIDI numbers (empty for drums), dur the gate length in seconds, vel 0..1 and
p the track's parameters after automation. It returns a mono array or a
(2, n) stereo array; the renderer pans mono voices.
"""
import numpy as np

from synth import (SR, adsr, filt, midi_hz, noise, perc, saw, seconds, sine,
                   square, sweep)

ACCENT_HZ = 4306.6  # centre of spectrum band 100 (44100 / 1024 * 100)


def _full(n, f):
    return np.full(n, float(f))


# ---------------------------------------------------------------- drums

def kick(notes, dur, vel, p, rng):
    n = int(p["length"] * SR)
    t = seconds(n)
    f = p["f_end"] + (p["f_start"] - p["f_end"]) * np.exp(-t / p["pitch_decay"])
    body = sine(f) * perc(n, 0.0004, p["decay"])
    click = filt(noise(n, rng), "lowpass", 2200.0, 0.6) * perc(n, 0.0003, 0.003)
    y = body + p["click"] * click
    drive = p["drive"]
    y = np.tanh(y * drive) / np.tanh(drive)
    if p["tone"] < 15000:
        y = filt(y, "lowpass", p["tone"], 0.7)
    return y * vel


def clap(notes, dur, vel, p, rng):
    n = int(0.6 * SR)
    t = seconds(n)
    env = np.zeros(n)
    for off in (0.0, 0.010, 0.021, 0.030):
        env += np.where(t >= off, np.exp(-np.maximum(t - off, 0) / 0.005), 0.0) * 0.7
    env += np.where(t >= 0.030, np.exp(-np.maximum(t - 0.030, 0) / p["decay"]), 0.0)
    env *= perc(n, 0.0004, 10.0)
    src = noise(n, rng) * env
    y = filt(src, "bandpass", p["centre"], 0.9) * 2.0 + filt(src, "highpass", 2500.0) * 0.2
    return filt(y, "lowpass", p["tone"], 0.6) * vel


def snare(notes, dur, vel, p, rng):
    n = int(0.5 * SR)
    t = seconds(n)
    body = sine(180.0 + 60.0 * np.exp(-t / 0.015)) * perc(n, 0.0005, 0.07)
    hiss = filt(noise(n, rng), "highpass", 1200.0, 0.6) * perc(n, 0.0005, p["decay"])
    y = body * p["body"] + hiss
    return filt(y, "lowpass", p["tone"], 0.6) * vel


def hat(notes, dur, vel, p, rng):
    n = int((p["decay"] * 6 + 0.01) * SR)
    y = filt(noise(n, rng), "highpass", p["hp"], 0.7)
    y = filt(y, "highpass", p["hp"], 0.7)
    y = filt(filt(y, "peak", 10500.0, 1.0, 3.0), "lowpass", 13000.0, 0.6)
    return y * perc(n, 0.0003, p["decay"]) * vel


def accent_hat(notes, dur, vel, p, rng):
    """Bright tick whose energy sits around the spectrum band that drives the picture."""
    n = int((p["decay"] * 6 + 0.01) * SR)
    t = seconds(n)
    band = filt(filt(noise(n, rng), "bandpass", ACCENT_HZ, p["q"]), "bandpass", ACCENT_HZ, p["q"])
    metal = np.zeros(n)
    for ratio, amp in ((1.0, 1.0), (0.7237, 0.35), (1.3541, 0.3), (1.6623, 0.2)):
        metal += amp * np.sin(2 * np.pi * ACCENT_HZ * ratio * t + rng.uniform(0, 2 * np.pi))
    air = filt(filt(noise(n, rng), "highpass", 7000.0, 0.7), "lowpass", 12000.0, 0.6)
    y = band * p["noise"] + metal * p["metal"] + air * p["air"]
    return y * perc(n, 0.0004, p["decay"]) * vel


def accent_snare(notes, dur, vel, p, rng):
    """Punchy snare with a ring at the picture's band: for the big switch moments."""
    n = int(0.6 * SR)
    t = seconds(n)
    body = sine(200.0 + 80.0 * np.exp(-t / 0.012)) * perc(n, 0.0005, 0.08)
    crack = filt(filt(noise(n, rng), "bandpass", ACCENT_HZ, 1.3), "bandpass", ACCENT_HZ, 1.3)
    ring = np.sin(2 * np.pi * ACCENT_HZ * t) * perc(n, 0.0005, p["ring"])
    wide = filt(filt(noise(n, rng), "highpass", 1800.0, 0.6), "lowpass", 11000.0, 0.6)
    y = (body * p["body"] + crack * perc(n, 0.0005, p["decay"]) * p["crack"]
         + ring * p["tone_ring"] + wide * perc(n, 0.0005, p["decay"] * 0.6) * 0.3)
    return y * vel


def crash(notes, dur, vel, p, rng):
    n = int(p["decay"] * 5 * SR)
    t = seconds(n)
    y = filt(filt(noise(n, rng), "highpass", p["hp"], 0.6), "lowpass", 12000.0, 0.6)
    for f in (3150.0, 5270.0, 6890.0, 8340.0):
        y += 0.05 * np.sin(2 * np.pi * f * t + rng.uniform(0, 6.3))
    return y * perc(n, 0.001, p["decay"], 1.0) * vel


def impact(notes, dur, vel, p, rng):
    n = int(p["decay"] * 5 * SR)
    t = seconds(n)
    boom = sine(32.0 + 48.0 * np.exp(-t / 0.08)) * perc(n, 0.001, p["decay"])
    thud = filt(noise(n, rng), "lowpass", 350.0, 0.7) * perc(n, 0.001, 0.15) * 1.5
    return np.tanh((boom + thud) * 1.5) * vel


def riser(notes, dur, vel, p, rng):
    """Noise through a rising band, swelling to the downbeat and stopping dead on it."""
    n = int(dur * SR)
    x = np.linspace(0.0, 1.0, n)
    centre = p["f_from"] * (p["f_to"] / p["f_from"]) ** x
    y = sweep(noise(n, rng), "bandpass", centre, 2.0)
    pitch = midi_hz(p["root"]) * 2.0 ** (2.0 * x ** 1.5)
    tone = sweep(saw(pitch) + saw(pitch * 1.005), "lowpass", centre * 0.6, 0.8)
    env = x ** 2.2
    env[-64:] *= np.linspace(1.0, 0.0, 64)
    return (y * 3.0 + tone * p["tone"]) * env * vel


def swell(notes, dur, vel, p, rng):
    """A reversed-cymbal breath that ends on a hit."""
    n = int(dur * SR)
    x = np.linspace(0.0, 1.0, n)
    y = filt(noise(n, rng), "lowpass", p["tone"], 0.6)
    env = (np.exp(4.0 * x) - 1.0) / (np.exp(4.0) - 1.0)
    env[-96:] *= np.linspace(1.0, 0.0, 96)
    return y * env * vel


# ---------------------------------------------------------------- tones

def bass(notes, dur, vel, p, rng):
    f = midi_hz(notes[0])
    env = adsr(int(dur * SR), p["attack"], p["decay"], p["sustain"], p["release"])
    n = len(env)
    t = seconds(n)
    osc = saw(_full(n, f)) * p["saw"] + sine(_full(n, f)) * p["sub"]
    cutoff = p["cutoff"] * (1.0 + p["env_amt"] * np.exp(-t / p["env_decay"]))
    return sweep(osc, "lowpass", cutoff, p["q"], stages=2) * env * vel


def pad(notes, dur, vel, p, rng):
    env = adsr(int(dur * SR), p["attack"], 0.5, 0.85, p["release"], curve=3.0)
    n = len(env)
    out = np.zeros((2, n))
    voices = p["voices"]
    t = seconds(n)
    wobble = 1.0 + 0.15 * np.sin(2 * np.pi * 0.23 * t + rng.uniform(0, 6.3))
    for note in notes:
        for v in range(voices):
            spread = (v / (voices - 1)) * 2.0 - 1.0
            f = midi_hz(note) * 2.0 ** (spread * p["detune"] / 1200.0)
            osc = saw(_full(n, f), rng.uniform())
            side = spread * p["width"]
            out[0] += osc * np.cos((side + 1) * np.pi / 4)
            out[1] += osc * np.sin((side + 1) * np.pi / 4)
    out /= voices * np.sqrt(len(notes))
    cutoff = p["cutoff"] * wobble
    out = np.stack([sweep(out[c], "lowpass", cutoff, 0.8, block=256, stages=2) for c in range(2)])
    return out * env * vel


def pluck(notes, dur, vel, p, rng):
    env = adsr(int(dur * SR), 0.002, p["decay"], p["sustain"], p["release"])
    n = len(env)
    t = seconds(n)
    y = np.zeros(n)
    for note in notes:
        f = midi_hz(note)
        y += saw(_full(n, f)) * 0.6 + square(_full(n, f * 1.003), rng.uniform()) * 0.4
    y /= np.sqrt(len(notes))
    cutoff = p["cutoff"] + p["env_amt"] * np.exp(-t / p["env_decay"])
    return sweep(y, "lowpass", cutoff, p["q"]) * env * vel


def lead(notes, dur, vel, p, rng):
    env = adsr(int(dur * SR), p["attack"], 0.3, 0.8, p["release"])
    n = len(env)
    t = seconds(n)
    depth = p["vibrato"] * np.clip((t - 0.22) / 0.3, 0.0, 1.0)
    f = midi_hz(notes[0]) * (1.0 + depth * np.sin(2 * np.pi * 5.2 * t))
    left = saw(f * 2 ** (p["detune"] / 1200.0), rng.uniform())
    right = saw(f * 2 ** (-p["detune"] / 1200.0), rng.uniform())
    under = square(f * 0.5, rng.uniform()) * 0.35
    cutoff = p["cutoff"] * (1.0 + p["env_amt"] * np.exp(-t / 0.25))
    out = np.stack([sweep(left + under, "lowpass", cutoff, 0.9),
                    sweep(right + under, "lowpass", cutoff, 0.9)])
    return out * env * vel * 0.6


def bell(notes, dur, vel, p, rng):
    """Additive bell: inharmonic partials, the higher ones dying first."""
    n = int(p["decay"] * 5 * SR)
    t = seconds(n)
    f = midi_hz(notes[0])
    y = np.zeros(n)
    for ratio, amp, life in ((1.0, 1.0, 1.0), (2.0, 0.5, 0.6), (2.76, 0.35, 0.4),
                             (5.4, 0.15, 0.2), (8.93, 0.06, 0.1)):
        if f * ratio < SR * 0.45:
            y += amp * np.sin(2 * np.pi * f * ratio * t) * np.exp(-t / (p["decay"] * life))
    return y * perc(n, 0.002, 100.0) * vel


VOICES = {
    "kick": kick, "clap": clap, "snare": snare, "hat": hat, "crash": crash,
    "accent_hat": accent_hat, "accent_snare": accent_snare,
    "impact": impact, "riser": riser, "swell": swell,
    "bass": bass, "pad": pad, "pluck": pluck, "lead": lead, "bell": bell,
}
