#!/usr/bin/env python3
"""The doc check on small trees of its own: true docs pass; a path that is not there and a wrong language count
fail with file and line."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doccheck  # noqa: E402

LOCALES = "group\tkey\t0\t1\t2\r\nlayout\r\n\tsettings\tA\tB\tC\r\n"
CLEAN = {
    "assets/Brumo/Setting/Localelanguage.txt": LOCALES,
    "engine/core/Log.h": "",
    "tests/unit/view/CMakeLists.txt": "",
    "README.md": "Texts in 3 languages (3 of them), see `engine/core/Log.h`, `engine/core/Log` and `tests/unit/view/`.\n"
                 "Sounds at 44.1 kHz; `assets/Fonts/` is staged by the build.\n",
    "docs/architecture.md": "# Architecture\n\nThe 3 interface languages.\n\n## Hooks\n\n| `Scaler::scale` | "
                            "`Clock::Install` |\n\n## Later\n\n`late` is not a hook.\n",
    "view/Scaler.h": "#pragma once\nclass Scaler {\n  using Fn = std::function<bool(int)>;\n  static Fn scale;\n};\n",
    "service/core/Clock.h": "struct Clock {\n  static std::function<long()> Install(std::function<long()> c);\n};\n",
    "tests/unit/view/Fake.h": "static std::function<void()> testOnly;\n",
}

FAULTS = [
    ("a folder that is not there", {"docs/architecture.md": "# A\n\nThe levels are in `levels/menu`.\n"},
     "docs/architecture.md:3:", "names `levels/menu`"),
    ("a file that is not there", {"README.md": "x\n`tests/fuzz/FuzzTemplates.cpp`\n"},
     "README.md:2:", "names `tests/fuzz/FuzzTemplates.cpp`"),
    ("a wrong count", {"README.md": "the language (44 of them)\n"}, "README.md:1:", "says 44 languages"),
    ("a wrong count of interface languages", {"docs/text.md": "\n\nall 4 interface languages\n"},
     "docs/text.md:3:", "has 3"),
    ("a hook the doc leaves out", {"docs/architecture.md": "## Hooks\n`Clock::Install`\n"},
     "view/Scaler.h:4:", "hook `scale` is not in the Hooks section"),
    ("a new function pointer hook", {"toolkit/Level.h": "struct Level {\n\n  static Level* (*current)();\n};\n"},
     "toolkit/Level.h:3:", "hook `current`"),
    ("a hook named only outside the Hooks section",
     {"toolkit/Late.h": "  static std::function<int()> late;\n"}, "toolkit/Late.h:1:", "hook `late`"),
    ("a new Install function", {"platform/prefs/Store.h": "struct Store { static Store* Install(Store* s); };\n"},
     "platform/prefs/Store.h:1:", "hook `Store::Install`"),
    ("a locale file without numbered columns", {"assets/Brumo/Setting/Localelanguage.txt": "group\tkey\t0\t2\r\n"},
     "assets/Brumo/Setting/Localelanguage.txt:1:", "not 'group, key, 0, 1, 2, ...'"),
]


def check(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, rel)) or root, exist_ok=True)
            with open(os.path.join(root, rel), "w", encoding="utf-8", newline="") as f:
                f.write(text)
        return doccheck.check(root)


class DocCheck(unittest.TestCase):
    def test_true_docs_pass(self):
        self.assertEqual(check(CLEAN), [])

    def test_each_untruth_is_named_by_file_and_line(self):
        for name, changes, where, words in FAULTS:
            with self.subTest(name):
                problems = check({**CLEAN, **changes})
                self.assertTrue(any(p.startswith(where + " ") and words in p for p in problems),
                                f"expected '{where} ...{words}...', got {problems}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
