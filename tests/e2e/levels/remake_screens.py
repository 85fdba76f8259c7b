#!/usr/bin/env python3
"""Remakes the level pictures in docs/screens/ from the real binary, headless, along the path of
tests/e2e/levels (levels.touches): the menu's main panel and its car selection, the road with the clean police car
and with the car fully dirty, and the workshop; and the main panel on four screen shapes.
Run after a build: python3 tests/e2e/levels/remake_screens.py [BUILD_DIR]"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SCREENS = os.path.join(REPO, "docs", "screens")
# Frames of the path in levels.touches (the same as its test's screenshots) and the picture each becomes.
PATH_SHOTS = {370: "levels-1-menu.png", 1140: "levels-1-menu-cars.png", 1580: "levels-2-road.png",
              2000: "levels-2-road-dirty.png", 2600: "levels-3-workshop.png"}
# The main panel (it stands from about frame 330) on a phone held upright, a tablet, a wide and an ultra-wide
# window.
SHAPES = {"9x21": (540, 1260), "3x4": (768, 1024), "16x9": (1280, 720), "21x9": (1680, 720)}


def run(game, size, frames, shots, touches=None):
    work = tempfile.mkdtemp(prefix="level-screens-")
    args = [game, "--headless", "--fixed-dt", "0.0166667", "--seed", "7", "--size", "%dx%d" % size,
            "--frames", str(frames), "--screenshot", work, "--screenshot-at", ",".join(str(s) for s in shots)]
    if touches:
        args += ["--touches", touches]
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"), SDL_VIDEODRIVER="dummy",
               SDL_AUDIODRIVER="dummy")
    subprocess.run(args, env=env, check=True, stdout=subprocess.DEVNULL)
    return work


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    game = os.path.join(build, "app", "lavimo")
    if not os.path.exists(game):
        sys.exit("remake_screens: no game at %s (build first)" % game)
    work = run(game, (1280, 720), max(PATH_SHOTS) + 10, sorted(PATH_SHOTS), os.path.join(HERE, "levels.touches"))
    for frame, name in PATH_SHOTS.items():
        shutil.copyfile(os.path.join(work, "frame-%06d.png" % frame), os.path.join(SCREENS, name))
        print("docs/screens/" + name)
    shutil.rmtree(work)
    for shape, size in SHAPES.items():
        work = run(game, size, 380, [370])
        shutil.copyfile(os.path.join(work, "frame-000370.png"), os.path.join(SCREENS, "menu-%s.png" % shape))
        print("docs/screens/menu-%s.png" % shape)
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
