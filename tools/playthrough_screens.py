#!/usr/bin/env python3
"""Remakes the play-through's pictures in docs/screens/ from the real binary, headless, along the path of
tests/e2e/playthrough (its touch script and its steps): one picture per step, playthrough-NN-<step>.png at
640x360, a short animated GIF of the whole game, playthrough.gif (the steps, small and with few colours), and playthrough.md that shows them. Needs imagemagick's convert.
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
SIZE = (640, 360)      # the test's size
GIF_DELAY = 90          # hundredths of a second each step shows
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
    shots_at = [f for f, _ in path]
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
    with open(os.path.join(SCREENS, "playthrough.md"), "w") as f:
        f.write("# The whole game, step by step\n\nRemade by `tools/playthrough_screens.py` along the headless path "
                "of `tests/e2e/playthrough` (its steps in `steps.txt`).\n\n![the whole game](playthrough.gif)\n\n")
        for i, (frame, name) in enumerate(path, 1):
            f.write("%d. `%s` (frame %d)\n\n   ![%s](playthrough-%02d-%s.png)\n\n" % (i, name, frame, name, i, name))
    print("docs/screens/playthrough.md")
    args = ["convert", "-loop", "0"]
    for frame in shots_at:
        args += ["-delay", str(GIF_DELAY), shot(frame)]
    gif = os.path.join(SCREENS, "playthrough.gif")
    args += ["-resize", GIF_SIZE, "+dither", "-colors", str(GIF_COLOURS), "-layers", "Optimize", gif]
    subprocess.run(args, check=True)
    print("docs/screens/playthrough.gif (%d pictures, %.0f kB)" % (len(shots_at), os.path.getsize(gif) / 1024))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
