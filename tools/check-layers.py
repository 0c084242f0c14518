#!/usr/bin/env python3
"""Checks that every #include "..." in engine/, game/ and app/ follows the folder layering.

The allowed edges are the table between the "layers" markers in docs/architecture.md. Prints one
line per offending include ("file:line: folder A may not include folder B") and exits with 1 when
there is any, with 2 when the table itself is unusable (unknown syntax, an edge from the engine
into the game, or a cycle).
"""

import argparse
import os
import re
import sys

CHECKED_TOPS = ("engine", "game", "app")
BEGIN_MARK = "<!-- layers -->"
END_MARK = "<!-- /layers -->"
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class RulesError(Exception):
    pass


def table_rows(doc_text):
    """The (folder, may-include) cells of the rows between the markers."""
    if BEGIN_MARK not in doc_text or END_MARK not in doc_text:
        raise RulesError(f"no {BEGIN_MARK} ... {END_MARK} block")
    block = doc_text.split(BEGIN_MARK, 1)[1].split(END_MARK, 1)[0]
    rows = []
    for line in block.splitlines():
        line = line.strip()
        if not line.startswith("|") or re.fullmatch(r"\|[\s|:-]*\|", line):
            continue
        # Backticks are formatting and parentheses hold remarks for the reader.
        cells = [re.sub(r"\([^)]*\)", "", cell).replace("`", "").strip() for cell in line.strip("|").split("|")]
        if len(cells) != 2:
            raise RulesError(f"expected two cells: {line}")
        rows.append((cells[0], cells[1]))
    return rows[1:]  # the first row is the header


def parse_rules(doc_text):
    """Maps each folder to the set of folders it may include (besides itself)."""
    explicit = {}
    game_order = []
    game_common = []
    for folder, allowed in table_rows(doc_text):
        if "<" in allowed:
            if folder != "game":
                raise RulesError(f"only the game row may give an order: {folder}")
            game_order = ["game/" + name.strip() for name in allowed.split("<")]
        elif folder == "game/*":
            game_common = allowed.replace(",", " ").split()
        else:
            explicit[folder] = [token for token in allowed.replace(",", " ").split() if token != "—"]
    if not game_order:
        raise RulesError("no game order row")

    groups = {
        "engine": [f for f in explicit if f.startswith("engine/") and f.count("/") == 1],
        "game": game_order,
    }

    def expand(tokens):
        out = set()
        for token in tokens:
            out.update(groups.get(token, [token]))
        return out

    rules = {folder: expand(tokens) for folder, tokens in explicit.items()}
    for index, folder in enumerate(game_order):
        rules[folder] = expand(game_common) | set(game_order[:index])
    for folder, allowed in rules.items():
        unknown = allowed - rules.keys()
        if unknown:
            raise RulesError(f"{folder} names unknown folders: {', '.join(sorted(unknown))}")
        if folder.startswith("engine/") and any(not f.startswith("engine/") for f in allowed):
            raise RulesError(f"{folder}: the engine may include nothing outside engine/")
    check_acyclic(rules)
    return rules


def check_acyclic(rules):
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for target in sorted(rules[folder]):
            if state.get(target) == "open":
                cycle = path[path.index(target) :] + [target]
                raise RulesError("the table allows a cycle: " + " -> ".join(cycle))
            if target not in state:
                visit(target, path + [target])
        state[folder] = "done"

    for folder in sorted(rules):
        if folder not in state:
            visit(folder, [folder])


def folder_of(path, folders):
    """The longest listed folder that contains `path`, or the folder it should have been listed as."""
    parts = path.split("/")
    for depth in range(len(parts) - 1, 0, -1):
        candidate = "/".join(parts[:depth])
        if candidate in folders:
            return candidate
    return "/".join(parts[:2]) if parts[0] != "app" else "app"


def resolve(include, including_file, root):
    """The project path an include names, or None for a file outside engine/, game/ and app/."""
    if include.split("/", 1)[0] in CHECKED_TOPS:
        return include
    relative = os.path.normpath(os.path.join(os.path.dirname(including_file), include))
    if relative.split("/", 1)[0] in CHECKED_TOPS and os.path.isfile(os.path.join(root, relative)):
        return relative
    return None


def source_files(root):
    for top in CHECKED_TOPS:
        for directory, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if name.endswith((".h", ".cpp")):
                    yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def check(root, rules):
    problems = []
    unlisted = set()
    for path in sorted(source_files(root)):
        source = folder_of(path, rules)
        if source not in rules:
            unlisted.add(source)
            continue
        with open(os.path.join(root, path), encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                target_path = match and resolve(match.group(1), path, root)
                if not target_path:
                    continue
                target = folder_of(target_path, rules)
                if target not in rules:
                    unlisted.add(target)
                elif target != source and target not in rules[source]:
                    problems.append(f"{path}:{number}: folder {source} may not include folder {target}")
    problems += [f"{folder}: folder has no row in the layers table" for folder in sorted(unlisted)]
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here), help="the source tree (default: this checkout)")
    parser.add_argument("--rules", help="the document with the table (default: ROOT/docs/architecture.md)")
    args = parser.parse_args()
    rules_path = args.rules or os.path.join(args.root, "docs", "architecture.md")
    try:
        with open(rules_path, encoding="utf-8") as doc:
            rules = parse_rules(doc.read())
    except (OSError, RulesError) as error:
        print(f"{rules_path}: {error}", file=sys.stderr)
        return 2
    problems = check(args.root, rules)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
