#!/usr/bin/env python3
"""Records each car body's footprint (where body_back or body_front is at least half opaque) from a staged
asset folder into tests/content/footprints/car_N.png. The content test holds the staged layers against these
masks, so splitting the body into paintable back and line-art front cannot change the car's shape.
Run only when a car's shape is meant to change: python3 tools/art/footprints.py [BUILD_DIR]"""

import os
import sys

import numpy as np

import pngio

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))


def footprint(staged, n):
    folder = os.path.join(staged, "Images", "Cars", f"car_{n}")
    back = pngio.read_rgba(os.path.join(folder, "body_back.bytes"))[..., 3]
    front = pngio.read_rgba(os.path.join(folder, "body_front.bytes"))[..., 3]
    return np.where(np.maximum(back, front) >= 128, 255, 0).astype(np.uint8)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    out = os.path.join(REPO, "tests", "content", "footprints")
    os.makedirs(out, exist_ok=True)
    for n in range(1, 9):
        pngio.write_grey(os.path.join(out, f"car_{n}.png"), footprint(os.path.join(build, "assets"), n))
        print(f"car_{n}.png")


if __name__ == "__main__":
    main()
