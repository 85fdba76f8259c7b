#!/usr/bin/env python3
"""Remakes the parent gate's and the settings frame's pictures in docs/screens/ from the real binary, on a 16:9
screen held wide and upright: the menu's gear, the gate (its question read from the game's log), the right
answer, the settings. Run after a build: python3 tools/service_screens.py [BUILD_DIR]"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
SHAPES = {"landscape": (1280, 720), "portrait": (720, 1280)}
GEAR = {"landscape": (0.93, 0.9), "portrait": (0.86, 0.94)}  # viewport units, y up
GATE_READY, ANSWER_AT, SETTINGS_AT = 320, 330, 520


def answer_position(shape, index):
    """The gate's answer button `index` in viewport units: the card is 1.89 wide on a screen 2 units tall,
    scaled to the width when the screen stands upright; its buttons sit 0.4 apart, 0.42 below its middle."""
    w, h = SHAPES[shape]
    width = 2 * w / h
    scale = 1.0 if w >= h else min(1.0, (width - 0.08) / 1.95)
    return 0.5 + (-0.6 + 0.4 * index) * scale / width, 0.5 - 0.42 * scale / 2


def run(game, shape, taps, frames, shot):
    work = tempfile.mkdtemp(prefix=f"service-{shape}-")
    script = os.path.join(work, "taps.touches")
    with open(script, "w") as f:
        f.write("units viewport\n")
        for frame, (x, y) in taps:
            f.write(f"{frame} tap 0 {x:.4f} {y:.4f}\n")
    w, h = SHAPES[shape]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=work)
    out = subprocess.run([game, "--headless", "--frames", str(frames), "--fixed-dt", "0.0166667", "--size",
                          f"{w}x{h}", "--touches", script, "--screenshot", work, "--screenshot-at", str(shot)],
                         check=True, env=env, capture_output=True, text=True)
    return os.path.join(work, f"frame-{shot:06d}.png"), out.stdout + out.stderr


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    game = os.path.join(build, "app", "lavimo")
    screens = os.path.join(REPO, "docs", "screens")
    for shape in SHAPES:
        gear = (150, GEAR[shape])
        gate, log = run(game, shape, [gear], GATE_READY + 1, GATE_READY)
        shutil.copy(gate, os.path.join(screens, f"service-gate-{shape}.png"))
        asked = re.search(r"question (\d+) \+ (\d+), buttons ([\d ]+)", log)
        if not asked:
            sys.exit(f"{shape}: the gate asked nothing (no question in the log)")
        total = int(asked.group(1)) + int(asked.group(2))
        right = [int(n) for n in asked.group(3).split()].index(total)
        settings, _ = run(game, shape, [gear, (ANSWER_AT, answer_position(shape, right))], SETTINGS_AT + 1,
                          SETTINGS_AT)
        shutil.copy(settings, os.path.join(screens, f"service-settings-{shape}.png"))
        print(f"{shape}: {asked.group(0)}; gate and settings written")


if __name__ == "__main__":
    main()
