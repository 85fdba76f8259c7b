#!/usr/bin/env python3
"""Remakes the own networks' advertisement pictures in docs/screens/ from the real binary: the interstitial on a
16:9 screen held wide and upright (during its countdown), the banner with icon and title, and the banner of one
wide picture. The pictures on them are painted by the demo scenes (app/OwnAdsDemo).
Run after a build: python3 tools/adscreens_screens.py [BUILD_DIR]"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
SHOT_AT = 60
PICTURES = [  # file name, scene, screen size
    ("adscreens-1-interstitial-landscape.png", "OwnAdsInterstitialDemo", (1280, 720)),
    ("adscreens-2-interstitial-portrait.png", "OwnAdsInterstitialDemo", (720, 1280)),
    ("adscreens-3-banner.png", "OwnAdsBannerDemo", (1280, 720)),
    ("adscreens-4-banner-image.png", "OwnAdsBannerImageDemo", (1280, 720)),
]


def shoot(game, scene, size):
    work = tempfile.mkdtemp(prefix="adscreens-")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=work)
    subprocess.run([game, "--headless", "--frames", str(SHOT_AT + 1), "--fixed-dt", "0.0166667", "--size",
                    f"{size[0]}x{size[1]}", "--scene", scene, "--screenshot", work, "--screenshot-at", str(SHOT_AT)],
                   check=True, env=env, capture_output=True, text=True)
    return os.path.join(work, f"frame-{SHOT_AT:06d}.png")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    game = os.path.join(build, "app", "lavimo")
    screens = os.path.join(REPO, "docs", "screens")
    for name, scene, size in PICTURES:
        shutil.copy(shoot(game, scene, size), os.path.join(screens, name))
        print(f"{name}: {scene} {size[0]}x{size[1]}")


if __name__ == "__main__":
    main()
