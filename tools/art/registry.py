"""Collects every generated file and the inventory rows that describe it."""

import json
import os
import re

ROWS = []      # (staged path, kind, width px, height px, group, note)
FILES = {}     # source path under assets/ -> text


def _size(svg):
    m = re.search(r'width="(\d+)" height="(\d+)"', svg)
    return (int(m.group(1)), int(m.group(2))) if m else (0, 0)


def art(src, svg, group, note="", kind=None, sidecar=None):
    """src is the source path under assets/ ending in .svg or .bytes.svg."""
    FILES[src] = svg
    w, h = _size(svg)
    if src.endswith(".bytes.svg"):
        staged, k = src[:-4], "bytes"
    else:
        staged, k = src[:-4] + ".png", "image"
    if sidecar:
        FILES[src.rsplit(".svg", 1)[0].replace(".bytes", "") + ".sprite.json"] = json.dumps(sidecar) + "\n"
    ROWS.append((staged, kind or k, w, h, group, note))
    return staged


def data(src, obj, group, note=""):
    FILES[src] = json.dumps(obj, indent=1) + "\n"
    ROWS.append((src, "json", 0, 0, group, note))


def sound(src, group, note, kind="sound"):
    ROWS.append((src, kind, 0, 0, group, note))


def write(root):
    for rel, text in sorted(FILES.items()):
        p = os.path.join(root, rel)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        old = open(p).read() if os.path.exists(p) else None
        if old != text:
            with open(p, "w") as f:
                f.write(text)
