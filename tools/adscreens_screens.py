#!/usr/bin/env python3
"""Remakes the own networks' advertisement pictures in docs/screens/ from the real binary: the interstitial on a
16:9 screen held wide and upright (during its countdown), the banner with icon and title, and the banner of one
wide picture. The pictures on them are painted by the demo scenes (app/OwnAdsDemo).
Run after a build: python3 tools/adscreens_screens.py [BUILD_DIR]"""

import tempfile

from screens_common import remake, shoot

SHOT_AT = 60
PICTURES = [  # file name, scene, screen size
    ("adscreens-1-interstitial-landscape.png", "OwnAdsInterstitialDemo", (1280, 720)),
    ("adscreens-2-interstitial-portrait.png", "OwnAdsInterstitialDemo", (720, 1280)),
    ("adscreens-3-banner.png", "OwnAdsBannerDemo", (1280, 720)),
    ("adscreens-4-banner-image.png", "OwnAdsBannerImageDemo", (1280, 720)),
]


def shoot_scene(game, scene, size):
    return shoot(game, tempfile.mkdtemp(prefix="adscreens-"), size, SHOT_AT, ["--scene", scene])


if __name__ == "__main__":
    remake(PICTURES, shoot_scene)
