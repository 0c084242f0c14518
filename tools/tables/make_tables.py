#!/usr/bin/env python3
"""Writes the shipped level, chaser and biome tables into resources/JSON.

    python3 tools/tables/make_tables.py            write the four tables and check them
    python3 tools/tables/make_tables.py --check    only check the tables on disk
    python3 tools/tables/make_tables.py --report   also print the curve as a Markdown table

The output is deterministic: the same script always writes the same bytes. Retune the curve in
levels.py (shapes, types, moving levels, boss lists, chaser curves) and biomes.py (journey and
looks), then run this script again.
"""

import argparse
import json
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import biomes  # noqa: E402
import fairness  # noqa: E402
import levels  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "resources", "JSON")
FILES = ("Levels.json", "ChaserAI.json", "LevelBiomes.json", "LevelBiomesRiver.json")


def number(value):
    text = f"{value:.3f}".rstrip("0").rstrip(".")
    return "0" if text == "-0" else text


def numbers(values):
    return ",".join(number(v) for v in values)


def build():
    rows = levels.design_all()
    level_rows, chaser_rows, biome_rows, river_rows = [], [], [], []
    for row in rows:
        speed, low, high = levels.chaser(row)
        _, look = biomes.look_for(row.id)
        level_rows.append(row.json())
        chaser_rows.append({"id": row.id, "c": f"{speed:.2f},{low:.2f},{high:.2f}"})
        biome_rows.append({"l": row.id, "b": str(look.kind), "t": numbers(look.t()), "m": numbers(look.m())})
        river_rows.append({"r": numbers(look.r())})
    return dict(zip(FILES, (level_rows, chaser_rows, biome_rows, river_rows)))


def dump(rows):
    return "[\n" + ",\n".join(json.dumps(r) for r in rows) + "\n]\n"


def write(tables):
    os.makedirs(OUT, exist_ok=True)
    for name, rows in tables.items():
        with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(dump(rows))


# --- Checks of the files on disk ---------------------------------------------------------------------

SHAPE = re.compile(r"^-?\d+,-?\d+$")
DECIMAL = r"-?\d+(\.\d+)?"


def numbers_ok(text, count):
    pieces = text.split(",")
    return len(pieces) == count and all(re.fullmatch(DECIMAL, p) for p in pieces)


def check_levels(rows, errors):
    for i, row in enumerate(rows, 1):
        if row.get("id") != i:
            errors.append(f"Levels: row {i} has id {row.get('id')}")
        lists = [row.get(k, []) for k in ("s", "b", "bu")]
        for shape in (s for lst in lists for s in lst):
            if not SHAPE.match(shape) or int(shape.split(",")[0]) < 2 or int(shape.split(",")[1]) < 1:
                errors.append(f"Levels: row {i} has shape string {shape!r}")
        if not row.get("s"):
            errors.append(f"Levels: row {i} has no standard shapes")
        types = row.get("r", "").split(",")
        if not types or any(t not in ("o", "c", "f") for t in types) or len(set(types)) != len(types):
            errors.append(f"Levels: row {i} has types {row.get('r')!r}")
        if not isinstance(row.get("m", 0), (int, float)) or row.get("m", 0) < 0:
            errors.append(f"Levels: row {i} has movement {row.get('m')!r}")


def check_chaser(rows, errors):
    for i, row in enumerate(rows, 1):
        if row.get("id") != i:
            errors.append(f"ChaserAI: row {i} has id {row.get('id')}")
        c = row.get("c", "")
        if not numbers_ok(c, 3) or "." not in c:
            errors.append(f"ChaserAI: row {i} has c {c!r}")
            continue
        speed, low, high = (float(p) for p in c.split(","))
        if speed <= 0 or low <= 0 or high < low:
            errors.append(f"ChaserAI: row {i} has speed {speed}, delays {low}..{high}")


def check_biomes(rows, rivers, errors):
    if len(rivers) != len(rows):
        errors.append(f"LevelBiomesRiver: {len(rivers)} rows for {len(rows)} biome rows")
    for i, row in enumerate(rows, 1):
        if row.get("l") != i:
            errors.append(f"LevelBiomes: row {i} has l {row.get('l')}")
        if not isinstance(row.get("b"), str) or not re.fullmatch(r"\d+", row["b"]) or int(row["b"]) > 20:
            errors.append(f"LevelBiomes: row {i} has b {row.get('b')!r}")
        for key, count in (("t", 11), ("m", 8)):
            if not numbers_ok(row.get(key, ""), count):
                errors.append(f"LevelBiomes: row {i} has {key} {row.get(key)!r}")
    for i, row in enumerate(rivers, 1):
        if not numbers_ok(row.get("r", ""), 13):
            errors.append(f"LevelBiomesRiver: row {i} has r {row.get('r')!r}")
    seen = {int(r["b"]) for r in rows if re.fullmatch(r"\d+", str(r.get("b", "")))}
    missing = sorted(set(range(21)) - seen)
    if missing:
        errors.append(f"LevelBiomes: biome types never visited: {missing}")


def check():
    loaded = {}
    for name in FILES:
        with open(os.path.join(OUT, name), encoding="utf-8") as f:
            loaded[name] = json.load(f)
    errors = []
    for name, rows in loaded.items():
        if not isinstance(rows, list) or len(rows) != levels.LEVEL_COUNT:
            errors.append(f"{name}: expected an array of {levels.LEVEL_COUNT} rows")
    if not errors:
        check_levels(loaded["Levels.json"], errors)
        check_chaser(loaded["ChaserAI.json"], errors)
        check_biomes(loaded["LevelBiomes.json"], loaded["LevelBiomesRiver.json"], errors)
    return errors


# --- Report --------------------------------------------------------------------------------------------


def speed_text(value):
    return "—" if value is None else f"{value:.1f}"


def report():
    print("| Lvl | Standard | Types | Moving | Boss / underlings | Chaser | Needs N / E / H | Biome |")
    print("|---|---|---|---|---|---|---|---|")
    for row in levels.design_all():
        speed, low, high = levels.chaser(row)
        needs = [
            fairness.required_finger_speed(row, speed * s, low * d) for s, d in ((1, 1), (0.5, 1.5), (1.5, 0.5))
        ]
        moving = f"{row.moving:g} ({fairness.moving_time(row.moving):.1f} s)" if row.moving else ""
        boss = " ".join(f"{p},{n}" for p, n in row.boss) if row.boss else f"{row.max_points()},1"
        under = " ".join(f"{p},{n}" for p, n in row.underlingList)
        name, look = biomes.look_for(row.id)
        cells = [
            str(row.id),
            " ".join(f"{p},{n}" for p, n in row.shapes),
            row.types,
            moving,
            f"{boss} / {under}",
            f"{speed:.2f} u/s, {low:.2f}–{high:.2f} s",
            " / ".join(speed_text(v) for v in needs),
            f"{biomes.NAMES[look.kind]} ({name})",
        ]
        print("| " + " | ".join(cells) + " |")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="only check the tables on disk")
    parser.add_argument("--report", action="store_true", help="print the curve as a Markdown table")
    args = parser.parse_args()
    if not args.check:
        write(build())
    errors = check()
    for e in errors:
        print(e, file=sys.stderr)
    if args.report:
        report()
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
