#!/usr/bin/env python3
"""Remakes the play-through's pictures in docs/screens/ from the real binary, headless, along the path of
tests/e2e/playthrough (its touch script and its steps): one picture per step, playthrough-NN-<step>.png at
1280x720, and a short animated GIF of the whole game, playthrough.gif (one frame a second of play, small and
with few colours). Needs imagemagick's convert.
Run after a build: python3 tools/playthrough_screens.py [BUILD_DIR]"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
PATH_DIR = os.path.join(REPO, "tests", "e2e", "playthrough")
SCREENS = os.path.join(REPO, "docs", "screens")
SIZE = (1280, 720)
GIF_START = 300         # the menu is up by then; before it the boot's black screen (which, first in the GIF,
                        # would also make convert write every picture in grey)
GIF_EVERY = 60          # frames of play between two pictures of the GIF: one a second at 60 frames a second
GIF_DELAY = 25          # hundredths of a second each picture shows: the game runs four times as fast
GIF_SIZE = "320x180"
GIF_COLOURS = 48


def steps():
    """[(frame, name)] of tests/e2e/playthrough/steps.txt, in order."""
    out = []
    with open(os.path.join(PATH_DIR, "steps.txt")) as f:
        for line in f:
            words = line.split()
            if len(words) == 2 and words[0].isdigit():
                out.append((int(words[0]), words[1]))
    return out


def assets(build, work):
    """The asset folder the path plays in: the staged one, through the path's overlay while it has one."""
    staged = os.path.join(build, "assets")
    overlay = os.path.join(PATH_DIR, "overlay.cmake")
    if not os.path.exists(overlay):
        return staged
    made = os.path.join(work, "assets")
    subprocess.run(["cmake", "-DSRC=" + staged, "-DDST=" + made, "-P", overlay], check=True,
                   stdout=subprocess.DEVNULL)
    return made


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build"))
    game = os.path.join(build, "app", "lavimo")
    if not os.path.exists(game):
        sys.exit("playthrough_screens: no game at %s (build first)" % game)
    if not shutil.which("convert"):
        sys.exit("playthrough_screens: imagemagick's convert is missing (apt-get install imagemagick)")
    path = steps()
    last = path[-1][0]
    gif_frames = list(range(GIF_START, last + 1, GIF_EVERY))
    shots_at = sorted(set(gif_frames) | {f for f, _ in path})
    work = tempfile.mkdtemp(prefix="playthrough-screens-")
    shots = os.path.join(work, "shots")
    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"), SDL_VIDEODRIVER="dummy",
               SDL_AUDIODRIVER="dummy")
    run = subprocess.run([game, "--headless", "--fixed-dt", "0.0166667", "--seed", "7", "--size", "%dx%d" % SIZE,
                          "--frames", str(last + 10), "--assets", assets(build, work),
                          "--touches", os.path.join(PATH_DIR, "playthrough.touches"),
                          "--screenshot", shots, "--screenshot-at", ",".join(str(s) for s in shots_at)],
                         env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit("playthrough_screens: the game failed (%d):\n%s" % (run.returncode, run.stderr[-3000:]))
    shot = lambda frame: os.path.join(shots, "frame-%06d.png" % frame)  # noqa: E731
    for old in os.listdir(SCREENS):
        if old.startswith("playthrough-") and old.endswith(".png"):
            os.remove(os.path.join(SCREENS, old))
    for i, (frame, name) in enumerate(path, 1):
        out = "playthrough-%02d-%s.png" % (i, name)
        shutil.copyfile(shot(frame), os.path.join(SCREENS, out))
        print("docs/screens/" + out)
    # The GIF: the steps held a little longer than the pictures between them.
    args = ["convert", "-loop", "0"]
    step_frames = {f for f, _ in path}
    for frame in shots_at:
        args += ["-delay", str(GIF_DELAY * 3 if frame in step_frames else GIF_DELAY), shot(frame)]
    gif = os.path.join(SCREENS, "playthrough.gif")
    args += ["-resize", GIF_SIZE, "+dither", "-colors", str(GIF_COLOURS), "-layers", "Optimize", gif]
    subprocess.run(args, check=True)
    print("docs/screens/playthrough.gif (%d pictures, %.0f kB)" % (len(shots_at), os.path.getsize(gif) / 1024))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
