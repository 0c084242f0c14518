"""Loudness as broadcast meters measure it: K-weighted, gated, in LUFS (ITU-R BS.1770-4)."""

import numpy as np
from scipy import signal

# The recommendation's own pre-filter (a high shelf for the head) and RLB high-pass, at 48 kHz.
_SHELF = ([1.53512485958697, -2.69169618940638, 1.19839281085285], [1.0, -1.69065929318241, 0.73248077421585])
_HIGHPASS = ([1.0, -2.0, 1.0], [1.0, -1.99004745483398, 0.99007225036621])
RATE = 48000
BLOCK = 0.4
STEP = 0.1
ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0


def _channels(x):
    x = np.atleast_2d(np.asarray(x, dtype=float))
    return x if x.shape[0] <= 8 else x.T


def _block_powers(x):
    """Mean square of the K-weighted signal, summed over channels, per 400 ms block, 75 % overlap.
    A clip shorter than one block counts as one block padded with silence."""
    weighted = signal.lfilter(*_HIGHPASS, signal.lfilter(*_SHELF, _channels(x), axis=-1), axis=-1)
    size, hop = int(BLOCK * RATE), int(STEP * RATE)
    if weighted.shape[-1] < size:
        weighted = np.pad(weighted, ((0, 0), (0, size - weighted.shape[-1])))
    squares = np.cumsum(np.pad(weighted**2, ((0, 0), (1, 0))), axis=-1)
    starts = np.arange(0, weighted.shape[-1] - size + 1, hop)
    return np.sum((squares[:, starts + size] - squares[:, starts]) / size, axis=0)


def _lufs(power):
    return -0.691 + 10.0 * np.log10(np.maximum(power, 1e-20))


def integrated(x):
    """Integrated loudness in LUFS; -inf for silence."""
    powers = _block_powers(x)
    loud = powers[_lufs(powers) > ABSOLUTE_GATE]
    if loud.size == 0:
        return float("-inf")
    gate = _lufs(np.mean(loud)) + RELATIVE_GATE
    kept = loud[_lufs(loud) > gate]
    return float(_lufs(np.mean(kept)))


def max_momentary(x):
    """The loudest 400 ms of the clip in LUFS: the fair figure for effects that are mostly attack."""
    return float(_lufs(np.max(_block_powers(x))))
