"""Road landscapes (endless tiles), road items, ambient actors, the menu and the introduction's controls.
Tiles repeat horizontally: every shape near an edge is drawn again one tile width away."""

import math
import random

from svg import (INK, LINE, LINE_S, PPU, circle, circle_path, doc, ellipse_path, fillonly, g, light, outline, part,
                 path, poly_path, rr_path, shade, smooth_closed, star_pts, stroke)
from items import blob, shape, solid
import registry

TW = 1600   # tile width: 4 world units, wider than any phone screen is tall times 2


def wrapped(draw, x, *args, **kw):
    """Draws a prop at x and again one tile to each side, so the tile wraps."""
    return "".join(draw(x + dx, *args, **kw) for dx in (-TW, 0, TW))


def wave_ground(h, base, amps, col, seed, sw=LINE):
    """A hill line made of whole sine periods across the tile: its two ends meet."""
    rnd = random.Random(seed)
    phases = [rnd.uniform(0, 2 * math.pi) for _ in amps]
    pts = []
    for i in range(0, TW + 1, 20):
        y = base + sum(a * math.sin(2 * math.pi * k * i / TW + p) for (k, a), p in zip(amps, phases))
        pts.append((i, y))
    d = f"M-40,{h + 40} L-40,{pts[0][1]:.1f} " + " ".join(f"L{x},{y:.1f}" for x, y in pts) + f" L{TW + 40},{pts[-1][1]:.1f} L{TW + 40},{h + 40} Z"
    top = " ".join(f"L{x},{y:.1f}" for x, y in pts)
    out = outline(d, sw) + fillonly(d, col)
    band = f"M-40,{h + 40} L-40,{pts[0][1] + 30:.1f} " + " ".join(f"L{x},{y + 30:.1f}" for x, y in pts) + f" L{TW + 40},{pts[-1][1] + 30:.1f} L{TW + 40},{h + 40} Z"
    out += fillonly(band, shade(col, 0.08))
    out += path("M" + top[1:], stroke=light(col, 0.12), sw=8, opacity=0.8).replace("M", "M", 1)
    return out


def sky(top, bottom):
    defs = (f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')
    return doc(TW, 800, f'<rect width="{TW}" height="800" fill="url(#sky)"/>', defs)


# ---------------------------------------------------------------- props

def tree_round(x, ground, s=1.0, col="#3fbf4a"):
    trunk = solid(rr_path(x - 14 * s, ground - 90 * s, 28 * s, 92 * s, 10 * s), "#9b6538", box=(x - 14 * s, ground - 90 * s, 28 * s, 92 * s), hl=False)
    r = 70 * s
    crown = smooth_closed([(x + r * 1.1 * math.cos(a) * (1 + 0.08 * math.sin(3 * a)), ground - 150 * s + r * math.sin(a) * (1 + 0.08 * math.cos(4 * a)))
                           for a in [k * math.pi / 6 for k in range(12)]])
    return trunk + solid(crown, col, sw=LINE, box=(x - r * 1.1, ground - 150 * s - r, 2.2 * r, 2 * r))


def tree_pine(x, ground, s=1.0, col="#2b9a55"):
    out = solid(rr_path(x - 12 * s, ground - 50 * s, 24 * s, 52 * s, 6 * s), "#8a5a32", box=(x - 12 * s, ground - 50 * s, 24 * s, 52 * s), hl=False)
    for k in range(3):
        w, top, bot = (110 - 26 * k) * s, ground - (120 + 70 * k) * s, ground - (40 + 60 * k) * s
        out += shape([(x - w / 2, bot), (x, top), (x + w / 2, bot)], col, sw=LINE_S)
    return out


def bush(x, ground, s=1.0, col="#4fcf5a"):
    pts = [(x - 70 * s, ground), (x - 60 * s, ground - 40 * s), (x - 20 * s, ground - 64 * s), (x + 30 * s, ground - 58 * s),
           (x + 66 * s, ground - 30 * s), (x + 70 * s, ground)]
    return solid(smooth_closed(pts), col, sw=LINE_S, box=(x - 70 * s, ground - 64 * s, 140 * s, 64 * s))


def flower(x, ground, col):
    out = stroke(f"M{x},{ground} V{ground - 40}", "#2b9a55", 6)
    for k in range(5):
        a = k * 2 * math.pi / 5
        out += fillonly(circle_path(x + 10 * math.cos(a), ground - 46 + 10 * math.sin(a), 8), col)
    return out + fillonly(circle_path(x, ground - 46, 6), "#ffd21f")


def fence(x, ground, n=6):
    out = ""
    for k in range(n):
        px = x + k * 40
        out += solid(poly_path([(px, ground), (px, ground - 60), (px + 12, ground - 72), (px + 24, ground - 60), (px + 24, ground)]), "#f6e2c0", sw=LINE_S, box=(px, ground - 72, 24, 72), hl=False)
    out += solid(rr_path(x - 6, ground - 46, n * 40, 12, 4), "#e8cfa4", sw=4, hl=False, box=(x - 6, ground - 46, n * 40, 12))
    return out


def house(x, ground, w, h, col, roof, seed):
    rnd = random.Random(seed)
    out = solid(rr_path(x, ground - h, w, h, 8), col, sw=LINE_S, box=(x, ground - h, w, h))
    out += shape([(x - 14, ground - h + 4), (x + w / 2, ground - h - 70), (x + w + 14, ground - h + 4)], roof, sw=LINE_S)
    for r in range(max(1, int((h - 60) // 70))):
        for c in range(max(1, int((w - 20) // 60))):
            lit = "#fff2a8" if rnd.random() < 0.4 else "#bfe9ff"
            out += solid(rr_path(x + 18 + c * 60, ground - h + 24 + r * 70, 36, 40, 6), lit, sw=4, hl=False, box=(x + 18 + c * 60, ground - h + 24 + r * 70, 36, 40))
    out += solid(rr_path(x + w / 2 - 20, ground - 60, 40, 60, (14, 14, 0, 0)), shade(col, 0.25), sw=4, hl=False, box=(x + w / 2 - 20, ground - 60, 40, 60))
    return out


def tower(x, ground, w, h, col, seed):
    rnd = random.Random(seed)
    out = solid(rr_path(x, ground - h, w, h, 10), col, sw=LINE_S, box=(x, ground - h, w, h))
    for r in range(int((h - 30) // 50)):
        for c in range(int((w - 10) // 40)):
            lit = "#fff2a8" if rnd.random() < 0.35 else light(col, 0.25)
            out += fillonly(rr_path(x + 14 + c * 40, ground - h + 20 + r * 50, 22, 28, 4), lit)
    return out


def lamp_post(x, ground):
    out = solid(rr_path(x - 6, ground - 170, 12, 170, 6), "#5a5270", sw=4, hl=False, box=(x - 6, ground - 170, 12, 170))
    return out + circle(x, ground - 176, 16, "#fff2a8", hl=False)


# ---------------------------------------------------------------- landscapes

def landscape(name):
    rnd = random.Random(name)
    if name == "meadow":
        sk = sky("#7fd3ff", "#dff5ff")
        far = wave_ground(400, 250, [(1, 40), (3, 18)], "#a8e0a0", 1)
        far += "".join(wrapped(tree_round, x, 250 + 20, 0.5, "#8fd08a") for x in (200, 700, 1150))
        mid = wave_ground(400, 250, [(2, 30), (5, 10)], "#7ed66f", 2)
        mid += "".join(wrapped(tree_round, x, 300, rnd.uniform(0.8, 1.1)) for x in (120, 520, 980, 1380))
        mid += "".join(wrapped(fence, x, 320) for x in (700,))
        near = "".join(wrapped(bush, x, 200, rnd.uniform(0.8, 1.2), rnd.choice(["#4fcf5a", "#3fbf4a"])) for x in range(60, TW, 260))
        near += "".join(wrapped(flower, x, 200, rnd.choice(["#ff6fb5", "#ffffff", "#ff4d4d", "#9a4fe0"])) for x in range(20, TW, 70))
        road_col, edge = "#7d7590", "#4fcf5a"
    elif name == "forest":
        sk = sky("#6fc4f0", "#e8f7e8")
        far = wave_ground(400, 230, [(1, 50), (2, 30)], "#7cb9a0", 3)
        far += "".join(wrapped(tree_pine, x, 260, 0.6, "#5fa88a") for x in range(40, TW, 130))
        mid = wave_ground(400, 300, [(3, 16)], "#5cbf6a", 4)
        mid += "".join(wrapped(tree_pine if i % 2 else tree_round, x, 320, rnd.uniform(0.9, 1.3), "#2b9a55" if i % 2 else "#3aa84a")
                       for i, x in enumerate(range(70, TW, 180)))
        near = "".join(wrapped(bush, x, 200, rnd.uniform(0.9, 1.3), "#3aa84a") for x in range(0, TW, 200))
        near += "".join(wrapped(lambda x, gr: blob(ellipse_path(x, gr - 22, 30, 24), "#ff4d4d", (x - 30, gr - 46, 60, 48))
                                + fillonly(circle_path(x - 10, gr - 28, 6), "#ffffff") + fillonly(circle_path(x + 12, gr - 18, 5), "#ffffff"), x, 200)
                        for x in (330, 930, 1480))
        road_col, edge = "#8a7a70", "#3aa84a"
    else:
        sk = sky("#8fd0ff", "#ffe9d6")
        far = "".join(wrapped(tower, x, 400, w, 170 + (x * 7) % 170, "#b7c6e8", x) for x, w in [(20, 110), (150, 90), (300, 140), (500, 100), (660, 130), (860, 110), (1040, 150), (1240, 100), (1400, 140)])
        mid = "".join(wrapped(house, x, 400, w, h, c, r, x) for x, w, h, c, r in
                      [(40, 220, 200, "#ffb38a", "#e0452b"), (330, 180, 260, "#ffd98a", "#3467e8"), (580, 240, 180, "#b8e0ff", "#9a4fe0"),
                       (900, 200, 240, "#ffc2e0", "#2fb84f"), (1180, 220, 200, "#c8f0b0", "#ff8c1a")])
        mid += "".join(wrapped(tree_round, x, 400, 0.7) for x in (290, 850, 1480))
        near = "".join(wrapped(lamp_post, x, 200) for x in range(100, TW, 400))
        near += "".join(wrapped(bush, x, 200, 0.7, "#4fcf5a") for x in range(300, TW, 400))
        road_col, edge = "#746c88", "#d5dde8"
    road = f'<rect x="0" y="40" width="{TW}" height="220" fill="{road_col}"/>'
    road += f'<rect x="0" y="0" width="{TW}" height="44" fill="{edge}"/><rect x="0" y="34" width="{TW}" height="12" fill="{INK}"/>'
    road += f'<rect x="0" y="200" width="{TW}" height="60" fill="{shade(road_col, 0.08)}"/>'
    road += "".join(fillonly(rr_path(x, 132, 100, 16, 8), "#fff7d6") for x in range(50, TW, 200))
    road += "".join(fillonly(circle_path(x, y, 5), light(road_col, 0.1)) for x, y in [(rnd.uniform(0, TW), rnd.uniform(60, 250)) for _ in range(60)] if 10 < x < TW - 10)
    return {"sky": sk, "far": doc(TW, 400, far), "middle": doc(TW, 400, mid), "near": doc(TW, 200, near), "road": doc(TW, 260, road)}


LANDSCAPES = ["meadow", "forest", "city"]


# ---------------------------------------------------------------- road items and ambient actors

def puddle(frame):
    """Frame 0: a still mud puddle; frames 1 and 2: mud splashing up and out."""
    w, h = 320, 170
    d = smooth_closed([(30, 130), (80, 104), (170, 100), (260, 106), (300, 128), (240, 152), (150, 158), (60, 150)])
    out = solid(d, "#8d6136", box=(30, 100, 270, 58), hl=False)
    out += fillonly(ellipse_path(150, 128, 96, 16), "#a87a4c")
    out += path("M96,122 Q150,112 204,120", stroke="#f2dcc0", sw=7, opacity=0.9)
    out += fillonly(ellipse_path(230, 136, 14, 5), "#f2dcc0", 0.8)
    if frame > 0:
        rnd = random.Random(frame)
        lift = 34 * frame
        for k in range(9):
            u = (k - 4) / 4
            x = 160 + u * (70 + 30 * frame) + rnd.uniform(-6, 6)
            y = 112 - lift * (1 - 0.55 * u * u) + rnd.uniform(-6, 6)
            r = rnd.uniform(7, 13) * (1.2 - 0.15 * frame)
            out += solid(circle_path(x, y, r), "#8d6136", sw=4, box=(x - r, y - r, 2 * r, 2 * r), hl=False)
        crown = smooth_closed([(90, 118), (110, 100 - 6 * frame), (130, 110), (150, 94 - 8 * frame), (170, 108),
                               (190, 96 - 6 * frame), (214, 118)], 0.5)
        out += solid(crown, "#8d6136", sw=5, box=(90, 90, 124, 30), hl=False)
    return doc(w, h, out)


def leaf_pile():
    rnd = random.Random(5)
    out = solid(smooth_closed([(20, 120), (50, 70), (110, 46), (170, 60), (210, 120)]), "#e07b24", box=(20, 46, 190, 74))
    for _ in range(18):
        x, y, a = rnd.uniform(40, 190), rnd.uniform(60, 112), rnd.uniform(0, 360)
        col = rnd.choice(["#ff8c1a", "#e0452b", "#ffc21a"])
        out += g(solid("M-18,0 C-18,-14 0,-18 18,-14 C16,2 4,10 -18,0 Z", col, sw=4, hl=False), f"translate({x:.0f},{y:.0f}) rotate({a:.0f})")
    return doc(230, 130, out)


def star_pickup():
    out = shape(star_pts(70, 74, 60, 27), "#ffd21f")
    out += fillonly(circle_path(52, 70, 6), INK) + fillonly(circle_path(88, 70, 6), INK)
    out += stroke("M58,88 Q70,98 82,88", INK, 5)
    return doc(140, 140, out)


def butterfly(frame, col):
    sx = [1.0, 0.55, 0.12][frame]
    wings = ""
    for sgn in (-1, 1):
        wing = (blob(ellipse_path(-34, -14, 32, 26), col, (-66, -40, 64, 52)) +
                blob(ellipse_path(-26, 22, 20, 17), shade(col, 0.1), (-46, 5, 40, 34)) +
                fillonly(circle_path(-36, -16, 8), "#ffffff", 0.8))
        wings += g(wing, f"scale({sgn * sx},1)")
    bodyp = blob(rr_path(-7, -30, 14, 64, 7), "#5a4080", (-7, -30, 14, 64))
    ant = stroke("M-3,-28 Q-10,-44 -16,-46 M3,-28 Q10,-44 16,-46", INK, 4)
    return doc(140, 110, g(wings + bodyp + ant, "translate(70,58)"))


def cloud(k):
    rnd = random.Random(k)
    w, h = [(360, 180), (300, 160), (420, 200), (240, 130)][k]
    base = h - 30
    puffs = [(40, base - 20, 34), (w - 40, base - 20, 34)]
    n = 3 + k % 2
    for i in range(n):
        x = 70 + (w - 140) * i / max(1, n - 1)
        y, r = base - rnd.uniform(40, h * 0.45), rnd.uniform(h * 0.28, h * 0.4)
        r = min(r, x - 8, w - x - 8, y - 8)  # every puff, outline included, stays inside the picture
        puffs.append((x, y, r))
    ds = [circle_path(x, y, r) for x, y, r in puffs] + [rr_path(20, base - 50, w - 40, 64, 32)]
    out = "".join(outline(d, LINE_S) for d in ds) + "".join(fillonly(d, "#ffffff") for d in ds)
    out += fillonly(rr_path(40, base - 10, w - 80, 14, 7), "#e3ecf8")
    return doc(w, h, out)


def sun_disc():
    out = circle(130, 130, 100, "#ffd21f")
    out += fillonly(circle_path(96, 116, 12), INK) + fillonly(circle_path(164, 116, 12), INK)
    out += fillonly(circle_path(80, 150, 14), "#ff9a6a", 0.7) + fillonly(circle_path(180, 150, 14), "#ff9a6a", 0.7)
    out += stroke("M100,160 Q130,186 160,160", INK, 8)
    return doc(260, 260, out)


def sun_rays():
    out = ""
    for k in range(12):
        a = k * 30
        out += g(shape([(222, 110), (250, 14), (278, 110)], "#ffe45c" if k % 2 else "#ffc21a", hl=False), f"rotate({a} 250 250)")
    return doc(500, 500, out)


def mound(k):
    if k == 0:
        out = "".join(stroke(f"M{x},90 q-14,-20 0,-40 q14,-20 0,-40", "#8a7a55", 8) for x in (30, 70, 110))
        return doc(140, 110, out)
    if k == 1:
        out = ""
        for x, y in ((30, 40), (90, 22), (120, 60)):
            out += fillonly(ellipse_path(x, y, 10, 8), INK) + fillonly(ellipse_path(x - 6, y - 10, 8, 6), "#ffffff", 0.8) + fillonly(ellipse_path(x + 6, y - 10, 8, 6), "#ffffff", 0.8)
        return doc(150, 80, out)
    out = "".join(blob(circle_path(x, y, r), "#7a5230", (x - r, y - r, 2 * r, 2 * r)) for x, y, r in ((30, 40, 18), (80, 28, 12), (120, 50, 16)))
    return doc(150, 80, out)


# ---------------------------------------------------------------- menu and introduction controls

def round_button(icon, col, size=180):
    c = size / 2
    r = c - 14
    out = circle(c, c + 4, r, shade(col, 0.15), hl=False) + circle(c, c - 2, r, col)
    return doc(size, size, out + icon(c))


def arrow_icon(direction):
    def draw(c):
        s = direction
        pts = [(c - 26 * s, c - 34), (c + 30 * s, c - 2), (c - 26 * s, c + 30)]
        return shape(pts, "#ffffff", hl=False)
    return draw


def play_icon(c):
    return shape([(c - 22, c - 40), (c + 38, c - 2), (c - 22, c + 36)], "#ffffff", hl=False)


def exit_icon(c):
    return stroke(f"M{c - 26},{c - 28} L{c + 26},{c + 24} M{c + 26},{c - 28} L{c - 26},{c + 24}", INK, 26) + \
        stroke(f"M{c - 26},{c - 28} L{c + 26},{c + 24} M{c + 26},{c - 28} L{c - 26},{c + 24}", "#ffffff", 14)


def gear_icon(c):
    out = ""
    for k in range(8):
        out += g(solid(rr_path(c - 10, c - 44, 20, 24, 4), "#ffffff", sw=5, hl=False), f"rotate({k * 45} {c} {c - 2})")
    return out + circle(c, c - 2, 30, "#ffffff", hl=False) + fillonly(circle_path(c, c - 2, 11), "#8f86a6")


def back_icon(c):
    d = f"M{c + 28},{c + 26} V{c - 2} A18,18 0 0 0 {c + 10},{c - 20} H{c - 18}"
    return stroke(d, INK, 26) + stroke(d, "#ffffff", 14) + shape([(c - 36, c - 20), (c - 10, c - 42), (c - 10, c + 2)], "#ffffff", hl=False)


def next_icon(c):
    d = f"M{c - 30},{c} L{c - 8},{c + 24} L{c + 32},{c - 26}"
    return stroke(d, INK, 28) + stroke(d, "#ffffff", 16)


def pedal(kind, pressed):
    col = "#ff8c1a" if kind == "fast" else "#3fb6ff"
    w, h = 200, 260
    dy = 18 if pressed else 0
    out = solid(rr_path(20, 210, 160, 40, 14), "#5a5270", box=(20, 210, 160, 40), hl=False)
    out += solid(rr_path(30, 20 + dy, 140, 196 - dy, 28), shade(col, 0.1) if pressed else col, box=(30, 20 + dy, 140, 196 - dy))
    for k in range(4):
        out += fillonly(rr_path(52, 50 + dy + k * 38, 96, 14, 7), shade(col, 0.2))
    cy = 118 + dy / 2
    if kind == "fast":
        for off in (-22, 18):
            out += shape([(80 + off, cy - 30), (112 + off, cy), (80 + off, cy + 30)], "#ffffff", hl=False)
    else:
        out += solid(rr_path(72, cy - 26, 20, 52, 6), "#ffffff", hl=False) + solid(rr_path(108, cy - 26, 20, 52, 6), "#ffffff", hl=False)
    return doc(w, h, out)


def speedometer():
    w, h = 340, 200
    d = "M20,180 A150,150 0 0 1 320,180 Z"
    out = solid(d, "#ffffff", sw=LINE, box=(20, 30, 300, 150), hl=False)
    for k, col in enumerate(["#4fd05a", "#ffd21f", "#ff4d4d"]):
        a0, a1 = math.pi + k * math.pi / 3, math.pi + (k + 1) * math.pi / 3
        p0 = (170 + 124 * math.cos(a0), 180 + 124 * math.sin(a0))
        p1 = (170 + 124 * math.cos(a1), 180 + 124 * math.sin(a1))
        out += path(f"M{p0[0]:.1f},{p0[1]:.1f} A124,124 0 0 1 {p1[0]:.1f},{p1[1]:.1f}", stroke=col, sw=22)
    for k in range(9):
        a = math.pi + k * math.pi / 8
        out += stroke(f"M{170 + 100 * math.cos(a):.1f},{180 + 100 * math.sin(a):.1f} L{170 + 86 * math.cos(a):.1f},{180 + 86 * math.sin(a):.1f}", INK, 6)
    return doc(w, h, out)


def needle():
    out = shape([(14, 150), (22, 10), (30, 150)], "#ff4d4d", hl=False) + circle(22, 150, 16, "#5a5270", hl=False)
    return doc(44, 172, out)


def build():
    for name in LANDSCAPES:
        layers = landscape(name)
        for layer, svg in layers.items():
            registry.art(f"Sprites/Landscapes/{name}/{layer}.svg", svg, f"landscape: {name}",
                         f"{layer} layer, tiles endlessly left to right", kind="tile")
    props = {"tree_round": doc(240, 260, tree_round(120, 250)), "tree_pine": doc(160, 260, tree_pine(80, 250)),
             "bush": doc(170, 90, bush(85, 80)), "fence": doc(260, 100, fence(14, 90)),
             "house": doc(280, 300, house(30, 290, 220, 200, "#ffb38a", "#e0452b", 1))}
    for name, svg in props.items():
        registry.art(f"Sprites/Landscapes/props/{name}.svg", svg, "landscape props", f"loose scenery piece: {name}",
                     sidecar={"ppu": PPU, "pivot": [0.5, 0.04]})
    for f in range(3):
        registry.art(f"Sprites/Road/puddle_{f}.svg", puddle(f), "road items", "puddle, clean" if f == 0 else f"puddle splashing, frame {f}")
    registry.art("Sprites/Road/leaf_pile.svg", leaf_pile(), "road items", "leaf pile (bursts into leaf particles)")
    registry.art("Sprites/Road/star.svg", star_pickup(), "road items", "star to collect")
    for k in range(3):
        registry.art(f"Sprites/Introduction/mound_{k}.svg", mound(k), "introduction", f"sprite over the dirty car {k}")
    for name, col in (("a", "#ff9a1f"), ("b", "#3fb6ff"), ("c", "#ff6fb5")):
        for f in range(3):
            registry.art(f"Sprites/Ambient/butterfly_{name}_{f}.svg", butterfly(f, col), "ambient actors", f"butterfly {name}, wing frame {f}")
    for k in range(4):
        registry.art(f"Sprites/Ambient/cloud_{k}.svg", cloud(k), "ambient actors", f"cloud picture {k}")
    registry.art("Sprites/Ambient/sun_disc.svg", sun_disc(), "ambient actors", "the sun's face")
    registry.art("Sprites/Ambient/sun_rays.svg", sun_rays(), "ambient actors", "the sun's rays (turn slowly)")
    menu_bg = landscape("meadow")
    bg = (menu_bg["sky"].split(">", 1)[1].rsplit("</svg>", 1)[0] +
          g(menu_bg["far"].split(">", 1)[1].rsplit("</svg>", 1)[0], "translate(0,330)") +
          g(menu_bg["middle"].split(">", 1)[1].rsplit("</svg>", 1)[0], "translate(0,420)"))
    registry.art("Sprites/Menu/background.svg", doc(TW, 800, bg), "menu", "menu background: sky and hills", kind="tile")
    buttons = {"arrow_left": (arrow_icon(-1), "#ff8c1a"), "arrow_right": (arrow_icon(1), "#ff8c1a"),
               "button_play": (play_icon, "#2fb84f"), "button_exit": (exit_icon, "#f23a3a"),
               "button_settings": (gear_icon, "#9a4fe0"), "button_back": (back_icon, "#3fb6ff"),
               "button_next": (next_icon, "#2fb84f")}
    for name, (icon, col) in buttons.items():
        registry.art(f"Sprites/Menu/{name}.svg", round_button(icon, col, 220 if name == "button_play" else 180), "menu and level buttons", name.replace("_", " "))
    for kind in ("slow", "fast"):
        for st, pressed in (("up", False), ("down", True)):
            registry.art(f"Sprites/Introduction/pedal_{kind}_{st}.svg", pedal(kind, pressed), "introduction", f"{kind} pedal, {'pressed' if pressed else 'released'}")
    registry.art("Sprites/Introduction/speedometer.svg", speedometer(), "introduction", "speedometer dial", sidecar={"ppu": PPU, "pivot": [0.5, 0.1]})
    registry.art("Sprites/Introduction/needle.svg", needle(), "introduction", "speedometer needle (turns about its foot)",
                 sidecar={"ppu": PPU, "pivot": [0.5, round(22 / 172, 4)]})
