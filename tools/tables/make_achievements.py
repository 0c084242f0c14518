#!/usr/bin/env python3
"""Writes the shipped achievement key table, resources/JSON/Achievements.json.

    python3 tools/tables/make_achievements.py            write the table and check it
    python3 tools/tables/make_achievements.py --check    only check the table on disk

One row per achievement key the game reports, in the game's order, each with six platform
identifiers: per difficulty a text identifier ("ios") and a 16-character Android identifier
("android"). The identifiers stand in for the ones the game-services platform issues; they are
derived from the key and the difficulty, so the output is always the same bytes. Standard
library only.
"""

import argparse
import hashlib
import json
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "resources", "JSON", "Achievements.json")

DIFFICULTIES = ("easy", "normal", "hard")
POWER_UPS = ("slowai", "simplify", "freeze")
BANDS = (5, 15, 30, 50)

ANDROID_ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
ANDROID_ID = re.compile(r"^[A-Za-z0-9_-]{16}$")
TEXT_ID = re.compile(r"^[A-Za-z0-9._-]{1,100}$")


def keys():
    """The keys in the order the game lists them (game/services/AchievementKeys.cpp)."""
    out = [f"shape_completed_{n}" for n in (10, 100, 1000, 10000, 100000, 1000000)]
    out += [f"shape_completed_nodeath_{n}" for n in (5, 15, 30, 50, 100)]
    for verb in ("use", "earn"):
        for power_up in POWER_UPS:
            out += [f"powerup_{verb}_{power_up}_{n}" for n in BANDS]
    out.append("game_completed")
    return out


def android_id(key, difficulty):
    digest = hashlib.sha256(f"quillrun/{difficulty}/{key}".encode("ascii")).digest()
    return "Qr" + "".join(ANDROID_ALPHABET[b % len(ANDROID_ALPHABET)] for b in digest[:14])


def row(key):
    out = {"key": key}
    for difficulty in DIFFICULTIES:
        out[difficulty] = [{"ios": f"quillrun.achievement.{difficulty}.{key}", "android": android_id(key, difficulty)}]
    return out


def dump(rows):
    return "[\n" + ",\n".join(json.dumps(r) for r in rows) + "\n]\n"


def check(rows):
    errors = []
    if not isinstance(rows, list):
        return ["the table is not an array"]
    found = [r.get("key") if isinstance(r, dict) else None for r in rows]
    if found != keys():
        errors.append(f"keys {found} differ from the game's {keys()}")
    seen = set()
    for i, r in enumerate(rows):
        for difficulty in DIFFICULTIES:
            ids = r.get(difficulty) if isinstance(r, dict) else None
            first = ids[0] if isinstance(ids, list) and ids and isinstance(ids[0], dict) else {}
            text, android = first.get("ios"), first.get("android")
            if not isinstance(text, str) or not TEXT_ID.match(text):
                errors.append(f"row {i}: {difficulty} has ios {text!r}")
            if not isinstance(android, str) or not ANDROID_ID.match(android):
                errors.append(f"row {i}: {difficulty} has android {android!r}")
            for identifier in (text, android):
                if identifier in seen:
                    errors.append(f"row {i}: {identifier!r} is used twice")
                seen.add(identifier)
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only check the table on disk")
    args = parser.parse_args()
    if not args.check:
        with open(OUT, "w", encoding="utf-8", newline="\n") as f:
            f.write(dump([row(k) for k in keys()]))
    with open(OUT, encoding="utf-8") as f:
        errors = check(json.load(f))
    for error in errors:
        print(f"Achievements: {error}", file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
