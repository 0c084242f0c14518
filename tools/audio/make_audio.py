#!/usr/bin/python3
"""Renders every sound effect and music track of the game into resources/Audio as Ogg Vorbis,
and writes their level table to docs/audio/levels.md.

    /usr/bin/python3 tools/audio/make_audio.py            # everything
    /usr/bin/python3 tools/audio/make_audio.py Bell Timer # only these clips (the table keeps the rest)
"""

import argparse
import json
import pathlib
import sys

import numpy as np

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

from quillsynth import effects, music, output  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
AUDIO = ROOT / "resources" / "Audio"
DOCS = ROOT / "docs" / "audio"
SEED = 20240611
EFFECT_QUALITY = 4
MUSIC_QUALITY = 1


def render_effect(index, name, renderer, target):
    rng = np.random.default_rng([SEED, index])
    clip = output.finish_effect(renderer(rng), target)
    return output.encode(clip, AUDIO / "SFX" / f"{name}.ogg", EFFECT_QUALITY)


def render_track(track):
    clip = output.finish_music(music.render(track))
    return output.encode(clip, AUDIO / "Music" / f"{track.name}.ogg", MUSIC_QUALITY)


def write_table(figures):
    rows = ["| Clip | Length (s) | Peak (dBFS) | Integrated (LUFS) | Loudest 400 ms (LUFS) | Size (KB) |",
            "|---|---|---|---|---|---|"]
    for name in sorted(figures, key=lambda k: (not figures[k]["music"], k.lower())):
        f = figures[name]
        integrated = "—" if f["integrated"] is None else f"{f['integrated']:.1f}"
        rows.append(f"| {name} | {f['length']:.2f} | {f['peak']:.2f} | {integrated} | {f['momentary']:.1f} | "
                    f"{f['size'] / 1024:.0f} |")
    total = sum(f["size"] for f in figures.values()) / 1024 / 1024
    worst_dc = max(f["dc"] for f in figures.values() if f["length"] >= 0.5)
    worst_edge = max(f["edges"] for f in figures.values())
    (DOCS / "levels.md").write_text(
        "# Levels of the game's clips\n\n"
        "Measured on the decoded Ogg files by tools/audio/make_audio.py (which rewrites this file).\n"
        "Integrated loudness is K-weighted and gated as broadcast meters do it; for short effects the\n"
        "loudest 400 ms is the figure that was matched. Loudness is as the game plays a clip: a mono\n"
        "effect sounds in both channels. Music aims at -16 LUFS, the play sounds at about the same at\n"
        "their loudest, every clip peaks below -1 dBFS.\n\n" + "\n".join(rows) + "\n\n"
        f"Total size: {total:.2f} MB. Largest DC offset (mean of a clip of 0.5 s or more): {worst_dc:.1e}. "
        f"Largest sample in the first or last 4 samples of any clip: {worst_edge:.1e}.\n")
    (DOCS / "levels.json").write_text(json.dumps(figures, indent=1, sort_keys=True) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("clips", nargs="*", help="names of clips to render (default: all)")
    wanted = set(parser.parse_args().clips)
    (AUDIO / "SFX").mkdir(parents=True, exist_ok=True)
    (AUDIO / "Music").mkdir(parents=True, exist_ok=True)
    DOCS.mkdir(parents=True, exist_ok=True)
    known = DOCS / "levels.json"
    figures = json.loads(known.read_text()) if known.exists() else {}
    jobs = [(name, False, lambda i=i, e=e: render_effect(i, *e)) for i, e in enumerate(effects.EFFECTS)
            for name in [e[0]]]
    jobs += [(t.name, True, lambda t=t: render_track(t)) for t in music.TRACKS]
    for name, is_music, job in jobs:
        if wanted and name not in wanted:
            continue
        heard = job()
        path = AUDIO / ("Music" if is_music else "SFX") / f"{name}.ogg"
        figures[name] = output.measure(heard, is_music) | {"size": path.stat().st_size}
        f = figures[name]
        print(f"{name:20s} {f['length']:6.2f} s  peak {f['peak']:6.2f} dBFS  loudest {f['momentary']:6.1f} LUFS"
              + (f"  integrated {f['integrated']:6.1f} LUFS" if f["integrated"] is not None else ""), flush=True)
    write_table(figures)


if __name__ == "__main__":
    main()
