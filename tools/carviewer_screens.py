#!/usr/bin/env python3
"""Remakes the car viewer's pictures in docs/screens/ from the real binary: every car dirty (one sheet), one car
half washed, one painted with a sticker and new tyres, one with a toy on every decor place while driving, and
the road with passing traffic. Run after a build: python3 tools/carviewer_screens.py [BUILD_DIR]"""

import base64
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
SIZE = (1280, 720)
# The viewer's buttons in viewport units at 16:9 (the scene places them in world units; y runs up).
BUTTONS = {"left": (0.078, 0.35), "right": (0.922, 0.35), "dirty": (0.095, 0.88), "wash": (0.23, 0.88),
           "paint": (0.365, 0.88), "sticker": (0.5, 0.88), "tires": (0.635, 0.88), "toys": (0.77, 0.88),
           "drive": (0.905, 0.88)}


def run(game, name, taps, frames, shots_at, car=0):
    """Shows car `car` (right arrow taps), then plays taps [(frame, button)] with frames counted from then, and
    returns {frame: png path} of the frames asked for (counted the same way)."""
    work = tempfile.mkdtemp(prefix=f"carviewer-{name}-")
    # The viewer shows its first car once the pictures are cached (about frame 130): taps start after that.
    ready = 240
    offset = ready + 10 * car
    taps = [(f, "right") for f in range(ready, offset, 10)] + [(f + offset, b) for f, b in taps]
    frames += offset
    script = os.path.join(work, "taps.touches")
    with open(script, "w") as f:
        f.write("units viewport\n")
        for frame, button in taps:
            x, y = BUTTONS[button]
            f.write(f"{frame} tap 0 {x} {y}\n")
    shots = os.path.join(work, "shots")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=work)
    subprocess.run([game, "--headless", "--scene", "CarViewer", "--frames", str(frames), "--fixed-dt", "0.0166667",
                    "--seed", "3", "--size", f"{SIZE[0]}x{SIZE[1]}", "--touches", script, "--screenshot", shots,
                    "--screenshot-at", ",".join(str(s + offset) for s in shots_at)], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    return {s: os.path.join(shots, f"frame-{s + offset:06d}.png") for s in shots_at}


def sheet(pictures, out, cols=4):
    """Lays pictures out in a grid at half size with rsvg-convert."""
    w, h = SIZE[0] // 2, SIZE[1] // 2
    rows = (len(pictures) + cols - 1) // cols
    body = []
    for i, p in enumerate(pictures):
        data = base64.b64encode(open(p, "rb").read()).decode()
        body.append(f'<image x="{(i % cols) * w}" y="{(i // cols) * h}" width="{w}" height="{h}" '
                    f'href="data:image/png;base64,{data}"/>')
    svg = out + ".svg"
    with open(svg, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * w}" height="{rows * h}">{"".join(body)}</svg>')
    subprocess.run(["rsvg-convert", "-o", out, svg], check=True)
    os.remove(svg)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    game = os.path.join(build, "app", "lavimo")
    screens = os.path.join(REPO, "docs", "screens")
    # Every car dirty: the dirt button, then the next car, eight times.
    taps, at = [], []
    for car in range(8):
        start = 20 + 40 * car
        taps += [(start, "dirty"), (start + 30, "right")]
        at.append(start + 25)
    shots = run(game, "dirty", taps, at[-1] + 2, at)
    sheet([shots[a] for a in at], os.path.join(screens, "carviewer-1-every-car-dirty.png"))
    # One car dirty, then washed half way.
    shots = run(game, "wash", [(20, "dirty"), (40, "wash")], 102, [100], car=2)
    shutil.copy(shots[100], os.path.join(screens, "carviewer-2-half-washed.png"))
    # Painted, with a sticker and new tyres.
    shots = run(game, "paint", [(20, "paint"), (30, "sticker"), (40, "tires")], 222, [220], car=1)
    shutil.copy(shots[220], os.path.join(screens, "carviewer-3-painted-sticker-tyres.png"))
    # A toy on every decor place, driving so the toys play.
    shots = run(game, "toys", [(20, "toys"), (40, "drive")], 242, [240], car=1)
    shutil.copy(shots[240], os.path.join(screens, "carviewer-4-toys-driving.png"))
    # The road and the passing traffic while the car drives.
    shots = run(game, "road", [(20, "drive")], 142, [140], car=6)
    shutil.copy(shots[140], os.path.join(screens, "carviewer-5-road-traffic.png"))


if __name__ == "__main__":
    main()
