#!/usr/bin/env python3
"""The layer check on small trees of its own: a clean tree passes, and each kind of fault fails with the file and
line that carry it."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layercheck  # noqa: E402

TABLE = """\
# bottom up
low   :
mid   : low        | SDL
side  : low
high  : mid side
tests : *          | *
"""

CLEAN = {
    "tools/layercheck/layers.txt": TABLE,
    "CMakeLists.txt": "set(LAVIMO_MODULES\n  low mid side\n  high)  # the modules\n",
    "low/CMakeLists.txt": "lavimo_library(low_lib SOURCES Low.cpp)\n",
    "low/Low.h": "#pragma once\n",
    "low/Low.cpp": '#include "low/Low.h"\n#include <vector>\n',
    "mid/CMakeLists.txt": "lavimo_library(mid_lib SOURCES Mid.cpp\n  PUBLIC low_lib\n  PRIVATE SDL2::SDL2)\n",
    "mid/Mid.h": '#pragma once\n#include "low/Low.h"\n',
    "mid/Mid.cpp": '#include "mid/Mid.h"\n#include <SDL.h>\n',
    "side/CMakeLists.txt": "# a sibling of mid\nlavimo_library(side_lib SOURCES Side.cpp PUBLIC low_lib)\n",
    "side/Side.cpp": '#include "low/Low.h"\n',
    "high/CMakeLists.txt": "lavimo_library(high_lib SOURCES High.cpp PUBLIC mid_lib)\n"
                           "target_link_libraries(high_lib PRIVATE side_lib low_lib)\n",
    "high/High.cpp": '#include "mid/Mid.h"\n#include "side/Side.h"\n#include "low/Low.h"\n',
    "tests/HighTest.cpp": '#include "high/High.h"\n#include <SDL_image.h>\n#include <sqlite3.h>\n',
}

# name, files replaced or added, expected "file:line:" and words of the message
FAULTS = [
    ("include of a layer above", {"low/Low.cpp": '#include <vector>\n#include "mid/Mid.h"\n'},
     "low/Low.cpp:2:", "'mid' is a layer above 'low'"),
    ("include of a sibling it may not see", {"side/Side.cpp": '#include "low/Low.h"\n\n#include "mid/Mid.h"\n'},
     "side/Side.cpp:3:", "'side' may not see 'mid'"),
    ("game code includes SDL", {"high/High.cpp": '#include "mid/Mid.h"\n#  include <SDL_mixer.h>\n'},
     "high/High.cpp:2:", "game code and includes <SDL_mixer.h>"),
    ("game code includes Box2D", {"side/Side.cpp": '#include <box2d/box2d.h>\n'},
     "side/Side.cpp:1:", "includes <box2d/box2d.h>"),
    ("a wrapper includes a library it does not wrap", {"mid/Mid.cpp": '#include "mid/Mid.h"\n#include <curl/curl.h>\n'},
     "mid/Mid.cpp:2:", "includes <curl/curl.h>"),
    ("an include by a relative path", {"low/Low.cpp": '#include "../mid/Mid.h"\n'},
     "low/Low.cpp:1:", "by a relative path"),
    ("a library links one above it", {"side/CMakeLists.txt": "lavimo_library(side_lib SOURCES Side.cpp\n"
                                                            "  PUBLIC low_lib\n  PRIVATE high_lib)\n"},
     "side/CMakeLists.txt:1:", "side_lib links high_lib: 'high' is a layer above 'side'"),
    ("a later link call links a sibling", {"side/CMakeLists.txt": "lavimo_library(side_lib SOURCES Side.cpp)\n"
                                                                 "target_link_libraries(side_lib PUBLIC mid_lib)\n"},
     "side/CMakeLists.txt:2:", "side_lib links mid_lib: 'side' may not see 'mid'"),
    ("game code links SDL", {"high/CMakeLists.txt": "lavimo_library(high_lib SOURCES High.cpp PUBLIC mid_lib "
                                                   "SDL2_image::SDL2_image)\n"},
     "high/CMakeLists.txt:1:", "links SDL2_image::SDL2_image, but 'high' does not wrap SDL"),
    ("the top list in another order", {"CMakeLists.txt": "set(LAVIMO_MODULES low side mid high)\n"},
     "CMakeLists.txt:1:", "order differs from the layer table at 'side'"),
    ("the top list names a missing module", {"CMakeLists.txt": "\nset(LAVIMO_MODULES low mid side high levels/menu)\n"},
     "CMakeLists.txt:2:", "module 'levels/menu' has no levels/menu/CMakeLists.txt"),
    ("the top list leaves a layer out", {"CMakeLists.txt": "set(LAVIMO_MODULES low mid high)\n"},
     "CMakeLists.txt:1:", "in the table but not built: side"),
    ("the table lists a dependency below its user", {"tools/layercheck/layers.txt": TABLE.replace(
        "low   :\n", "").replace("tests", "low   :\ntests")},
     "tools/layercheck/layers.txt:2:", "'mid' may include 'low', which is not on an earlier line"),
    ("the table names a folder that does not exist", {"tools/layercheck/layers.txt": TABLE + "levels : high\n"},
     "tools/layercheck/layers.txt:7:", "folder 'levels' does not exist"),
    ("a source folder missing from the table", {"extra/Extra.cpp": '#include "low/Low.h"\n'},
     "extra/Extra.cpp:1:", "folder is not in the layer table"),
]


def make_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def check(files):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        # A build folder is never scanned, whatever it holds.
        make_tree(root, {"build-x/gen/Gen.cpp": '#include "high/High.h"\n#include <SDL.h>\n'})
        return layercheck.Checker(root, os.path.join(root, "tools/layercheck/layers.txt")).run()


class LayerCheck(unittest.TestCase):
    def test_clean_tree_passes(self):
        self.assertEqual(check(CLEAN), [])

    def test_each_fault_is_named_by_file_and_line(self):
        for name, changes, where, words in FAULTS:
            with self.subTest(name):
                problems = check({**CLEAN, **changes})
                self.assertTrue(any(p.startswith(where + " ") and words in p for p in problems),
                                f"expected '{where} ...{words}...', got {problems}")

    def test_drawing_in_the_architecture_doc_follows_the_table(self):
        with tempfile.TemporaryDirectory() as root:
            doc = "# Architecture\n\n<!-- layers:begin -->\n<!-- layers:end -->\n\nmore text\n"
            make_tree(root, {**CLEAN, "docs/architecture.md": doc})
            self.assertEqual(layercheck.main(["--root", root]), 1)
            self.assertEqual(layercheck.main(["--root", root, "--write-doc"]), 0)
            written = open(os.path.join(root, "docs/architecture.md")).read()
            self.assertIn("| `high` | `mid` `side` |  |\n", written)
            self.assertTrue(written.endswith("<!-- layers:end -->\n\nmore text\n"))
            self.assertEqual(layercheck.main(["--root", root]), 0)
            # The table changes, the drawing does not: the check names the doc.
            make_tree(root, {"tools/layercheck/layers.txt": TABLE.replace("high  : mid side", "high  : mid")})
            problems = layercheck.Checker(root, os.path.join(root, "tools/layercheck/layers.txt")).run()
            self.assertTrue(any(p.startswith("docs/architecture.md:4: ") for p in problems), problems)

    def test_command_line_exit_status(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, CLEAN)
            self.assertEqual(layercheck.main(["--root", root]), 0)
            make_tree(root, {"low/Low.cpp": '#include "high/High.h"\n'})
            self.assertEqual(layercheck.main(["--root", root]), 1)


if __name__ == "__main__":
    unittest.main(verbosity=2)
