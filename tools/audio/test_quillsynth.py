#!/usr/bin/python3
"""Checks of the synthesiser's measuring and anti-aliasing parts, where a fault would go unheard
in the plots: /usr/bin/python3 tools/audio/test_quillsynth.py"""

import pathlib
import sys
import unittest

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from quillsynth import dsp, loudness, output  # noqa: E402


class LoudnessTest(unittest.TestCase):
    def test_reference_tones(self):
        # The recommendation's calibration: a 997 Hz sine at full scale in one channel reads
        # -3.01 LUFS; the same in both channels 3 dB more; 20 dB down reads 20 LU less.
        t = np.arange(10 * loudness.RATE) / loudness.RATE
        tone = np.sin(2 * np.pi * 997 * t)
        cases = [(np.stack([tone, 0 * tone]), -3.01), (np.stack([tone, tone]), 0.0), (tone * 0.1, -23.01)]
        for signal, expected in cases:
            self.assertAlmostEqual(loudness.integrated(signal), expected, delta=0.05)

    def test_gates_drop_silence_and_quiet_passages(self):
        t = np.arange(5 * loudness.RATE) / loudness.RATE
        tone = 0.1 * np.sin(2 * np.pi * 997 * t)
        with_silence = np.concatenate([tone, np.zeros_like(tone)])
        with_whisper = np.concatenate([tone, tone * 0.1])  # above the absolute gate, below the relative
        # Only the blocks straddling the step count part of it: a few tenths of a LU.
        self.assertAlmostEqual(loudness.integrated(with_silence), loudness.integrated(tone), delta=0.2)
        self.assertAlmostEqual(loudness.integrated(with_whisper), loudness.integrated(tone), delta=0.2)
        self.assertEqual(loudness.integrated(np.zeros(loudness.RATE)), float("-inf"))


class OscillatorTest(unittest.TestCase):
    def _alias_db(self, render, freq, below):
        """Strongest partial off the harmonic series under the given frequency, in dB below the
        fundamental."""
        n = dsp.samples(1.0)
        out = dsp.downsample(render(freq, n))[dsp.OUT_RATE // 4 :][: dsp.OUT_RATE // 2]
        spectrum = np.abs(np.fft.rfft(out * np.blackman(out.size)))
        freqs = np.fft.rfftfreq(out.size, 1 / dsp.OUT_RATE)
        harmonic = np.min(np.abs(freqs[:, None] - freq * np.arange(0, 40)[None, :]), axis=1) < 30
        return 20 * np.log10(np.max(spectrum[~harmonic & (freqs < below)]) / np.max(spectrum))

    def test_high_notes_do_not_alias(self):
        # A6, the top of the leads: what folds back stays far down, and what little there is sits
        # above 16 kHz, where the music's encoding cuts anyway.
        for name, render in [("saw", dsp.saw), ("pulse", lambda f, n: dsp.pulse(f, n, 0.3))]:
            with self.subTest(name):
                self.assertLess(self._alias_db(render, 1760.0, 24000.0), -55.0)
                self.assertLess(self._alias_db(render, 1760.0, 16000.0), -70.0)

    def test_limiter_holds_its_ceiling(self):
        rng = np.random.default_rng(1)
        x = rng.standard_normal((2, 48000)) * 0.5
        x[:, 20000] = 3.0
        limited = dsp.limit(x, 0.5)
        self.assertLessEqual(np.max(np.abs(limited)), 0.5 + 1e-9)
        self.assertGreater(np.max(np.abs(limited[:, :1000])), 0.45)  # far from the spike, left alone


class EffectLevelTest(unittest.TestCase):
    def test_an_effect_is_matched_as_the_game_plays_it(self):
        # The mixer sounds a mono clip in both channels, 3 LU louder than the clip read alone:
        # the target is what the player hears.
        clip = output.finish_effect(0.1 * dsp.sine(1000.0, dsp.samples(1.0)), -20.0)
        self.assertAlmostEqual(loudness.max_momentary(np.stack([clip, clip])), -20.0, delta=0.1)
        self.assertAlmostEqual(loudness.max_momentary(clip), -23.0, delta=0.1)


if __name__ == "__main__":
    unittest.main()
