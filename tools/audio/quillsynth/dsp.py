"""Building blocks of the synthesiser: oscillators, envelopes, filters, space and dynamics.

Everything renders at RATE, four times the output rate, and is brought down to OUT_RATE by a
band-limiting polyphase filter at the end: together with the band-limited (polyBLEP) edges of
the saw and pulse oscillators this keeps aliased partials far below hearing, even after the
saturation stages, which would otherwise fold harmonics back as hiss.
"""

import numpy as np
from scipy import signal

OUT_RATE = 48000
OVERSAMPLE = 4
RATE = OUT_RATE * OVERSAMPLE


def samples(duration):
    return max(0, int(round(duration * RATE)))


def time_axis(n):
    return np.arange(n) / RATE


def midi_hz(note):
    return 440.0 * 2.0 ** ((np.asarray(note, dtype=float) - 69.0) / 12.0)


def _per_sample(value, n):
    return np.broadcast_to(np.asarray(value, dtype=float), (n,)).astype(float)


def _phase(freq, n, start):
    step = _per_sample(freq, n) / RATE
    phase = (start + np.cumsum(step) - step) % 1.0
    return phase, np.clip(step, 1e-9, 0.5)


def _blep(phase, step):
    """PolyBLEP residual: smooths each wrap of the phase over one sample on either side."""
    out = np.zeros_like(phase)
    rise = phase < step
    x = phase[rise] / step[rise]
    out[rise] = x + x - x * x - 1.0
    fall = phase > 1.0 - step
    x = (phase[fall] - 1.0) / step[fall]
    out[fall] = x * x + x + x + 1.0
    return out


def sine(freq, n, start=0.0):
    phase, _ = _phase(freq, n, start)
    return np.sin(2.0 * np.pi * phase)


def saw(freq, n, start=0.0):
    phase, step = _phase(freq, n, start)
    return 2.0 * phase - 1.0 - _blep(phase, step)


def pulse(freq, n, width=0.5, start=0.0):
    phase, step = _phase(freq, n, start)
    naive = np.where(phase < width, 1.0, -1.0)
    return naive + _blep(phase, step) - _blep((phase - width) % 1.0, step)


def triangle(freq, n, start=0.0):
    # Only its slope breaks, so its partials fall at 12 dB per octave: oversampling suffices.
    phase, _ = _phase(freq, n, start + 0.25)
    return 1.0 - 4.0 * np.abs(phase - 0.5)


def fm(freq, n, ratio, index, start=0.0):
    """Two-operator FM: a sine carrier whose phase a sine modulator at freq × ratio pushes by index."""
    index = _per_sample(index, n)
    modulator = sine(_per_sample(freq, n) * ratio, n)
    phase, _ = _phase(freq, n, start)
    return np.sin(2.0 * np.pi * phase + index * modulator)


def supersaw(freq, n, rng, voices=7, detune_cents=18.0):
    spread = np.linspace(-1.0, 1.0, voices) * detune_cents
    out = np.zeros(n)
    for cents in spread:
        out += saw(_per_sample(freq, n) * 2.0 ** (cents / 1200.0), n, rng.random())
    return out / np.sqrt(voices)


def noise(rng, n):
    return rng.uniform(-1.0, 1.0, n)


# --- Envelopes ----------------------------------------------------------------------------------


def ramp(n, points):
    """Piecewise-linear curve through (time, value) points, held after the last one."""
    times = [t for t, _ in points]
    values = [v for _, v in points]
    return np.interp(time_axis(n), times, values)


def exp_ramp(n, start, end, duration=None):
    """Exponential glide from start to end over duration (default: the whole length)."""
    duration = duration or n / RATE
    t = np.minimum(time_axis(n) / duration, 1.0)
    return start * (end / start) ** t


def decay(n, seconds_to_silence, attack=0.002):
    """Exponential fall reaching -60 dB after the given time, after a short linear attack."""
    t = time_axis(n)
    env = np.exp(-6.9078 * t / seconds_to_silence)
    if attack > 0:
        env *= np.minimum(t / attack, 1.0)
    return env


def adsr(n, attack, decay_time, sustain, release, gate):
    t = time_axis(n)
    env = np.where(t < attack, t / max(attack, 1e-6), 1.0)
    falling = t >= attack
    env[falling] = sustain + (1.0 - sustain) * np.exp(-5.0 * (t[falling] - attack) / max(decay_time, 1e-6))
    held = env[min(samples(gate), n - 1)] if n else 0.0
    after = t >= gate
    env[after] = held * np.exp(-6.9078 * (t[after] - gate) / max(release, 1e-6))
    return env


def fade_edges(x, fade_in=0.002, fade_out=0.02, rate=RATE):
    """Raised-cosine fades so that a clip starts and ends on silence, without a click."""
    x = np.array(x, dtype=float)
    n = x.shape[-1]
    rise = min(int(fade_in * rate), n)
    fall = min(int(fade_out * rate), n)
    if rise > 0:
        x[..., :rise] *= 0.5 - 0.5 * np.cos(np.pi * np.arange(rise) / rise)
    if fall > 0:
        x[..., n - fall :] *= 0.5 + 0.5 * np.cos(np.pi * np.arange(1, fall + 1) / fall)
    return x


# --- Filters ------------------------------------------------------------------------------------


def biquad(kind, freq, q=0.7071, gain_db=0.0, rate=RATE):
    """Audio-EQ-cookbook coefficients (b, a) at the given rate."""
    w = 2.0 * np.pi * min(freq, rate * 0.45) / rate
    alpha = np.sin(w) / (2.0 * q)
    cw = np.cos(w)
    big_a = 10.0 ** (gain_db / 40.0)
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
        b = [1 + alpha * big_a, -2 * cw, 1 - alpha * big_a]
        a = [1 + alpha / big_a, -2 * cw, 1 - alpha / big_a]
    else:
        raise ValueError(kind)
    return np.array(b) / a[0], np.array(a) / a[0]


def filt(x, kind, freq, q=0.7071, gain_db=0.0, rate=RATE):
    b, a = biquad(kind, freq, q, gain_db, rate)
    return signal.lfilter(b, a, x, axis=-1)


def sweep(x, kind, freq_curve, q=0.7071, block=128):
    """A biquad whose frequency follows freq_curve (one value per sample), updated per block."""
    x = np.asarray(x, dtype=float)
    freq_curve = _per_sample(freq_curve, x.shape[-1])
    out = np.empty_like(x)
    state = np.zeros(2)
    for start in range(0, x.shape[-1], block):
        stop = start + block
        b, a = biquad(kind, float(freq_curve[start]), q)
        out[start:stop], state = signal.lfilter(b, a, x[start:stop], zi=state)
    return out


def remove_dc(x, rate=OUT_RATE):
    """Second-order high-pass at 20 Hz: below hearing, and no offset survives it."""
    w = 2.0 * np.pi * 20.0 / rate
    alpha = np.sin(w) / (2.0 * 0.7071)
    cw = np.cos(w)
    b = np.array([(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]) / (1 + alpha)
    a = np.array([1 + alpha, -2 * cw, 1 - alpha]) / (1 + alpha)
    return signal.lfilter(b, a, x, axis=-1)


# --- Space --------------------------------------------------------------------------------------


def pan(mono, position):
    """Constant-power pan, position -1 (left) to 1 (right); returns (2, n)."""
    angle = (np.asarray(position, dtype=float) + 1.0) * np.pi / 4.0
    return np.stack([mono * np.cos(angle), mono * np.sin(angle)])


def reverb_response(rng, seconds_to_silence, rate, brightness=6000.0, channels=2):
    """A synthetic room: decaying noise, darker as it fades, different in each channel."""
    n = int(seconds_to_silence * rate)
    t = np.arange(n) / rate
    env = np.exp(-6.9078 * t / seconds_to_silence) * np.minimum(t / 0.01, 1.0)
    rows = []
    for _ in range(channels):
        raw = rng.standard_normal(n) * env
        b, a = signal.butter(1, min(brightness, rate * 0.45) / (rate / 2))
        dark = signal.lfilter(b, a, raw)
        mix = np.linspace(0.0, 1.0, n) ** 0.5
        rows.append(raw * (1 - mix) * 0.5 + dark * mix)
    response = np.array(rows)
    return response / np.sqrt(np.sum(response**2, axis=-1, keepdims=True))


def convolve(x, response):
    """x (n) or (2, n) through a (2, m) response; the tail is kept, so the result is longer."""
    if x.ndim == 1:
        x = np.stack([x, x])
    return np.stack([signal.oaconvolve(x[c], response[c]) for c in range(2)])


def echo_response(delay, feedback, taps, rate, ping_pong=True):
    """Taps of a feedback delay as a response, bouncing between the channels."""
    response = np.zeros((2, int(round(delay * rate * taps)) + 1))
    for k in range(1, taps + 1):
        channel = (k % 2) if ping_pong else None
        position = int(round(k * delay * rate))
        gain = feedback ** (k - 1)
        if channel is None:
            response[:, position] += gain
        else:
            response[channel, position] += gain
    return response


# --- Dynamics and output ------------------------------------------------------------------------


def saturate(x, drive=1.0):
    return np.tanh(x * drive) / np.tanh(drive)


def limit(x, ceiling, rate=OUT_RATE, lookahead=0.004):
    """Look-ahead peak limiter: the gain is the running minimum of what each sample allows,
    smoothed by a moving average no wider than that minimum's window, so no sample passes the
    ceiling and the gain never jumps."""
    from scipy.ndimage import minimum_filter1d, uniform_filter1d

    peak = np.max(np.abs(np.atleast_2d(x)), axis=0)
    wanted = np.minimum(1.0, ceiling / np.maximum(peak, 1e-12))
    width = max(3, int(lookahead * rate)) | 1
    held = minimum_filter1d(wanted, size=2 * width + 1, mode="nearest")
    smooth = uniform_filter1d(held, size=width, mode="nearest")
    smooth = np.minimum(smooth, wanted)
    return x * smooth


# Flat to 20 kHz and more than 90 dB down from 24 kHz, where the output's band ends: what lies
# above would fold back into it. (The resampler's own default filter is centred on 24 kHz and lets
# the partials just above it through.)
_DECIMATOR = signal.firwin(1023, 22000.0, fs=RATE, window=("kaiser", 10.0))


def downsample(x):
    """From RATE to OUT_RATE."""
    return signal.resample_poly(x, 1, OVERSAMPLE, axis=-1, window=_DECIMATOR)


def peak_db(x):
    return 20.0 * np.log10(max(np.max(np.abs(x)), 1e-12))


def db_gain(db):
    return 10.0 ** (db / 20.0)


def place(target, source, at):
    """Adds source into target from sample index at; the part past the end is dropped."""
    if at >= target.shape[-1] or at < 0:
        return
    length = min(source.shape[-1], target.shape[-1] - at)
    target[..., at : at + length] += source[..., :length]
