"""Sound generators and processors: everything renders into numpy arrays at SR.

Oscillators are band-limited (PolyBLEP) so high notes do not fold back;
every envelope starts and ends at zero so no note clicks.
"""
import numpy as np
from scipy import signal

SR = 44100


def midi_hz(note):
    return 440.0 * 2.0 ** ((np.asarray(note, dtype=np.float64) - 69.0) / 12.0)


def seconds(n):
    return np.arange(n) / SR


# ---------------------------------------------------------------- oscillators

def _phase(freq, phase0=0.0):
    """Phase in [0, 1) and its per-sample increment for a frequency array."""
    dt = np.asarray(freq, dtype=np.float64) / SR
    phase = (phase0 + np.cumsum(dt) - dt) % 1.0
    return phase, dt


def _blep(t, dt):
    """PolyBLEP residual: removes the step's aliasing around each wrap."""
    out = np.zeros_like(t)
    m = t < dt
    x = t[m] / dt[m]
    out[m] = x + x - x * x - 1.0
    m = t > 1.0 - dt
    x = (t[m] - 1.0) / dt[m]
    out[m] = x * x + x + x + 1.0
    return out


def saw(freq, phase0=0.0):
    t, dt = _phase(freq, phase0)
    return 2.0 * t - 1.0 - _blep(t, dt)


def square(freq, phase0=0.0, width=0.5):
    t, dt = _phase(freq, phase0)
    y = np.where(t < width, 1.0, -1.0)
    return y + _blep(t, dt) - _blep((t + 1.0 - width) % 1.0, dt)


def sine(freq, phase0=0.0):
    t, _ = _phase(freq, phase0)
    return np.sin(2.0 * np.pi * t)


def noise(n, rng):
    return rng.uniform(-1.0, 1.0, n)


# ------------------------------------------------------------------ envelopes

def adsr(n_on, attack, decay, sustain, release, curve=4.0):
    """Gate of n_on samples, then release; returns n_on + release samples.

    Attack is a raised-cosine ramp (no corner to click on); decay and release
    are exponential-like curves that land exactly on their targets.
    """
    a = max(int(attack * SR), 16)
    d = max(int(decay * SR), 1)
    r = max(int(release * SR), 64)
    env = np.full(n_on, float(sustain))
    na = min(a, n_on)
    env[:na] = 0.5 - 0.5 * np.cos(np.pi * np.arange(na) / a)
    if n_on > a:
        nd = min(d, n_on - a)
        x = np.arange(nd) / d
        shape = (np.exp(-curve * x) - np.exp(-curve)) / (1.0 - np.exp(-curve))
        env[a:a + nd] = sustain + (1.0 - sustain) * shape
    level = env[-1] if n_on else 0.0
    x = np.arange(1, r + 1) / r
    shape = (np.exp(-curve * x) - np.exp(-curve)) / (1.0 - np.exp(-curve))
    return np.concatenate([env, level * shape])


def perc(n, attack, decay, curve=1.0):
    """One-shot: short raised-cosine attack, exponential decay, faded to 0."""
    a = max(int(attack * SR), 8)
    t = np.arange(n) / SR
    env = np.exp(-np.maximum(t - a / SR, 0.0) / max(decay, 1e-4)) ** curve
    env[:a] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(min(a, n)) / a)
    tail = min(n, 256)
    env[n - tail:] *= np.linspace(1.0, 0.0, tail)
    return env


# -------------------------------------------------------------------- filters

def biquad(kind, f0, q=0.707, gain_db=0.0):
    """RBJ cookbook biquad as (b, a)."""
    f0 = min(f0, SR * 0.49)
    w = 2.0 * np.pi * f0 / SR
    cw, sw = np.cos(w), np.sin(w)
    alpha = sw / (2.0 * q)
    A = 10.0 ** (gain_db / 40.0)
    if kind == "lowpass":
        b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "highpass":
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "bandpass":
        b = [alpha, 0.0, -alpha]
        a = [1 + alpha, -2 * cw, 1 - alpha]
    elif kind == "peak":
        b = [1 + alpha * A, -2 * cw, 1 - alpha * A]
        a = [1 + alpha / A, -2 * cw, 1 - alpha / A]
    elif kind == "lowshelf":
        s = 2 * np.sqrt(A) * alpha
        b = [A * ((A + 1) - (A - 1) * cw + s), 2 * A * ((A - 1) - (A + 1) * cw),
             A * ((A + 1) - (A - 1) * cw - s)]
        a = [(A + 1) + (A - 1) * cw + s, -2 * ((A - 1) + (A + 1) * cw),
             (A + 1) + (A - 1) * cw - s]
    elif kind == "highshelf":
        s = 2 * np.sqrt(A) * alpha
        b = [A * ((A + 1) + (A - 1) * cw + s), -2 * A * ((A - 1) + (A + 1) * cw),
             A * ((A + 1) + (A - 1) * cw - s)]
        a = [(A + 1) - (A - 1) * cw + s, 2 * ((A - 1) - (A + 1) * cw),
             (A + 1) - (A - 1) * cw - s]
    else:
        raise ValueError(kind)
    b, a = np.array(b), np.array(a)
    return b / a[0], a / a[0]


def filt(x, kind, f0, q=0.707, gain_db=0.0, axis=-1):
    b, a = biquad(kind, f0, q, gain_db)
    return signal.lfilter(b, a, x, axis=axis)


def sweep(x, kind, cutoff, q=0.707, block=32, stages=1):
    """Biquad whose cutoff follows a per-sample curve, updated every block.

    State is carried across blocks, so a smooth curve gives a smooth sweep.
    """
    cutoff = np.broadcast_to(cutoff, x.shape)
    y = x.astype(np.float64)
    for _ in range(stages):
        out = np.empty_like(y)
        zi = np.zeros(2)
        for i in range(0, len(y), block):
            b, a = biquad(kind, float(cutoff[min(i + block // 2, len(y) - 1)]), q)
            out[i:i + block], zi = signal.lfilter(b, a, y[i:i + block], zi=zi)
        y = out
    return y


# ------------------------------------------------------------------- stereo

def pan(mono, position):
    """Constant-power pan, position -1 (left) .. +1 (right) -> (2, n)."""
    ang = (np.asarray(position) + 1.0) * np.pi / 4.0
    return np.stack([mono * np.cos(ang), mono * np.sin(ang)])


def mix_into(bus, sound, start):
    """Adds a (2, n) sound at sample index start, clipped to the bus length."""
    if start >= bus.shape[1]:
        return
    s0 = max(start, 0)
    cut = s0 - start
    n = min(sound.shape[1] - cut, bus.shape[1] - s0)
    if n > 0:
        bus[:, s0:s0 + n] += sound[:, cut:cut + n]


# ------------------------------------------------------------------- effects

def reverb_ir(seconds_long, rt60, rng, predelay=0.02, damping=6000.0, width=1.0):
    """Stereo impulse response: decorrelated noise whose highs die sooner."""
    n = int(seconds_long * SR)
    t = np.arange(n) / SR
    ir = np.zeros((2, n))
    bands = [(None, 400.0, 1.15), (400.0, 2500.0, 1.0), (2500.0, None, 0.6)]
    for ch in range(2):
        raw = rng.standard_normal(n)
        for lo, hi, k in bands:
            part = raw
            if lo:
                part = filt(part, "highpass", lo, 0.5)
            if hi:
                part = filt(part, "lowpass", hi, 0.5)
            ir[ch] += part * 10.0 ** (-3.0 * t / (rt60 * k))
        ir[ch] = filt(ir[ch], "lowpass", damping, 0.5)
    fade_in = np.minimum(t / 0.012, 1.0)
    ir *= fade_in
    mid = ir.mean(axis=0)
    ir = mid + width * (ir - mid)
    ir = np.concatenate([np.zeros((2, int(predelay * SR))), ir], axis=1)
    return ir / np.sqrt(np.sum(ir ** 2) / 2.0)


def reverb(x, ir):
    """x (2, n) -> wet (2, n): each input channel feeds its own response."""
    n = x.shape[1]
    return np.stack([signal.oaconvolve(x[c], ir[c])[:n] for c in range(2)])


def pingpong(x, delay_s, feedback, taps=10, damping=5000.0):
    """Stereo ping-pong echo of x (2, n): echoes alternate sides, dulling as they go."""
    n = x.shape[1]
    d = int(round(delay_s * SR))
    mono = x.mean(axis=0)
    out = np.zeros((2, n))
    echo = mono
    for k in range(1, taps + 1):
        echo = filt(echo, "lowpass", damping, 0.6) * feedback
        if k * d >= n:
            break
        out[k % 2, k * d:] += echo[:n - k * d]
    return out


def duck_curve(n, hits, depth, release, attack=0.004):
    """Side-chain gain: dips by depth at each hit time (s), recovers over release."""
    g = np.ones(n)
    length = int((release * 5 + attack) * SR)
    t = np.arange(length) / SR
    shape = np.where(t < attack, 0.5 - 0.5 * np.cos(np.pi * t / attack),
                     np.exp(-(t - attack) / release))
    for h in hits:
        s = int(round(h * SR))
        if s >= n:
            continue
        m = min(length, n - s)
        g[s:s + m] = np.minimum(g[s:s + m], 1.0 - depth * shape[:m])
    return g
