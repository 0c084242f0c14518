"""Levels, edges and files: from a rendered signal to a checked Ogg Vorbis clip."""

import os
import subprocess
import tempfile
import wave

import numpy as np

from . import dsp, loudness

CEILING_DB = -1.5  # what the limiter allows before encoding
DECODED_LIMIT_DB = -1.0  # what the decoded clip must stay under: Vorbis adds a little overshoot
MUSIC_LUFS = -16.0
LEAD_IN = 0.002  # seconds of silence before an effect


def write_wav(path, x, rate=dsp.OUT_RATE):
    """24-bit PCM, interleaved; x is (n) or (channels, n) in -1..1."""
    x = np.atleast_2d(x)
    ints = np.clip(np.round(x.T * 8388607.0), -8388608, 8388607).astype("<i4")
    raw = ints.reshape(-1).view(np.uint8).reshape(-1, 4)[:, :3].tobytes()
    with wave.open(str(path), "wb") as out:
        out.setnchannels(x.shape[0])
        out.setsampwidth(3)
        out.setframerate(rate)
        out.writeframes(raw)


def read_wav(path):
    with wave.open(str(path), "rb") as source:
        channels, width, frames = source.getnchannels(), source.getsampwidth(), source.getnframes()
        raw = np.frombuffer(source.readframes(frames), dtype="<i2" if width == 2 else np.uint8)
        rate = source.getframerate()
    if width != 2:
        raise ValueError(f"{path}: expected 16-bit samples from the decoder")
    return (raw.astype(float) / 32768.0).reshape(-1, channels).T, rate


def as_heard(x):
    """The clip as the mixer plays it: a mono clip sounds in both channels."""
    x = np.atleast_2d(x)
    return np.vstack([x, x]) if x.shape[0] == 1 else x


def finish_effect(mono, target_lufs):
    """Downsampled, offset-free, brought to its loudness as heard, peak-limited, faded at both ends."""
    x = dsp.remove_dc(dsp.downsample(mono))
    x *= dsp.db_gain(target_lufs - loudness.max_momentary(as_heard(x)))
    x = dsp.limit(x, dsp.db_gain(CEILING_DB))
    x = dsp.fade_edges(x, fade_in=0.001, fade_out=0.01, rate=dsp.OUT_RATE)
    # Vorbis smears a hard attack a little backwards; 2 ms of silence in front of it keeps the
    # first decoded samples at zero instead of starting on a step.
    return np.concatenate([np.zeros(int(LEAD_IN * dsp.OUT_RATE)), x])


def finish_music(stereo):
    x = stereo
    for _ in range(3):  # limiting lowers the loudness a little; a few rounds settle it
        x = x * dsp.db_gain(MUSIC_LUFS - loudness.integrated(x))
        x = dsp.limit(x, dsp.db_gain(CEILING_DB))
    return dsp.fade_edges(x, fade_in=0.01, fade_out=0.05, rate=dsp.OUT_RATE)


def encode(x, path, quality):
    """Encodes with oggenc, decodes the result back and, if the decoded peak passes the limit,
    encodes again a little quieter. Returns the decoded signal."""
    with tempfile.TemporaryDirectory() as scratch:
        source, decoded = os.path.join(scratch, "in.wav"), os.path.join(scratch, "out.wav")
        for _ in range(4):
            write_wav(source, x)
            subprocess.run(["oggenc", "-Q", "-q", str(quality), "--serial", "1", "-o", str(path), source], check=True)
            subprocess.run(["oggdec", "-Q", "-o", decoded, str(path)], check=True)
            heard, _ = read_wav(decoded)
            overshoot = dsp.peak_db(heard) - DECODED_LIMIT_DB
            if overshoot < 0:
                return heard
            x = x * dsp.db_gain(-(overshoot + 0.3))
    raise RuntimeError(f"{path}: peak stays above {DECODED_LIMIT_DB} dBFS")


def measure(heard, is_music):
    """The figures of the level table, from the decoded clip; loudness as the game plays it."""
    edge = 4  # samples: what a click at either end would be made of
    played = as_heard(heard)
    return {
        "length": heard.shape[-1] / dsp.OUT_RATE,
        "peak": dsp.peak_db(heard),
        "integrated": loudness.integrated(played) if heard.shape[-1] >= 0.4 * dsp.OUT_RATE else None,
        "momentary": loudness.max_momentary(played),
        "dc": float(np.max(np.abs(np.mean(heard, axis=-1)))),
        "edges": float(max(np.max(np.abs(heard[..., :edge])), np.max(np.abs(heard[..., -edge:])))),
        "music": is_music,
    }
