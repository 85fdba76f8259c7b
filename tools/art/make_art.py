#!/usr/bin/env python3
"""Writes every SVG and data file of the game's art under assets/ and the inventory
(assets/inventory.tsv). Run: python3 tools/art/make_art.py"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import registry  # noqa: E402
import cars  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


GROUP_ORDER = ["car ", "stickers", "washing (plugin)", "tyres", "palette", "decor toys", "particles", "landscape: ",
               "landscape props", "road items", "introduction", "ambient actors", "menu", "menu and level buttons",
               "workshop rooms", "automatic wash", "dryer", "hand tools", "workshop buttons", "choice board", "sounds", "music"]


def group_rank(group):
    best = len(GROUP_ORDER)
    for i, g in enumerate(GROUP_ORDER):
        if group == g or (g.endswith(" ") and group.startswith(g)):
            best = i
    return best


def natural(path):
    """Orders paint_2 before paint_10."""
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", path)]


def main():
    cars.build()
    for mod in ("items", "scenery", "workshop", "flags", "car_templates", "level_templates", "decor_templates"):
        try:
            __import__(mod).build()
        except ModuleNotFoundError as e:
            if e.name != mod:
                raise
    try:
        import sounds_inventory
        sounds_inventory.build()
    except ModuleNotFoundError as e:
        if e.name != "sounds_inventory":
            raise
    registry.write(ROOT)
    rows = sorted(set(registry.ROWS), key=lambda r: (group_rank(r[4]), natural(r[0])))
    with open(os.path.join(ROOT, "inventory.tsv"), "w") as f:
        f.write("# path\tkind\twidth_px\theight_px\tgroup\tnote\n")
        for r in rows:
            f.write("\t".join(str(x) for x in r) + "\n")
    import content_doc
    content_doc.write(rows)
    print(f"{len(registry.FILES)} files, {len(rows)} inventory rows")


if __name__ == "__main__":
    main()
