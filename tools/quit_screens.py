#!/usr/bin/env python3
"""Remakes the quit dialog's pictures in docs/screens/ from the real binary: the back key on the menu, on a
16:9 screen held wide (English, Arabic, Japanese devices) and upright (English).
Run after a build: python3 tools/quit_screens.py [BUILD_DIR]"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
BACK_AT, SHOT_AT = 200, 240
PICTURES = [  # file name, device locale, screen size
    ("quit-dialog-english.png", "en_US.UTF-8", (1280, 720)),
    ("quit-dialog-arabic.png", "ar_EG.UTF-8", (1280, 720)),
    ("quit-dialog-japanese.png", "ja_JP.UTF-8", (1280, 720)),
    ("quit-dialog-portrait.png", "en_US.UTF-8", (720, 1280)),
]


def shoot(game, locale, size):
    work = tempfile.mkdtemp(prefix="quit-")
    script = os.path.join(work, "back.touches")
    with open(script, "w") as f:
        f.write(f"{BACK_AT} back\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=work, LC_ALL=locale)
    subprocess.run([game, "--headless", "--frames", str(SHOT_AT + 1), "--fixed-dt", "0.0166667", "--size",
                    f"{size[0]}x{size[1]}", "--touches", script, "--screenshot", work, "--screenshot-at",
                    str(SHOT_AT)], check=True, env=env, capture_output=True, text=True)
    return os.path.join(work, f"frame-{SHOT_AT:06d}.png")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    game = os.path.join(build, "app", "lavimo")
    screens = os.path.join(REPO, "docs", "screens")
    for name, locale, size in PICTURES:
        shutil.copy(shoot(game, locale, size), os.path.join(screens, name))
        print(f"{name}: {locale} {size[0]}x{size[1]}")


if __name__ == "__main__":
    main()
