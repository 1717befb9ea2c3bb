"""Master stage: loudness (ITU-R BS.1770 gating), a true-peak limiter, 16-bit output."""
import numpy as np
from scipy import ndimage, signal
from scipy.io import wavfile

from synth import SR, biquad


def k_weighted(x):
    """BS.1770 pre-filter: a high shelf for the head, then a low cut."""
    b1, a1 = biquad("highshelf", 1681.97, 0.7072, 3.99985)
    b2, a2 = biquad("highpass", 38.1355, 0.5003)
    return signal.lfilter(b2, a2, signal.lfilter(b1, a1, x, axis=-1), axis=-1)


def integrated_lufs(x):
    y = k_weighted(x)
    block, hop = int(0.4 * SR), int(0.1 * SR)
    power = np.sum(y ** 2, axis=0)
    csum = np.concatenate([[0.0], np.cumsum(power)])
    starts = np.arange(0, y.shape[1] - block + 1, hop)
    z = (csum[starts + block] - csum[starts]) / block
    loud = -0.691 + 10.0 * np.log10(np.maximum(z, 1e-20))
    z = z[loud > -70.0]
    rel = -0.691 + 10.0 * np.log10(np.mean(z)) - 10.0
    z = z[-0.691 + 10.0 * np.log10(z) > rel]
    return -0.691 + 10.0 * np.log10(np.mean(z))


def true_peak(x):
    """Peak of the 4x oversampled signal, linear."""
    return float(np.max(np.abs(signal.resample_poly(x, 4, 1, axis=-1))))


def limit(x, ceiling_db, window=0.008):
    """Look-ahead limiter whose gain never lets a 4x oversampled peak pass the ceiling.

    The gain is a moving average of a windowed minimum, so every sample's gain
    stays at or below what that sample needs while the curve stays smooth.
    """
    ceiling = 10.0 ** (ceiling_db / 20.0)
    over = np.abs(signal.resample_poly(x, 4, 1, axis=-1)).max(axis=0)
    peak = over[: 4 * x.shape[1]].reshape(-1, 4).max(axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(peak, 1e-9))
    w = int(window * SR)
    held = ndimage.minimum_filter1d(need, size=2 * w + 1, mode="nearest")
    gain = ndimage.uniform_filter1d(held, size=w + 1, mode="nearest")
    return x * gain


def master(mix, lufs, true_peak_db, gains_db=None):
    """Level to the loudness target, then limit; the limiter's loss is made up
    three times. gains_db, when given, are the four levelling gains to use
    instead of measuring them."""
    def level(x, k):
        gain = gains_db[k] if gains_db else lufs - integrated_lufs(x)
        return x * 10.0 ** (gain / 20.0)

    y = level(mix, 0)
    for k in range(1, 4):
        y = level(limit(y, true_peak_db), k)
    return limit(y, true_peak_db)


def write_wav(path, x, rng):
    """16-bit PCM with triangular dither."""
    dither = (rng.uniform(-0.5, 0.5, x.shape) + rng.uniform(-0.5, 0.5, x.shape))
    pcm = np.clip(np.round(x * 32767.0 + dither), -32768, 32767).astype(np.int16)
    wavfile.write(path, SR, pcm.T.copy())
