#!/usr/bin/python3
"""Draws docs/audio/<family>.png: for each clip of the family its waveform and its spectrogram,
from the decoded Ogg files, so that clicks at the ends, offsets and aliasing can be seen.

    /usr/bin/python3 tools/audio/plot_audio.py
"""

import pathlib
import subprocess
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from scipy import signal  # noqa: E402

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from quillsynth import output  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
AUDIO = ROOT / "resources" / "Audio"
DOCS = ROOT / "docs" / "audio"

FAMILIES = {
    "shapes": ["LevelSuccess1", "LevelSuccess2", "LevelSuccess3", "LevelFail2", "ShapeExit", "Electricty"],
    "interface": ["ButtonClick", "TypingShort", "ReadyGo", "GameOver", "PowerUp1", "LevelMeter", "BossLevelMeter"],
    "freeze": ["Timer", "Bell"],
    "wormholes": ["WormHoleAlarm", "WormHoleEnter", "WormHoleExit"],
    "sun": ["SunInOut", "SunRotate", "SunGradient", "SunCoil", "SunShake", "SunFresnel", "SunFresnelShort"],
    "supernova": ["SunShrink", "PreExplosion", "Explosion", "PostExplosion2", "PanelExplosion"],
    "fireworks": ["FireWorks", "firework_rocket_1", "firework_rocket_2", "firework_rocket_3"],
    "music": ["NeonSkyline", "GridRunner", "SunriseCircuit", "QuadrantChase"],
}


def decode(name):
    folder = "Music" if name[0].isupper() and (AUDIO / "Music" / f"{name}.ogg").exists() else "SFX"
    with tempfile.TemporaryDirectory() as scratch:
        wav = pathlib.Path(scratch) / "clip.wav"
        subprocess.run(["oggdec", "-Q", "-o", str(wav), str(AUDIO / folder / f"{name}.ogg")], check=True)
        return output.read_wav(wav)


def draw(family, names):
    fig, axes = plt.subplots(len(names), 2, figsize=(14, 2.2 * len(names)), squeeze=False)
    for row, name in enumerate(names):
        x, rate = decode(name)
        mono = np.mean(x, axis=0)
        t = np.arange(mono.size) / rate
        wave_ax, spec_ax = axes[row]
        wave_ax.plot(t, x.T, linewidth=0.4)
        wave_ax.axhline(10 ** (-1 / 20), color="red", linewidth=0.5)
        wave_ax.axhline(-(10 ** (-1 / 20)), color="red", linewidth=0.5)
        wave_ax.set_ylim(-1, 1)
        wave_ax.set_xlim(0, t[-1])
        wave_ax.set_ylabel(name, fontsize=8)
        freqs, times, power = signal.spectrogram(mono, rate, nperseg=2048 if mono.size > 100000 else 512)
        spec_ax.pcolormesh(times, freqs / 1000, 10 * np.log10(power + 1e-14), vmin=-130, vmax=-30, shading="auto",
                           cmap="magma")
        spec_ax.set_ylabel("kHz", fontsize=8)
    axes[-1][0].set_xlabel("seconds (red: -1 dBFS)")
    axes[-1][1].set_xlabel("seconds")
    fig.tight_layout()
    fig.savefig(DOCS / f"{family}.png", dpi=70)
    plt.close(fig)


def main():
    DOCS.mkdir(parents=True, exist_ok=True)
    for family, names in FAMILIES.items():
        draw(family, names)
        print(f"docs/audio/{family}.png")


if __name__ == "__main__":
    main()
