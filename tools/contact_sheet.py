#!/usr/bin/env python3
"""Builds docs/screens/contact-sheet.png: every picture of the inventory, grouped as listed.
Run after the asset stage: python3 tools/contact_sheet.py [BUILD_DIR]"""

import collections
import html
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
CELL, COLS, HEAD = 150, 14, 44


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    staged = os.path.join(build, "assets")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(REPO, "docs", "screens", "contact-sheet.png")
    groups = collections.OrderedDict()
    for line in open(os.path.join(REPO, "assets", "inventory.tsv")):
        if line.startswith("#"):
            continue
        path, kind, w, h, group = line.rstrip("\n").split("\t")[:5]
        if kind in ("image", "bytes", "tile"):
            groups.setdefault(group, []).append((path, int(w), int(h)))
    body, y = [], 10
    for group, items in groups.items():
        body.append(f'<text x="12" y="{y + 30}" font-family="Andika, DejaVu Sans" font-size="26" fill="#2d2240">{html.escape(group)}</text>')
        y += HEAD
        for i, (path, w, h) in enumerate(items):
            cx, cy = (i % COLS) * CELL + 6, y + (i // COLS) * CELL
            s = min(1.0, (CELL - 14) / max(w, h))
            dw, dh = w * s, h * s
            body.append(f'<rect x="{cx}" y="{cy}" width="{CELL - 6}" height="{CELL - 6}" rx="10" fill="#ffffff" opacity="0.7"/>')
            body.append(f'<image href="{html.escape(path)}" x="{cx + (CELL - 6 - dw) / 2:.1f}" y="{cy + (CELL - 6 - dh) / 2:.1f}" '
                        f'width="{dw:.1f}" height="{dh:.1f}"/>')
        y += ((len(items) + COLS - 1) // COLS) * CELL + 10
    W = COLS * CELL + 12
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{y}">'
           f'<rect width="{W}" height="{y}" fill="#cfeaff"/>{"".join(body)}</svg>')
    tmp = os.path.join(staged, "contact-sheet.tmp.svg")  # rsvg reads pictures only beside or below the file
    with open(tmp, "w") as f:
        f.write(svg)
    subprocess.run(["rsvg-convert", "--format=png", "--output", out, tmp], check=True)
    os.unlink(tmp)
    print(out, W, y)


if __name__ == "__main__":
    main()
