#!/usr/bin/env python3
"""Remakes the rate dialog's picture in docs/screens/ from the real binary: the service test panel's rate
button tapped on a 16:9 screen held wide (English device).
Run after a build: python3 tools/rate_screens.py [BUILD_DIR]"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
TAP_AT, SHOT_AT = 60, 100
RATE_BUTTON = (0.166, 0.945)  # the panel's top-left cell, in viewport units (y from the bottom)


def shoot(game, size):
    work = tempfile.mkdtemp(prefix="rate-")
    script = os.path.join(work, "rate.touches")
    with open(script, "w") as f:
        f.write(f"units viewport\n{TAP_AT} tap 0 {RATE_BUTTON[0]} {RATE_BUTTON[1]}\n")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=work,
               LC_ALL="en_US.UTF-8")
    subprocess.run([game, "--headless", "--scene", "ServiceTest", "--frames", str(SHOT_AT + 1), "--fixed-dt",
                    "0.0166667", "--size", f"{size[0]}x{size[1]}", "--touches", script, "--screenshot", work,
                    "--screenshot-at", str(SHOT_AT)], check=True, env=env, capture_output=True, text=True)
    return os.path.join(work, f"frame-{SHOT_AT:06d}.png")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    game = os.path.join(build, "app", "lavimo")
    target = os.path.join(REPO, "docs", "screens", "rate-dialog.png")
    shutil.copy(shoot(game, (1280, 720)), target)
    print(f"{os.path.relpath(target, REPO)}: en_US 1280x720")


if __name__ == "__main__":
    main()
