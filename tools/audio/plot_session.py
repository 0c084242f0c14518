#!/usr/bin/python3
"""Draws what a played session sounded like: the waveform, the loudness over time with the game's
events marked, and the spectrogram, from a `--audio-out` WAV and (optionally) the run's log with
`--trace-events`.

    quillrun --headless --autoplay --levels 3 --trace-events --audio-out run.wav > run.log
    /usr/bin/python3 tools/audio/plot_session.py run.wav run.log docs/audio/session
    /usr/bin/python3 tools/audio/plot_session.py --detail 40 51 over.wav over.log docs/audio/gameover

The close-up (PREFIX-detail.png) shows seconds 70 to 100 unless --detail says otherwise.
"""

import argparse
import pathlib
import re
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from scipy import signal  # noqa: E402

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from quillsynth import loudness, output  # noqa: E402

FRAME_SECONDS = 1.0 / 60.0
# The events whose sounds a listener should find on the loudness curve, with their colours.
MARKED = {
    "onLevelShapeSuccess": "tab:green",
    "onLevelShapeFailed": "tab:red",
    "onShapeExit": "tab:orange",
    "onLevelShapeLoaded": "tab:purple",
    "onLevelLoaded": "black",
    "onLevelSuccess": "tab:blue",
    "onSupernovaStart": "tab:brown",
    "onSupernovaComplete": "tab:pink",
}
# The stretch drawn close up (seconds) by default: it holds the first cross-fade of the seeded run.
DETAIL = (70.0, 100.0)
EVENT = re.compile(r"event (\d+) (\w+)\(")


def events(log_path):
    found = []
    if not log_path:
        return found
    for line in pathlib.Path(log_path).read_text(errors="replace").splitlines():
        match = EVENT.search(line)
        if match and match.group(2) in MARKED:
            found.append((int(match.group(1)) * FRAME_SECONDS, match.group(2)))
    return found


def short_term(x, rate, window=0.4, hop=0.1):
    """Momentary loudness (K-weighted, 400 ms) every 100 ms, in LUFS."""
    size, step = int(window * rate), int(hop * rate)
    times, values = [], []
    for start in range(0, x.shape[1] - size, step):
        times.append((start + size / 2) / rate)
        values.append(loudness.max_momentary(x[:, start : start + size]))
    return np.array(times), np.array(values)


def mark(ax, marks):
    for at, name in marks:
        ax.axvline(at, color=MARKED[name], linewidth=0.6, alpha=0.7)


def main(wav_path, log_path, prefix, detail=DETAIL):
    x, rate = output.read_wav(wav_path)
    t = np.arange(x.shape[1]) / rate
    marks = events(log_path)
    prefix = pathlib.Path(prefix)

    fig, ax = plt.subplots(figsize=(16, 3.5))
    ax.plot(t, x.T, linewidth=0.2)
    ax.axhline(10 ** (-1 / 20), color="red", linewidth=0.5)
    ax.axhline(-(10 ** (-1 / 20)), color="red", linewidth=0.5)
    ax.set(xlim=(0, t[-1]), ylim=(-1, 1), xlabel="seconds", title=f"Waveform of {pathlib.Path(wav_path).name}")
    fig.tight_layout()
    fig.savefig(f"{prefix}-waveform.png", dpi=90)
    plt.close(fig)

    times, values = short_term(x, rate)
    fig, ax = plt.subplots(figsize=(16, 4))
    ax.plot(times, values, linewidth=0.8, color="tab:gray")
    ax.axhline(-16, color="tab:cyan", linewidth=0.6, linestyle="--")
    mark(ax, marks)
    for name, colour in MARKED.items():
        ax.plot([], [], color=colour, label=name)
    ax.legend(loc="lower right", fontsize=7, ncol=3)
    ax.set(xlim=(0, t[-1]), ylim=(-50, 0), xlabel="seconds", ylabel="LUFS (400 ms)",
           title=f"Loudness over time, integrated {loudness.integrated(x):.1f} LUFS; lines: events")
    fig.tight_layout()
    fig.savefig(f"{prefix}-loudness.png", dpi=90)
    plt.close(fig)

    # A close look: the waveform with the events, so each sound can be matched to its moment.
    start, end = detail
    fig, (wave_ax, loud_ax) = plt.subplots(2, 1, figsize=(16, 6), sharex=True)
    window = slice(int(start * rate), int(min(end, t[-1]) * rate))
    wave_ax.plot(t[window], x[:, window].T, linewidth=0.3)
    wave_ax.set(ylim=(-1, 1), title=f"Seconds {start}-{end}: waveform and loudness with the events")
    keep = (times >= start) & (times <= end)
    loud_ax.plot(times[keep], values[keep], color="tab:gray")
    loud_ax.set(ylim=(-50, 0), xlabel="seconds", ylabel="LUFS (400 ms)")
    for ax in (wave_ax, loud_ax):
        mark(ax, [(at, name) for at, name in marks if start <= at <= end])
    for name, colour in MARKED.items():
        loud_ax.plot([], [], color=colour, label=name)
    loud_ax.legend(loc="lower right", fontsize=7, ncol=3)
    fig.tight_layout()
    fig.savefig(f"{prefix}-detail.png", dpi=90)
    plt.close(fig)

    mono = np.mean(x, axis=0)
    freqs, stimes, power = signal.spectrogram(mono, rate, nperseg=4096, noverlap=2048)
    fig, ax = plt.subplots(figsize=(16, 5))
    ax.pcolormesh(stimes, freqs, 10 * np.log10(power + 1e-14), shading="auto", cmap="magma", vmin=-130, vmax=-30)
    ax.set(yscale="symlog", ylim=(20, rate / 2), xlabel="seconds", ylabel="Hz", title="Spectrogram")
    fig.tight_layout()
    fig.savefig(f"{prefix}-frequencies.png", dpi=90)
    plt.close(fig)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("wav")
    parser.add_argument("files", nargs="+", metavar="[LOG] PREFIX", help="the run's --trace-events log, then the prefix")
    parser.add_argument("--detail", nargs=2, type=float, default=DETAIL, metavar=("START", "END"))
    args = parser.parse_args()
    if len(args.files) > 2:
        parser.error("at most a log and a prefix")
    main(args.wav, args.files[0] if len(args.files) == 2 else None, args.files[-1], tuple(args.detail))
