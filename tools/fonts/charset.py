#!/usr/bin/env python3
"""Print the sorted set of characters that language files use.

Fonts for large scripts (Japanese, Chinese) are subset to the characters the game shows; this
lists them. Each argument is a language file (a JSON object of text code -> text) or a folder of
them; the texts' characters are printed once each, in code point order.

    tools/fonts/charset.py resources/Localization/Japanese.json
    tools/fonts/charset.py --format codepoints resources/Localization > charset.txt

The game shows these texts in upper case, so the upper-case forms are included as well
(--no-upper leaves them out). Only Python 3's standard library is used.
"""

import argparse
import json
import pathlib
import sys


def language_files(paths):
    for path in paths:
        if path.is_dir():
            yield from sorted(path.glob("*.json"))
        else:
            yield path


def texts_of(file):
    with open(file, encoding="utf-8-sig") as stream:
        document = json.load(stream)
    if not isinstance(document, dict):
        raise ValueError("not a JSON object")
    return [value for value in document.values() if isinstance(value, str)]


def characters_of(texts, with_upper):
    characters = set()
    for text in texts:
        characters.update(text)
        if with_upper:
            characters.update(text.upper())
    # Line breaks and other controls are layout, not glyphs.
    return sorted(c for c in characters if c.isprintable() or c == "\u00a0")


def main():
    parser = argparse.ArgumentParser(description="Print the characters used by language files.")
    parser.add_argument("paths", nargs="+", type=pathlib.Path, help="language files or folders of them")
    parser.add_argument("--format", choices=["text", "codepoints"], default="text",
                        help="text: the characters on one line; codepoints: one U+XXXX per line")
    parser.add_argument("--no-upper", action="store_true", help="leave out the upper-case forms")
    arguments = parser.parse_args()

    texts = []
    for file in language_files(arguments.paths):
        try:
            texts.extend(texts_of(file))
        except (OSError, ValueError) as error:  # json.JSONDecodeError is a ValueError
            print(f"charset.py: {file}: {error}", file=sys.stderr)
            return 1
    characters = characters_of(texts, not arguments.no_upper)
    if arguments.format == "codepoints":
        for character in characters:
            print(f"U+{ord(character):04X}")
    else:
        print("".join(characters))
    return 0


if __name__ == "__main__":
    sys.exit(main())
