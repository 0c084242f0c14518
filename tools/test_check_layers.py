#!/usr/bin/env python3
"""Tests of tools/check-layers.py on small trees: a check that passes a bad include is worse than
none, so the cases are the ways one could slip through."""

import importlib.util
import os
import tempfile
import unittest

module_source = importlib.util.spec_from_file_location(
    "check_layers", os.path.join(os.path.dirname(os.path.abspath(__file__)), "check-layers.py"))
check_layers = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(check_layers)


def table(*rows):
    body = "\n".join(f"| {folder} | {allowed} |" for folder, allowed in rows)
    return f"intro\n<!-- layers -->\n| Folder | May include |\n|---|---|\n{body}\n<!-- /layers -->\n"


RULES = table(
    ("`engine/a`", "—"),
    ("`engine/b`", "`engine/a` (a remark)"),
    ("`engine/b/gl`", "`engine/b`, `engine/a`"),
    ("`game/*`", "`engine`"),
    ("`game`", "`x` < `y`"),
    ("`app`", "`engine`, `engine/b/gl`, `game`"),
)


class CheckTest(unittest.TestCase):
    def problems_for(self, files):
        """The check's lines for a tree of {path: text}."""
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                    out.write(text)
            return check_layers.check(root, check_layers.parse_rules(RULES))

    def test_each_include_is_judged_by_the_folders_of_both_files(self):
        cases = [
            ("engine/b/B.cpp", '#include "engine/a/A.h"', None),
            ("engine/a/A.cpp", '#include "engine/b/B.h"', "folder engine/a may not include folder engine/b"),
            ("engine/a/A.cpp", '#include "game/x/X.h"', "folder engine/a may not include folder game/x"),
            ("game/y/Y.cpp", '#include "game/x/X.h"', None),
            ("game/x/X.cpp", '#include "game/y/Y.h"', "folder game/x may not include folder game/y"),
            ("game/y/Y.cpp", '#include "engine/b/B.h"', None),
            ("game/y/Y.cpp", '#include "engine/b/gl/G.h"', "folder game/y may not include folder engine/b/gl"),
            ("engine/b/gl/G.cpp", '#include "engine/b/B.h"', None),
            ("engine/b/B.cpp", '#include "engine/b/gl/G.h"', "folder engine/b may not include folder engine/b/gl"),
            ("app/bot/Bot.cpp", '#include "engine/b/gl/G.h"', None),
            ("game/x/X.cpp", '  #  include "../y/Y.h"', "folder game/x may not include folder game/y"),
            ("game/x/X.cpp", '#include "support/Fixture.h"', None),
            ("game/x/X.cpp", "#include <game/y/Y.h>", None),
        ]
        headers = {p: "" for p in ["engine/a/A.h", "engine/b/B.h", "engine/b/gl/G.h", "game/x/X.h", "game/y/Y.h"]}
        for path, line, expected in cases:
            with self.subTest(path=path, line=line):
                problems = self.problems_for({**headers, path: "// first\n" + line + "\n"})
                self.assertEqual(problems, [f"{path}:2: {expected}"] if expected else [])

    def test_a_file_in_an_unlisted_folder_is_reported_once(self):
        problems = self.problems_for({"game/z/Z.cpp": "", "game/z/Z.h": "", "game/x/X.cpp": '#include "game/z/Z.h"'})
        self.assertEqual(problems, ["game/z: folder has no row in the layers table"])


class RulesTest(unittest.TestCase):
    def test_the_game_order_and_groups_expand(self):
        rules = check_layers.parse_rules(RULES)
        self.assertEqual(rules["game/y"], {"engine/a", "engine/b", "game/x"})
        self.assertEqual(rules["app"], {"engine/a", "engine/b", "engine/b/gl", "game/x", "game/y"})

    def test_tables_that_would_let_a_cycle_or_the_engine_into_the_game_are_refused(self):
        bad = [
            table(("`engine/a`", "`engine/b`"), ("`engine/b`", "`engine/a`"), ("`game`", "`x`")),
            table(("`engine/a`", "`game/x`"), ("`game`", "`x`")),
            table(("`engine/a`", "`engine/c`"), ("`game`", "`x`")),
            table(("`engine/a`", "—")),
            "no markers here",
        ]
        for text in bad:
            with self.subTest(text=text):
                with self.assertRaises(check_layers.RulesError):
                    check_layers.parse_rules(text)


if __name__ == "__main__":
    unittest.main()
