"""The common washing images: textures the car painter repeats over a car from its top-left corner (x mod
width, y mod height), so each one covers its whole tile and wraps without a seam: every shape that crosses an
edge is drawn again one tile over on the other side."""

import math
import random

from svg import circle_path, doc, ellipse_path, fillonly, path, smooth_closed

TILE = 256


def wrapped(w, h, x, y, reach, draw):
    """draw(x, y) at (x, y) and at every copy one tile over that still reaches into the tile."""
    out = ""
    for dx in (-w, 0, w):
        for dy in (-h, 0, h):
            cx, cy = x + dx, y + dy
            if -reach < cx < w + reach and -reach < cy < h + reach:
                out += draw(cx, cy)
    return out


def lump(rnd, x, y, r, wobble=0.35, n=10):
    """The outline points of a soft irregular lump around (x, y), relative to it."""
    return [(r * (1 + rnd.uniform(-wobble, wobble)) * math.cos(a), r * (1 + rnd.uniform(-wobble, wobble)) * math.sin(a))
            for a in [i * 2 * math.pi / n + rnd.uniform(-0.2, 0.2) for i in range(n)]]


def lumps(rnd, w, h, count, rmin, rmax, colours, opacity, wobble=0.35):
    out = ""
    for _ in range(count):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(rmin, rmax)
        pts = lump(rnd, x, y, r, wobble)
        col = rnd.choice(colours)
        out += wrapped(w, h, x, y, r * 1.5, lambda cx, cy, pts=pts, col=col:
                       fillonly(smooth_closed([(cx + px, cy + py) for px, py in pts]), col, opacity))
    return out


def specks(rnd, w, h, count, rmin, rmax, colours, opacity):
    out = ""
    for _ in range(count):
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(rmin, rmax)
        col = rnd.choice(colours)
        out += wrapped(w, h, x, y, r + 1, lambda cx, cy, r=r, col=col: fillonly(circle_path(cx, cy, r), col, opacity))
    return out


def mud(seed):
    """Thick brown mud: a coat of mixed browns, thin in places so the car's lines just show, with darker
    clumps that carry a wet glint, and splashes."""
    rnd = random.Random(seed)
    w = h = TILE
    out = f'<rect width="{w}" height="{h}" fill="#6e4a2a" opacity="0.74"/>'
    out += lumps(rnd, w, h, 30, 20, 44, ["#7d5532", "#633f22", "#876038", "#5a391f"], 0.6, 0.2)
    out += lumps(rnd, w, h, 28, 7, 18, ["#4a2d16", "#3f2613", "#553419"], 0.88, 0.3)
    for _ in range(16):  # the wet glint on top of a clump
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(5, 11)
        out += wrapped(w, h, x, y, r + 4, lambda cx, cy, r=r: path(
            f"M{cx - r:.1f},{cy:.1f} Q{cx:.1f},{cy - r * 0.8:.1f} {cx + r:.1f},{cy - r * 0.1:.1f}",
            stroke="#b08660", sw=3, opacity=0.6))
    out += specks(rnd, w, h, 70, 1.5, 4.5, ["#3a2412", "#4f3119", "#9a7048"], 0.9)
    return doc(w, h, out)


def film(seed, fill, opacity, lumps_of, specks_of):
    """A thin layer of dirt: a see-through ground, lumps (count, sizes, colours, opacity, wobble), then specks."""
    rnd = random.Random(seed)
    w = h = TILE
    out = f'<rect width="{w}" height="{h}" fill="{fill}" opacity="{opacity}"/>'
    out += lumps(rnd, w, h, *lumps_of)
    out += specks(rnd, w, h, *specks_of)
    return doc(w, h, out)


def grime(seed):
    """A lighter grey-brown film of road grime with speckles: half transparent, it shows where the mud is thin."""
    return film(seed, "#9c8a72", 0.55, (22, 18, 40, ["#8a7660", "#a8967c", "#7c6a56"], 0.35, 0.3),
                (140, 1, 3.2, ["#5e4c3a", "#6b5846", "#c2b29a"], 0.8))


def wheel_grime(seed):
    """Dark grey-brown wheel grime: brake dust and road dirt caked on the tyre and rim."""
    return film(seed, "#4b4037", 0.85, (30, 14, 34, ["#3b322b", "#574a3e", "#2f2823"], 0.8, 0.35),
                (110, 1, 3.5, ["#241e1a", "#75685a", "#8a7b69"], 0.85))


FOAM_DEFS = ('<radialGradient id="bubble" cx="0.42" cy="0.36" r="0.7">'
             '<stop offset="0" stop-color="#ffffff"/><stop offset="0.65" stop-color="#f1f9ff"/>'
             '<stop offset="1" stop-color="#bfe0f7"/></radialGradient>')


def foam(seed):
    """Soap lather: a white coat packed with bubbles of many sizes, each softly shaded with a glint."""
    rnd = random.Random(seed)
    w = h = TILE
    out = f'<rect width="{w}" height="{h}" fill="#eef7fd" opacity="0.9"/>'
    bubbles = [(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(14, 30)) for _ in range(26)]
    bubbles += [(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(6, 13)) for _ in range(70)]
    bubbles += [(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(2.5, 5)) for _ in range(90)]

    def bubble(cx, cy, r):
        b = fillonly(circle_path(cx, cy, r), "url(#bubble)")
        b += path(circle_path(cx, cy, r), stroke="#a9d2ee", sw=max(1, r * 0.09), opacity=0.9)
        b += fillonly(ellipse_path(cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.15), "#ffffff", 0.95)
        return b

    for x, y, r in bubbles:
        out += wrapped(w, h, x, y, r + 2, lambda cx, cy, r=r: bubble(cx, cy, r))
    return doc(w, h, out, FOAM_DEFS)


def water(seed):
    """A wet, glossy sheen: a faint blue film with running droplets and light streaks. Mostly see-through,
    so a wet clean car still shows its colour."""
    rnd = random.Random(seed)
    w, h = 2 * TILE, TILE
    out = f'<rect width="{w}" height="{h}" fill="#9fd6ff" opacity="0.14"/>'
    for _ in range(9):  # highlight streaks, slanted the way the light falls
        x, y, length, sw = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(50, 120), rnd.uniform(3, 7)
        out += wrapped(w, h, x, y, length, lambda cx, cy, length=length, sw=sw: path(
            f"M{cx:.1f},{cy:.1f} l{length * 0.35:.1f},{length:.1f}", stroke="#ffffff", sw=sw, opacity=0.28))
    for _ in range(46):  # droplets: a darker rim below, a bright glint above
        x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(2.5, 8)

        def drop(cx, cy, r=r):
            d = fillonly(ellipse_path(cx, cy, r, r * 1.2), "#7cc4f2", 0.35)
            d += path(f"M{cx - r * 0.8:.1f},{cy + r * 0.5:.1f} Q{cx:.1f},{cy + r * 1.3:.1f} {cx + r * 0.8:.1f},{cy + r * 0.5:.1f}",
                      stroke="#3f93cc", sw=max(1, r * 0.3), opacity=0.4)
            d += fillonly(circle_path(cx - r * 0.3, cy - r * 0.45, r * 0.3), "#ffffff", 0.9)
            return d
        out += wrapped(w, h, x, y, r * 1.4 + 2, drop)
    return doc(w, h, out)


# What each image shows, for the inventory and docs/content.md. The painter draws the body's mud as the wisp
# dirt over the sprayer dirt, the wheels' as the brush dirt.
LOOKS = {
    "washing_dirt_brush": "wheel dirt: dark grey-brown grime, nearly opaque",
    "washing_dirt_sprayer": "body dirt under the mud: a lighter grey-brown grime film with speckles, half transparent",
    "washing_dirt_wisp": "body mud: thick brown mud with darker clumps and splashes, mostly opaque",
    "washing_foam": "lather: white and pale-blue soap bubbles of many sizes, mostly opaque",
    "washing_water": "wet look: a faint pale-blue film with droplets and light streaks, mostly see-through",
}


def washing_images():
    return {"washing_dirt_wisp": mud(21), "washing_dirt_sprayer": grime(22), "washing_dirt_brush": wheel_grime(23),
            "washing_foam": foam(24), "washing_water": water(25)}
