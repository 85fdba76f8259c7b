"""Stickers, tyres, the paint palette, the decor toys, particles and the common washing images (drawn in washing.py)."""

import math
import random

from svg import (INK, LINE, LINE_S, PPU, circle, circle_path, doc, ellipse_path, fillonly, g, light, part,
                 path, poly_path, rr_path, shade, smooth_closed, star_pts, stroke)
import registry
from washing import LOOKS, washing_images


def inner(svg):
    return svg.split(">", 1)[1].rsplit("</svg>", 1)[0]


def solid(d, col, sw=LINE_S, box=None, hl=True):
    return part(d, col, sw=sw, box=box, hl=hl)


def box_of(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))


def shape(pts, col, sw=LINE_S, hl=True):
    return solid(poly_path(pts), col, sw, box_of(pts), hl)


def blob(d, col, box, sw=LINE_S):
    return solid(d, col, sw, box)


# ---------------------------------------------------------------- stickers

def heart_path(cx, cy, s):
    return (f"M{cx:.1f},{cy + s * 0.9:.1f} C{cx - s * 1.6:.1f},{cy - s * 0.1:.1f} {cx - s * 0.9:.1f},{cy - s * 1.2:.1f} {cx:.1f},{cy - s * 0.45:.1f} "
            f"C{cx + s * 0.9:.1f},{cy - s * 1.2:.1f} {cx + s * 1.6:.1f},{cy - s * 0.1:.1f} {cx:.1f},{cy + s * 0.9:.1f} Z")


def sticker(i):
    S = 160
    c = S / 2
    if i == 0:
        pts = star_pts(c, c + 6, 70, 32)
        return shape(pts, "#ffd21f")
    if i == 1:
        return blob(heart_path(c, c, 62), "#ff4f7b", (c - 70, c - 60, 140, 120))
    if i == 2:
        out = ""
        for k in range(6):
            a = k * math.pi / 3
            out += circle(c + 40 * math.cos(a), c + 40 * math.sin(a), 30, "#ff7fc8")
        return out + circle(c, c, 28, "#ffd21f")
    if i == 3:
        return shape([(96, 8), (36, 88), (76, 88), (58, 152), (126, 62), (84, 62), (110, 8)], "#ffb31f")
    if i == 4:
        out = circle(c, c, 66, "#ffd21f")
        out += fillonly(circle_path(c - 22, c - 14, 9), INK) + fillonly(circle_path(c + 22, c - 14, 9), INK)
        out += stroke(f"M{c - 34},{c + 14} Q{c},{c + 52} {c + 34},{c + 14}", INK, 9)
        return out
    if i == 5:
        out = blob(ellipse_path(c, c + 30, 38, 32), "#a0673a", (c - 38, c - 2, 76, 64))
        for dx, dy in ((-46, -16), (-18, -44), (18, -44), (46, -16)):
            out += blob(ellipse_path(c + dx, c + dy, 17, 21), "#a0673a", (c + dx - 17, c + dy - 21, 34, 42))
        return out
    if i == 6:
        out = ""
        for k, col in enumerate(["#ff4d4d", "#ff9a1f", "#ffd21f", "#4fd05a", "#3fb6ff", "#9a4fe0"]):
            r = 72 - k * 10
            out += path(f"M{c - r},{c + 40} A{r},{r} 0 0 1 {c + r},{c + 40}", stroke=INK, sw=16)
            out += path(f"M{c - r},{c + 40} A{r},{r} 0 0 1 {c + r},{c + 40}", stroke=col, sw=9)
        return out
    if i == 7:
        d = f"M{c + 10},{c - 66} A66,66 0 1 0 {c + 50},{c + 44} A52,52 0 1 1 {c + 10},{c - 66} Z"
        return blob(d, "#ffe27a", (c - 60, c - 66, 120, 132)) + fillonly(circle_path(c - 24, c, 6), INK)
    if i == 8:
        out = blob(ellipse_path(c - 36, c - 22, 34, 40), "#ff7fc8", (c - 70, c - 62, 68, 80))
        out += blob(ellipse_path(c + 36, c - 22, 34, 40), "#ff7fc8", (c + 2, c - 62, 68, 80))
        out += blob(ellipse_path(c - 28, c + 34, 24, 26), "#9a4fe0", (c - 52, c + 8, 48, 52))
        out += blob(ellipse_path(c + 28, c + 34, 24, 26), "#9a4fe0", (c + 4, c + 8, 48, 52))
        out += blob(rr_path(c - 10, c - 56, 20, 112, 10), "#5a4080", (c - 10, c - 56, 20, 112))
        return out
    if i == 9:
        out = shape([(22, 40), (56, 80), (22, 120)], "#ff9a1f")
        out += blob(ellipse_path(c + 14, c, 58, 40), "#3fb6ff", (c - 44, c - 40, 116, 80))
        return out + fillonly(circle_path(c + 42, c - 8, 8), INK) + stroke(f"M{c + 50},{c + 16} q-10,8 -20,0", INK, 5)
    if i == 10:
        d = smooth_closed([(c, 8), (c + 40, 60), (c + 52, 110), (c, 152), (c - 52, 110), (c - 40, 60)], 0.7)
        out = blob(d, "#ff5a1f", (c - 52, 8, 104, 144))
        d2 = smooth_closed([(c, 60), (c + 24, 100), (c, 140), (c - 24, 100)], 0.7)
        return out + fillonly(d2, "#ffd21f")
    pts = [(20, 130), (20, 50), (52, 84), (80, 34), (108, 84), (140, 50), (140, 130)]
    out = shape(pts, "#ffc21a")
    for x, col in ((52, "#ff4f7b"), (80, "#3fb6ff"), (108, "#4fd05a")):
        out += circle(x, 110, 10, col, hl=False)
    return out


STICKER_NAMES = ["star", "heart", "flower", "lightning", "smiley", "paw", "rainbow", "moon", "butterfly", "fish",
                 "flame", "crown"]


# ---------------------------------------------------------------- tyres

TYRES = [("classic", "#d5dde8", 5), ("red star", "#ff4d4d", 0), ("white wall", "#3fb6ff", 6),
         ("monster", "#4fd05a", 3), ("flower", "#ff7fc8", 6), ("rainbow", None, 6)]


def tyre(i):
    name, rim, spokes = TYRES[i]
    S = 160
    c = S / 2
    r = 70
    out = ""
    if name == "monster":
        for k in range(14):
            a = k * 2 * math.pi / 14
            out += g(solid(rr_path(c - 10, c - r - 6, 20, 22, 5), "#3b3350", hl=False), f"rotate({math.degrees(a):.1f} {c} {c})")
        r = 64
    out += circle(c, c, r, "#3b3350", sw=LINE, hl=False)
    if name == "white wall":
        out += path(circle_path(c, c, r * 0.78), fill="none", stroke="#ffffff", sw=12)
    out += stroke(circle_path(c, c, r * 0.86), "#55496e", 4)
    if rim is None:
        for k, col in enumerate(["#ff4d4d", "#ff9a1f", "#ffd21f", "#4fd05a", "#3fb6ff", "#9a4fe0"]):
            a0, a1 = k * 60, (k + 1) * 60
            p0 = (c + r * 0.56 * math.cos(math.radians(a0)), c + r * 0.56 * math.sin(math.radians(a0)))
            p1 = (c + r * 0.56 * math.cos(math.radians(a1)), c + r * 0.56 * math.sin(math.radians(a1)))
            out += fillonly(f"M{c},{c} L{p0[0]:.1f},{p0[1]:.1f} A{r * 0.56:.1f},{r * 0.56:.1f} 0 0 1 {p1[0]:.1f},{p1[1]:.1f} Z", col)
        out += stroke(circle_path(c, c, r * 0.56), INK, LINE_S)
    elif name == "red star":
        out += circle(c, c, r * 0.58, "#ffffff", hl=False)
        out += shape(star_pts(c, c, r * 0.55, r * 0.24), rim, hl=False)
    elif name == "flower":
        out += circle(c, c, r * 0.58, "#ffffff", hl=False)
        for k in range(6):
            a = k * math.pi / 3
            out += circle(c + r * 0.3 * math.cos(a), c + r * 0.3 * math.sin(a), r * 0.17, rim, hl=False)
    else:
        out += circle(c, c, r * 0.56, rim, sw=LINE_S)
        for k in range(spokes):
            a = math.radians(k * 360 / spokes - 90)
            out += fillonly(circle_path(c + r * 0.36 * math.cos(a), c + r * 0.36 * math.sin(a), r * 0.07), INK)
    out += circle(c, c, r * 0.16, "#ffd21f", hl=False)
    return doc(S, S, out)


# ---------------------------------------------------------------- palette

PALETTE = [("red", "#f23a3a"), ("orange", "#ff8c1a"), ("yellow", "#ffd21f"), ("lime", "#8ee03a"),
           ("green", "#2fb84f"), ("teal", "#19c3b5"), ("sky", "#3fb6ff"), ("blue", "#3467e8"),
           ("purple", "#9a4fe0"), ("pink", "#ff6fb5"), ("brown", "#9b6538"), ("white", "#ffffff")]


def swatch(col):
    S = 160
    c = S / 2
    rnd = random.Random(col)
    pts = [(c + (58 + rnd.uniform(-8, 10)) * math.cos(a), c + (58 + rnd.uniform(-8, 10)) * math.sin(a))
           for a in [k * math.pi / 6 for k in range(12)]]
    out = blob(smooth_closed(pts), col, (c - 66, c - 66, 132, 132))
    out += blob(circle_path(c + 52, c + 52, 12), col, (c + 40, c + 40, 24, 24))
    return doc(S, S, out)


# ---------------------------------------------------------------- decor toys
# Each toy: pieces (name -> svg) that the toy template stacks; the moving ones are separate.

def toy_ball():
    ball = blob(f"M60,8 C112,8 118,70 92,104 C80,120 70,126 60,128 C50,126 40,120 28,104 C2,70 8,8 60,8 Z", "#ff4f7b", (8, 8, 104, 120))
    ball += shape([(50, 140), (60, 126), (70, 140)], "#ff4f7b", hl=False)
    anchor = circle(20, 20, 11, "#ffd21f", hl=False)
    return {"ball": doc(120, 150, ball), "anchor": doc(40, 40, anchor)}, [("ball", 0, 0), ("anchor", 40, 150)]


def toy_snake():
    pts = [(40, 190), (62, 160), (40, 130), (62, 100), (40, 70), (62, 40)]
    d = "M" + " ".join(f"{x},{y}" for x, y in pts)
    body = path(d, stroke=INK, sw=46) + path(d, stroke="#4fd05a", sw=30) + path(d, stroke=light("#4fd05a"), sw=8, opacity=0.8)
    body += circle(62, 30, 26, "#4fd05a", hl=False)
    body += fillonly(circle_path(54, 24, 8), "#ffffff") + fillonly(circle_path(72, 24, 8), "#ffffff")
    body += fillonly(circle_path(56, 25, 4), INK) + fillonly(circle_path(74, 25, 4), INK)
    body += stroke("M80,40 l14,6 m-14,-6 l12,-4", "#ff4f7b", 5)
    anchor = circle(20, 20, 11, "#ffd21f", hl=False)
    return {"snake": doc(110, 210, body), "anchor": doc(40, 40, anchor)}, [("snake", 0, 0), ("anchor", 30, 200)]


def toy_bubble_stick():
    s = solid(rr_path(26, 60, 16, 130, 8), "#ff9a1f", box=(26, 60, 16, 130), hl=False)
    s += path(circle_path(34, 36, 26), stroke=INK, sw=16) + path(circle_path(34, 36, 26), stroke="#3fb6ff", sw=8)
    return {"stick": doc(70, 200, s)}, [("stick", 0, 0)]


def flag_frame(k):
    w, h = 150, 100
    amp = [8, 14, 8, -4][k]
    top = f"M10,14 Q50,{14 - amp} 80,14 T140,{14 + amp * 0.5:.1f}"
    d = top + f" L140,{84 + amp * 0.5:.1f} Q100,{84 + amp} 80,84 T10,84 Z"
    out = solid(d, "#ff4d4d", box=(10, 6, 130, 86))
    cid = f"flagclip{k}"
    checks = "".join(fillonly(rr_path(10 + x * 26, 14 + y * 24, 13, 12, 0), "#ffffff")
                     for x in range(5) for y in range(3) if (x + y) % 2 == 0)
    out += f'<clipPath id="{cid}"><path d="{d}"/></clipPath><g clip-path="url(#{cid})" opacity="0.9">{checks}</g>'
    return doc(w, h, out)


def toy_flag():
    pole = solid(rr_path(8, 16, 14, 194, 7), "#d5dde8", box=(8, 16, 14, 194), hl=False) + circle(15, 14, 12, "#ffd21f", hl=False)
    pieces = {"pole": doc(30, 212, pole)}
    for k in range(4):
        pieces[f"flag_{k}"] = flag_frame(k)
    return pieces, [("pole", 0, 0), ("flag_0", 18, 16)]


# The wind-up key turns through eight frames, edge-on (and a touch darker) once: at the key's frame rate of 12 a
# second times the driving factor (up to 1.75) it darkens under three times a second.
KEY_FRAMES = 8


def key_frame(k):
    squeeze = max(0.15, abs(math.cos(k * math.pi / KEY_FRAMES)))
    col = "#ffd21f" if k != KEY_FRAMES // 2 else shade("#ffd21f", 0.1)
    out = f'<g transform="translate(60,0) scale({squeeze},1) translate(-60,0)">'
    out += blob(ellipse_path(34, 46, 26, 34), col, (8, 12, 52, 68)) + blob(ellipse_path(86, 46, 26, 34), col, (60, 12, 52, 68))
    out += fillonly(ellipse_path(34, 46, 10, 16), INK) + fillonly(ellipse_path(86, 46, 10, 16), INK)
    out += "</g>"
    out += solid(rr_path(50, 40, 20, 60, 6), "#d5dde8", box=(50, 40, 20, 60), hl=False)
    return doc(120, 110, out)


def toy_key():
    return {f"key_{k}": key_frame(k) for k in range(KEY_FRAMES)}, [("key_0", 0, 0)]


def toy_konfetti():
    cone = shape([(20, 20), (110, 20), (65, 150)], "#9a4fe0")
    for y, col in ((50, "#ffd21f"), (90, "#3fb6ff")):
        cone += path(f"M{20 + (y - 20) * 0.3:.0f},{y} L{110 - (y - 20) * 0.3:.0f},{y}", stroke=col, sw=12)
    cone += circle(40, 16, 9, "#ff4f7b", hl=False) + circle(70, 10, 9, "#4fd05a", hl=False) + circle(96, 18, 8, "#ffd21f", hl=False)
    return {"popper": doc(130, 160, cone)}, [("popper", 0, 0)]


def toy_magic_stick():
    s = solid(rr_path(34, 70, 14, 130, 7), "#9a4fe0", box=(34, 70, 14, 130), hl=False)
    s += shape(star_pts(41, 48, 40, 18), "#ffd21f")
    return {"wand": doc(84, 206, s)}, [("wand", 0, 0)]


def toy_music_speaker():
    box = solid(rr_path(12, 12, 136, 150, 24), "#ff6fb5", box=(12, 12, 136, 150))
    box += circle(80, 42, 14, "#3b3350", hl=False)
    cone = circle(55, 55, 46, "#3b3350", hl=False) + circle(55, 55, 30, "#8f86a6", hl=False) + circle(55, 55, 12, "#3b3350", hl=False)
    return {"box": doc(160, 174, box), "cone": doc(110, 110, cone)}, [("box", 0, 0), ("cone", 25, 58)]


def fire_frame(k):
    L = [110, 90, 120][k]
    d = smooth_closed([(120, 40), (120 - L * 0.3, 12), (120 - L, 40), (120 - L * 0.3, 68)], 0.6)
    out = solid(d, "#ff7a1f", box=(120 - L, 12, L, 56), hl=False)
    d2 = smooth_closed([(120, 40), (120 - L * 0.25, 26), (120 - L * 0.6, 40), (120 - L * 0.25, 54)], 0.6)
    return doc(126, 80, out + fillonly(d2, "#ffe45c"))


def toy_rocket():
    body = solid(f"M30,20 H150 C180,20 200,45 208,50 C200,55 180,80 150,80 H30 Z", "#f3f3f3", box=(30, 20, 178, 60))
    body += shape([(40, 20), (20, 0), (70, 20)], "#ff4d4d", hl=False) + shape([(40, 80), (20, 100), (70, 80)], "#ff4d4d", hl=False)
    body += circle(140, 50, 16, "#3fb6ff", hl=False)
    body += solid(rr_path(16, 34, 20, 32, 6), "#8f86a6", box=(16, 34, 20, 32), hl=False)
    pieces = {"rocket": doc(216, 104, body)}
    for k in range(3):
        pieces[f"fire_{k}"] = fire_frame(k)
    return pieces, [("fire_0", -100, 10), ("rocket", 0, 0)]


def toy_siren():
    base = solid(rr_path(6, 8, 108, 34, 12), "#5a5270", box=(6, 8, 108, 34))
    dome = solid("M10,96 V50 A40,40 0 0 1 90,50 V96 Z", "#3f8dff", box=(10, 10, 80, 86))
    dome += path("M30,80 V52 A20,20 0 0 1 42,34", stroke="#ffffff", sw=8, opacity=0.8)
    rays = ""
    for k in range(12):
        a = k * math.pi / 6
        rays += path(f"M{110 + 50 * math.cos(a):.1f},{110 + 50 * math.sin(a):.1f} L{110 + 104 * math.cos(a):.1f},{110 + 104 * math.sin(a):.1f}",
                     stroke="#9fd0ff", sw=16, opacity=0.8)
    shine = rays + fillonly(circle_path(110, 110, 60), "#cfe7ff", 0.7)
    return {"base": doc(120, 50, base), "dome": doc(100, 104, dome), "shine": doc(220, 220, shine)}, \
        [("dome", 10, 0), ("base", 0, 94)]


def toy_stick():
    pole = solid(rr_path(4, 4, 16, 180, 8), "#d5dde8", box=(4, 4, 16, 180), hl=False)
    rotor = ""
    for k, col in enumerate(["#ff4d4d", "#ffd21f", "#3fb6ff", "#4fd05a"]):
        rotor += g(solid("M80,80 L80,14 Q128,20 124,60 Z", col, box=(80, 14, 48, 66)), f"rotate({k * 90} 80 80)")
    rotor += circle(80, 80, 11, "#ffffff", hl=False)
    return {"pole": doc(24, 188, pole), "rotor": doc(160, 160, rotor)}, [("pole", 68, 76), ("rotor", 0, 0)]


def toy_toy():
    base = solid(rr_path(8, 8, 104, 80, 16), "#3fb6ff", box=(8, 8, 104, 80))
    base += shape(star_pts(60, 50, 24, 10), "#ffd21f", hl=False)
    spring = ""
    for k in range(6):
        y = 10 + k * 16
        spring += path(f"M8,{y} L52,{y + 8}", stroke=INK, sw=14) + path(f"M8,{y} L52,{y + 8}", stroke="#d5dde8", sw=7)
    head = circle(26, 22, 16, "#9b6538", hl=False) + circle(94, 22, 16, "#9b6538", hl=False) + circle(60, 62, 46, "#c88a52")
    head += fillonly(circle_path(44, 56, 7), INK) + fillonly(circle_path(76, 56, 7), INK)
    head += fillonly(ellipse_path(60, 76, 12, 9), INK) + stroke("M48,90 Q60,100 72,90", INK, 5)
    return {"base": doc(120, 96, base), "spring": doc(60, 110, spring), "head": doc(120, 120, head)}, \
        [("head", 0, 0), ("spring", 30, 100), ("base", 0, 200)]


TOYS = [("air_ball", toy_ball), ("air_snake", toy_snake), ("bubble_stick", toy_bubble_stick), ("flag", toy_flag),
        ("key", toy_key), ("konfetti", toy_konfetti), ("magic_stick", toy_magic_stick),
        ("music_speaker", toy_music_speaker), ("rocket", toy_rocket), ("siren", toy_siren), ("stick", toy_stick),
        ("toy", toy_toy)]

PIVOTS = {("rocket", "fire_0"): [1.0, 0.5], ("rocket", "fire_1"): [1.0, 0.5], ("rocket", "fire_2"): [1.0, 0.5],
          ("flag", "flag_0"): [0.0, 0.86], ("flag", "flag_1"): [0.0, 0.86], ("flag", "flag_2"): [0.0, 0.86],
          ("flag", "flag_3"): [0.0, 0.86], ("air_ball", "ball"): [0.5, 0.0], ("air_snake", "snake"): [0.36, 0.05],
          ("bubble_stick", "stick"): [0.5, 0.0], ("magic_stick", "wand"): [0.5, 0.0], ("flag", "pole"): [0.5, 0.0],
          ("stick", "pole"): [0.5, 0.0], ("toy", "spring"): [0.5, 0.5], ("konfetti", "popper"): [0.5, 0.05],
          **{("key", f"key_{k}"): [0.5, 0.0] for k in range(KEY_FRAMES)}}


def icon_of(pieces, layout, size=160):
    """The toy put together, fitted into a square board icon."""
    xs, ys, body = [], [], ""
    for name, x, y in layout:
        svg = pieces[name]
        w, h = [int(v) for v in svg.split('width="', 1)[1].split('" height="')[0:1] + [svg.split('height="', 1)[1].split('"')[0]]]
        xs += [x, x + w]
        ys += [y, y + h]
        body += g(inner(svg), f"translate({x},{y})")
    w, h = max(xs) - min(xs), max(ys) - min(ys)
    s = min(1.0, (size - 12) / max(w, h))
    tx = (size - w * s) / 2 - min(xs) * s
    ty = (size - h * s) / 2 - min(ys) * s
    return doc(size, size, g(body, f"translate({tx:.1f},{ty:.1f}) scale({s:.3f})"))


# ---------------------------------------------------------------- particles

def particles():
    out = {}
    rnd = random.Random(3)

    def puff(col, n, r, seed):
        rr = random.Random(seed)
        S = int(2 * r + 20)
        c = S / 2
        pts = [(c + r * rr.uniform(0.75, 1.0) * math.cos(a), c + r * rr.uniform(0.75, 1.0) * math.sin(a)) for a in [k * 2 * math.pi / n for k in range(n)]]
        return doc(S, S, blob(smooth_closed(pts), col, (c - r, c - r, 2 * r, 2 * r)))

    out["foam"] = puff("#ffffff", 9, 30, 1)
    b = path(circle_path(36, 36, 28), fill="#bfe9ff", opacity=0.35) + stroke(circle_path(36, 36, 28), "#5aa8e0", 5)
    b += path("M20,26 A18,18 0 0 1 34,14", stroke="#ffffff", sw=6)
    out["bubble"] = doc(72, 72, b)
    out["water_drop"] = doc(44, 60, blob("M22,6 C30,20 38,30 38,40 A16,16 0 0 1 6,40 C6,30 14,20 22,6 Z", "#3fb6ff", (6, 6, 32, 50)))
    out["mud_splash"] = puff("#7a5230", 8, 28, 2)
    out["mud_drop"] = doc(44, 60, blob("M22,6 C30,20 38,30 38,40 A16,16 0 0 1 6,40 C6,30 14,20 22,6 Z", "#7a5230", (6, 6, 32, 50)))
    sp = star_pts(36, 36, 32, 9, 4, -90)
    out["sparkle"] = doc(72, 72, shape(sp, "#fff27a", hl=False))
    out["smoke"] = doc(108, 108, fillonly(smooth_closed([(54 + 44 * rnd.uniform(0.8, 1) * math.cos(a), 54 + 44 * rnd.uniform(0.8, 1) * math.sin(a)) for a in [k * math.pi / 4 for k in range(8)]]), "#e8e4f0", 0.9))
    out["hot_air"] = doc(80, 40, path("M6,30 Q20,6 36,24 T74,14", stroke="#ffb38a", sw=10, opacity=0.8))
    out["star_small"] = doc(60, 60, shape(star_pts(30, 32, 26, 11), "#ffd21f", hl=False))
    note = fillonly(ellipse_path(18, 50, 14, 11), INK) + stroke("M30,50 V10 L46,18", INK, 7)
    out["note"] = doc(54, 66, note)
    for k, col in enumerate(["#ff4d4d", "#ffd21f", "#3fb6ff", "#4fd05a", "#ff6fb5", "#9a4fe0"]):
        out[f"confetti_{k}"] = doc(32, 20, solid(rr_path(4, 4, 24, 12, 3), col, sw=3, box=(4, 4, 24, 12), hl=False))
    for k, col in enumerate(["#ff8c1a", "#e0452b", "#ffc21a"]):
        leaf = f"M8,40 C8,16 30,6 52,8 C50,30 36,44 8,40 Z"
        out[f"leaf_{k}"] = doc(60, 50, solid(leaf, col, box=(8, 6, 44, 38), hl=False) + stroke("M10,38 L40,16", shade(col), 4))
    return out


DECOR_TYPES = [t for t, _ in TOYS]


def point_highlight():
    """Where a toy may go: a soft warm glow with a bright ring and four twinkles, readable on every car colour."""
    glow = ('<radialGradient id="hlGlow" cx="80" cy="80" r="80" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="#fffbe0" stop-opacity="0.35"/>'
            '<stop offset="0.5" stop-color="#fff1a0" stop-opacity="0.4"/>'
            '<stop offset="0.7" stop-color="#ffd21f" stop-opacity="0.75"/>'
            '<stop offset="1" stop-color="#ffb000" stop-opacity="0"/></radialGradient>')
    hl = fillonly(circle_path(80, 80, 79), "url(#hlGlow)")
    hl += path(circle_path(80, 80, 52), stroke="#ffffff", sw=11, opacity=0.95) + path(circle_path(80, 80, 52), stroke="#ff9a00", sw=5)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        cx, cy = 80 + 52 * math.cos(a), 80 + 52 * math.sin(a)
        twinkle = " L".join(f"{cx + r * math.cos(math.pi / 4 * i):.1f},{cy + r * math.sin(math.pi / 4 * i):.1f}"
                            for i, r in enumerate([13, 4] * 4))
        hl += fillonly("M" + twinkle + " Z", "#ffffff")
    return doc(160, 160, hl, defs=glow)


def build():
    for i in range(12):
        svg = doc(160, 160, sticker(i))
        registry.art(f"Images/Stickers/painting_sticker_{i}.bytes.svg", svg, "stickers", f"sticker {i}: {STICKER_NAMES[i]} (stamped by the plugin)")
        registry.art(f"Sprites/Stickers/painting_sticker_{i}.svg", svg, "stickers", f"sticker {i} board icon and sticker tool face")
    for i in range(len(TYRES)):
        registry.art(f"Sprites/Tires/tire_{i}.svg", tyre(i), "tyres", f"tyre {i}: {TYRES[i][0]} (wheel sprite and board icon)")
    for i, (name, col) in enumerate(PALETTE):
        registry.art(f"Sprites/Workshop/Board/paint_{i}.svg", swatch(col), "palette", f"paint swatch {i}: {name}")
    rgba = lambda h: [int(h[1:3], 16) / 255, int(h[3:5], 16) / 255, int(h[5:7], 16) / 255, 1.0]
    registry.data("Data/palette.json", {"colours": [{"id": i, "name": n, "hex": c, "rgba": [round(v, 4) for v in rgba(c)]}
                                                    for i, (n, c) in enumerate(PALETTE)],
                                        "backColor": {"hex": "#ffffff", "rgba": [1, 1, 1, 0]}}, "palette",
                  "paint colours by colour id (the board's paint toolIDs) and the painting back colour")
    registry.data("Data/tires.json", {"tires": [{"id": i, "name": t[0], "sprite": f"Sprites/Tires/tire_{i}"} for i, t in enumerate(TYRES)]},
                  "tyres", "tyre designs by tyre id (the board's wheel toolIDs)")
    items = []
    for item_id, (dtype, make) in enumerate(TOYS):
        pieces, layout = make()
        names = []
        for pname, svg in pieces.items():
            pv = PIVOTS.get((dtype, pname))
            registry.art(f"Sprites/Decor/{dtype}/{pname}.svg", svg, "decor toys", f"{dtype}: {pname}",
                         sidecar={"ppu": PPU, "pivot": pv} if pv else None)
            names.append(f"Sprites/Decor/{dtype}/{pname}")
        registry.art(f"Sprites/Workshop/Board/decor_{item_id}.svg", icon_of(pieces, layout), "decor toys", f"board icon for decor item {item_id} ({dtype})")
        items.append({"itemId": item_id, "decorType": dtype, "decorTypeValue": item_id, "pieces": names,
                      "icon": f"Sprites/Workshop/Board/decor_{item_id}",
                      "connectSound": {"air_ball": "decor_ball", "air_snake": "decor_snake"}.get(dtype, "decor_" + dtype)})
    registry.data("Data/decor_items.json", {"items": items}, "decor toys", "decor item ids (the board's decor toolIDs), their type, pieces and sound")
    registry.art("Sprites/Decor/point_highlight.svg", point_highlight(), "decor toys", "blinking highlight of a decor place")
    for name, svg in particles().items():
        registry.art(f"Sprites/Particles/{name}.svg", svg, "particles", f"particle: {name}")
    for name, svg in washing_images().items():
        registry.art(f"Images/Common/{name}.bytes.svg", svg, "washing (plugin)", f"seamless texture, {LOOKS[name]}")
