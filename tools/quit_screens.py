#!/usr/bin/env python3
"""Remakes the quit dialog's pictures in docs/screens/ from the real binary: the back key on the menu, on a
16:9 screen held wide (English, Arabic, Japanese devices) and upright (English).
Run after a build: python3 tools/quit_screens.py [BUILD_DIR]"""

import os
import tempfile

from screens_common import remake, shoot

BACK_AT, SHOT_AT = 200, 240
PICTURES = [  # file name, device locale, screen size
    ("quit-dialog-english.png", "en_US.UTF-8", (1280, 720)),
    ("quit-dialog-arabic.png", "ar_EG.UTF-8", (1280, 720)),
    ("quit-dialog-japanese.png", "ja_JP.UTF-8", (1280, 720)),
    ("quit-dialog-portrait.png", "en_US.UTF-8", (720, 1280)),
]


def shoot_back(game, locale, size):
    work = tempfile.mkdtemp(prefix="quit-")
    script = os.path.join(work, "back.touches")
    with open(script, "w") as f:
        f.write(f"{BACK_AT} back\n")
    return shoot(game, work, size, SHOT_AT, ["--touches", script], {"LC_ALL": locale})


if __name__ == "__main__":
    remake(PICTURES, shoot_back)
