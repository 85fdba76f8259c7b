"""The eight cars: layer images, face frames, car data and animation clips.
Every car faces right (the way it drives). Canvas coordinates are pixels, y down;
the car's origin is the centre of its body image."""

import json
import math
import random

from svg import (INK, LINE, LINE_S, PPU, circle, circle_path, doc, ellipse_path, fillonly, g, light,
                 outline, part, path, poly_path, rr_path, shade, smooth_closed, star_pts, stroke, uid)
import registry

GLASS = "#bfe9ff"
METAL = "#d5dde8"
TYRE = "#3b3350"
LAMP = "#ffe45c"
TAIL = "#ff4d4d"


def _box_of(pts):
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))


def rr(x, y, w, h, r):
    return (rr_path(x, y, w, h, r), (x, y, w, h))


def poly(pts):
    return (poly_path(pts), _box_of(pts))


def window(shape):
    d, (x, y, w, h) = shape
    hl = path(f"M{x + w * 0.2:.1f},{y + h * 0.75:.1f} L{x + w * 0.55:.1f},{y + h * 0.25:.1f}", stroke="#ffffff", sw=10, opacity=0.7)
    cid = uid("w")
    return (outline(d, LINE_S) + path(d, fill=GLASS) +
            f'<clipPath id="{cid}"><path d="{d}"/></clipPath><g clip-path="url(#{cid})">{hl}</g>')


def lamp(cx, cy, r, col=LAMP):
    return circle(cx, cy, r, col, sw=LINE_S, hl=False) + fillonly(circle_path(cx - r * 0.3, cy - r * 0.3, r * 0.3), "#ffffff", 0.8)


# Livery is painted on the body: it belongs to the paintable back and a child's paint covers it. A panel
# keeps its outline in the line art; a decal (stripe, checkers) has none.

def panel(d, col, sw=LINE_S, box=None, hl=True):
    return dict(svg=part(d, col, sw=sw, box=box, hl=hl), d=d, sw=sw)


def decal(svg):
    return dict(svg=svg, d=None, sw=0)


# ---------------------------------------------------------------- car designs

def fire_engine():
    c = "#ee3b30"
    body = [rr(24, 150, 672, 150, 26), rr(498, 54, 198, 130, (30, 46, 0, 0))]
    det = ""
    # ladder on the roof of the equipment body
    det += part(rr_path(40, 112, 440, 40, 12), "#cdd6e2", sw=LINE_S, box=(40, 112, 440, 40))
    for x in range(70, 470, 50):
        det += stroke(f"M{x},118 V146", INK, 6)
    det += stroke("M46,132 H474", INK, 5)
    # lockers, stripe, hose reel, bumper, lights
    livery = [decal(part(rr_path(24, 226, 672, 22, 0), "#f3f3f3", sw=0, box=(24, 226, 672, 22), hl=False))]
    for x in (60, 190, 320):
        det += stroke(rr_path(x, 168, 110, 50, 10), shade(c, 0.15), 6)
    det += circle(430, 196, 26, "#ffd23f") + circle(430, 196, 10, "#c98a00", hl=False)
    det += part(rr_path(640, 268, 70, 30, 12), METAL, sw=LINE_S, box=(640, 268, 70, 30))
    det += part(rr_path(556, 28, 96, 26, 12), "#4fa3ff", sw=LINE_S, box=(556, 28, 96, 26))
    det += lamp(582, 40, 9, "#ff4d4d") + lamp(626, 40, 9, "#ffffff")
    det += lamp(690, 206, 14) + lamp(30, 190, 11, TAIL)
    wins = [rr(554, 76, 124, 72, 18)]
    return dict(name="fire_engine", title="Fire engine", colour=c, W=720, H=320, body=body, windows=wins, livery=livery, details=det,
                wheels=[(150, 300, 62), (590, 300, 62)], eyes=((592, 112), (640, 112), 24), mouth=(670, 244, 34),
                exhaust=(24, 290), rim="#ffd23f",
                points={0: (560, 40), 1: (420, 108), 2: (240, 108), 3: (70, 108), 4: (330, 250), 5: (700, 150)})


def police_car():
    c = "#2f6fe0"
    body = [rr(22, 170, 676, 120, 52), poly([(190, 172), (262, 72), (498, 72), (592, 172)])]
    livery = [panel(rr_path(236, 184, 282, 86, 24), "#ffffff", sw=LINE_S, box=(236, 184, 282, 86))]
    det = part(poly_path(star_pts(377, 226, 30, 13)), "#ffd23f", sw=LINE_S, box=(347, 196, 60, 60), hl=False)
    det += part(rr_path(300, 40, 140, 32, 14), "#ff4d4d", sw=LINE_S, box=(300, 40, 140, 32))
    det += part(rr_path(370, 40, 70, 32, (0, 14, 14, 0)), "#4fb3ff", sw=0, box=(370, 40, 70, 32))
    det += lamp(692, 208, 14) + lamp(28, 204, 12, TAIL)
    det += part(rr_path(630, 262, 76, 26, 12), METAL, sw=LINE_S, box=(630, 262, 76, 26))
    wins = [poly([(222, 164), (278, 90), (362, 90), (362, 164)]), poly([(386, 164), (386, 90), (488, 90), (562, 164)])]
    return dict(name="police_car", title="Police car", colour=c, W=720, H=310, body=body, windows=wins, livery=livery, details=det,
                wheels=[(158, 292, 60), (562, 292, 60)], eyes=((430, 128), (478, 132), 23), mouth=(660, 236, 36),
                exhaust=(24, 280), rim="#e9eef5",
                points={0: (450, 68), 1: (370, 40), 2: (290, 68), 3: (40, 168), 4: (160, 226), 5: (650, 168)})


def taxi():
    c = "#ffcc1f"
    body = [rr(22, 170, 676, 122, 56), poly([(196, 172), (250, 78), (476, 78), (570, 172)])]
    checkers = ""
    for i in range(22):
        x = 34 + i * 30
        checkers += fillonly(rr_path(x, 204, 15, 15, 2), INK) + fillonly(rr_path(x + 15, 219, 15, 15, 2), INK)
    livery = [decal(checkers)]
    det = part(rr_path(306, 40, 116, 40, 14), "#ffffff", sw=LINE_S, box=(306, 40, 116, 40))
    for i in range(4):
        det += fillonly(rr_path(322 + i * 22, 52, 11, 16, 2), INK if i % 2 == 0 else "#ffb300")
    det += lamp(692, 214, 14) + lamp(28, 206, 12, TAIL)
    det += part(rr_path(630, 264, 76, 26, 12), METAL, sw=LINE_S, box=(630, 264, 76, 26))
    wins = [poly([(226, 166), (268, 96), (356, 96), (356, 166)]), poly([(380, 166), (380, 96), (468, 96), (542, 166)])]
    return dict(name="taxi", title="Taxi", colour=c, W=720, H=312, body=body, windows=wins, livery=livery, details=det,
                wheels=[(160, 294, 60), (556, 294, 60)], eyes=((420, 132), (468, 136), 23), mouth=(656, 242, 36),
                exhaust=(24, 282), rim="#f3f3f3",
                points={0: (440, 74), 1: (364, 40), 2: (280, 74), 3: (40, 170), 4: (160, 250), 5: (640, 168)})


def race_car():
    c = "#a24fe0"
    body = [poly([(24, 236), (70, 196), (330, 186), (420, 150), (520, 160), (696, 220), (696, 276), (24, 276)]),
            rr(20, 112, 100, 28, 10)]
    livery = [panel(rr_path(52, 136, 22, 70, 6), shade(c), sw=LINE_S, box=(52, 136, 22, 70), hl=False),
              decal(path("M120,246 L690,246", stroke="#ff9a1f", sw=16))]
    det = circle(258, 226, 34, "#ffffff", hl=False)
    det += part(poly_path([(262, 198), (240, 230), (256, 230), (250, 256), (276, 220), (260, 220)]), "#ffd23f", sw=4, box=(240, 198, 36, 58), hl=False)
    det += lamp(688, 234, 11) + lamp(30, 246, 10, TAIL)
    det += part(rr_path(600, 262, 100, 18, 8), METAL, sw=LINE_S, box=(600, 262, 100, 18))
    wins = [(ellipse_path(436, 168, 78, 40), (358, 128, 156, 80))]
    return dict(name="race_car", title="Race car", colour=c, W=720, H=300, body=body, windows=wins, livery=livery, details=det,
                wheels=[(156, 278, 66), (590, 280, 58)], eyes=((418, 166), (464, 166), 22), mouth=(668, 244, 26),
                exhaust=(24, 262), rim="#ff9a1f",
                points={0: (436, 124), 1: (330, 180), 2: (200, 186), 3: (70, 108), 4: (140, 236), 5: (600, 196)})


def jeep():
    c = "#ff8a1e"
    body = [rr(64, 160, 620, 130, 26), rr(210, 66, 300, 110, (34, 22, 0, 0)), rr(500, 150, 70, 24, 8)]
    det = circle(60, 206, 50, TYRE, hl=False) + circle(60, 206, 24, "#ffd23f", hl=False)
    det += part(rr_path(210, 66, 300, 40, (34, 22, 0, 0)), "#3f8f5a", sw=0, box=(210, 66, 300, 40))  # soft top: cloth, not paint
    det += part(poly_path([(500, 158), (526, 80), (540, 80), (520, 158)]), METAL, sw=LINE_S, box=(500, 80, 40, 78), hl=False)
    for x in (640, 660):
        det += stroke(f"M{x},180 V270", shade(c, 0.18), 6)
    det += part(rr_path(662, 252, 52, 36, 10), METAL, sw=LINE_S, box=(662, 252, 52, 36))
    det += lamp(676, 200, 14) + lamp(70, 260, 10, TAIL)
    det += stroke(rr_path(300, 186, 150, 70, 16), shade(c, 0.15), 6)
    wins = [rr(236, 104, 110, 58, 14), rr(360, 104, 130, 58, 14)]
    return dict(name="jeep", title="Jeep", colour=c, W=720, H=310, body=body, windows=wins, livery=[], details=det,
                wheels=[(190, 290, 72), (560, 290, 72)], eyes=((400, 132), (448, 132), 22), mouth=(654, 228, 30),
                exhaust=(66, 282), rim="#ffd23f",
                points={0: (460, 60), 1: (360, 60), 2: (260, 60), 3: (40, 150), 4: (375, 222), 5: (620, 156)})


def bus():
    c = "#18b3ad"
    body = [rr(20, 56, 720, 236, 44)]
    livery = [decal(part(rr_path(20, 196, 720, 22, 0), "#ffd23f", sw=0, box=(20, 196, 720, 22), hl=False)),
              panel(rr_path(506, 90, 74, 176, 12), shade(c, 0.1), sw=LINE_S, box=(506, 90, 74, 176))]
    det = stroke("M543,96 V260", INK, 5)
    det += lamp(730, 236, 14) + lamp(30, 230, 12, TAIL)
    det += part(rr_path(660, 264, 96, 26, 12), METAL, sw=LINE_S, box=(660, 264, 96, 26))
    det += part(rr_path(250, 34, 200, 24, 10), "#ffd23f", sw=LINE_S, box=(250, 34, 200, 24))
    wins = [rr(44 + i * 114, 86, 96, 80, 16) for i in range(4)] + [rr(604, 80, 126, 100, (16, 34, 16, 16))]
    return dict(name="bus", title="Bus", colour=c, W=760, H=316, body=body, windows=wins, livery=livery, details=det,
                wheels=[(150, 294, 62), (640, 294, 62)], eyes=((644, 128), (692, 128), 24), mouth=(700, 212, 32),
                exhaust=(22, 284), rim="#e9eef5",
                points={0: (620, 50), 1: (480, 50), 2: (340, 50), 3: (200, 50), 4: (300, 244), 5: (60, 50)})


def tractor():
    c = "#3dbb3d"
    body = [rr(320, 168, 350, 112, (20, 44, 28, 12)), rr(110, 40, 234, 232, (30, 30, 12, 12))]
    det = part(rr_path(560, 64, 26, 110, 8), "#5a5270", sw=LINE_S, box=(560, 64, 26, 110), hl=False)
    det += part(rr_path(552, 52, 42, 18, 6), "#5a5270", sw=LINE_S, box=(552, 52, 42, 18), hl=False)
    for y in (186, 204):
        det += stroke(f"M612,{y} H660", shade(c, 0.2), 7)
    det += lamp(664, 176, 13) + part(rr_path(90, 150, 30, 60, 10), "#ffd23f", sw=LINE_S, box=(90, 150, 30, 60), hl=False)
    det += part(rr_path(100, 18, 254, 30, 12), "#ffd23f", sw=LINE_S, box=(100, 18, 254, 30))
    wins = [rr(142, 64, 172, 112, 20)]
    return dict(name="tractor", title="Tractor", colour=c, W=700, H=300, body=body, windows=wins, livery=[], details=det,
                wheels=[(210, 262, 104), (590, 296, 58)], eyes=((206, 118), (258, 118), 26), mouth=(636, 226, 30),
                exhaust=(573, 52), rim="#ffd23f", wings=True,
                points={0: (300, 14), 1: (220, 14), 2: (140, 14), 3: (420, 160), 4: (470, 224), 5: (660, 160)})


def dump_truck():
    c = "#3aa0ff"
    bed = "#ffc21a"
    body = [rr(20, 228, 680, 44, 16), rr(478, 62, 222, 190, (30, 56, 12, 12)), poly([(24, 92), (458, 92), (436, 236), (46, 236)])]
    livery = [panel(poly_path([(24, 92), (458, 92), (436, 236), (46, 236)]), bed, box=(24, 92, 434, 144))]
    det = ""
    for x in (120, 220, 320):
        det += stroke(f"M{x},{104} L{x - 4},{226}", shade(bed, 0.18), 8)
    det += part(rr_path(470, 100, 14, 130, 6), "#5a5270", sw=LINE_S, box=(470, 100, 14, 130), hl=False)
    det += lamp(692, 196, 14) + lamp(30, 252, 10, TAIL)
    det += part(rr_path(640, 256, 72, 28, 12), METAL, sw=LINE_S, box=(640, 256, 72, 28))
    det += part(rr_path(540, 40, 100, 22, 10), "#ff9a1f", sw=LINE_S, box=(540, 40, 100, 22))
    wins = [rr(540, 84, 136, 80, 18)]
    return dict(name="dump_truck", title="Dump truck", colour=c, W=720, H=300, body=body, windows=wins, livery=livery, details=det,
                wheels=[(116, 282, 56), (250, 282, 56), (590, 282, 60)], eyes=((584, 124), (632, 124), 24), mouth=(676, 226, 30),
                exhaust=(470, 96), rim="#ffd23f",
                points={0: (590, 36), 1: (380, 86), 2: (240, 86), 3: (100, 86), 4: (560, 210), 5: (40, 220)})


CARS = [fire_engine, police_car, taxi, race_car, jeep, bus, tractor, dump_truck]

# Which places accept which toy. Place ids are shared: a toy of one kind on a place
# replaces a toy of another kind there.
DECOR_PLACES = {
    "air_ball": [2, 3], "air_snake": [3, 2], "bubble_stick": [1, 3], "flag": [3, 2, 1],
    "key": [4], "konfetti": [1, 2], "magic_stick": [0, 1], "music_speaker": [1, 2],
    "rocket": [3, 5], "siren": [0, 1], "stick": [2, 1, 5], "toy": [1, 2],
}


# ---------------------------------------------------------------- layers

_masks = [0]
HIDE_GROW = 1.0  # px: a cut reaches this far past the shape, so the edge pixels are not darkened twice


def _hiding(content, shapes):
    """content with the given shapes cut out of it."""
    _masks[0] += 1
    mid = f"hide{_masks[0]}"  # numbered apart from uid(), so the other pictures keep their ids
    holes = "".join(f'<path d="{d}" fill="#000" stroke="#000" stroke-width="{HIDE_GROW}"/>' for d in shapes)
    return (f'<mask id="{mid}" maskUnits="userSpaceOnUse" x="-100" y="-100" width="2000" height="1000">'
            f'<rect x="-100" y="-100" width="2000" height="1000" fill="#fff"/>{holes}</mask>'
            f'<g mask="url(#{mid})">{content}</g>')


def body_back(car):
    """The paintable body: every body shape filled in the car's colour with its shade and highlight, the
    livery on it, the outline all round; the window glass cut out, so paint goes on the panels only."""
    out = "".join(outline(d) for d, _ in car["body"])
    out += "".join(part(d, car["colour"], box=b) for d, b in car["body"])
    out += "".join(item["svg"] for item in car["livery"])
    return _hiding(out, [d for d, _ in car["windows"]])


def body_lines(car):
    """The outlines of the body and of its livery panels as the whole body shows them: each shape's outline
    where neither its own fill nor a shape drawn after it covers it (so a cab's edge stays drawn across the
    body it sits on, and a panel drawn over the body's edge hides that edge)."""
    shapes = [(d, LINE) for d, _ in car["body"]] + [(item["d"], item["sw"]) for item in car["livery"] if item["d"]]
    return "".join(_hiding(outline(d, sw), [e for e, _ in shapes[i:]]) for i, (d, sw) in enumerate(shapes))


def body_front(car):
    """The line art over the paint: outlines, windows, lights, bumpers and fittings; clear over the panels."""
    return body_lines(car) + "".join(window(w) for w in car["windows"]) + car["details"]


def dirt(car, seed):
    rnd = random.Random(seed)
    cid = f"dirtclip{seed}"
    clip = "".join(f'<path d="{d}"/>' for d, _ in car["body"])
    blobs = ""
    W, H = car["W"], car["H"]
    for _ in range(46):
        cx, cy = rnd.uniform(0, W), rnd.uniform(H * 0.25, H)
        r = rnd.uniform(14, 46)
        pts = [(cx + r * rnd.uniform(0.6, 1.2) * math.cos(a), cy + r * rnd.uniform(0.6, 1.2) * math.sin(a))
               for a in [i * math.pi / 4 for i in range(8)]]
        blobs += fillonly(smooth_closed(pts), rnd.choice(["#7a5230", "#8d6136", "#6b4526"]), 0.92)
    for _ in range(40):
        cx, cy = rnd.uniform(0, W), rnd.uniform(0, H)
        blobs += fillonly(circle_path(cx, cy, rnd.uniform(4, 10)), "#7a5230", 0.9)
    blobs += f'<rect x="0" y="{H * 0.78:.0f}" width="{W}" height="{H}" fill="#6b4526" opacity="0.85"/>'
    return f'<clipPath id="{cid}">{clip}</clipPath><g clip-path="url(#{cid})">{blobs}</g>'


def wheel_svg(r, rim, spokes=5):
    s = 2 * r + 2 * LINE + 4
    c = s / 2
    body = circle(c, c, r, TYRE, sw=LINE, hl=False)
    body += stroke(circle_path(c, c, r * 0.82), "#55496e", 5)
    body += circle(c, c, r * 0.55, rim, sw=LINE_S)
    body += circle(c, c, r * 0.2, METAL, sw=LINE_S, hl=False)
    for i in range(spokes):
        a = math.radians(i * 360 / spokes - 90)
        body += fillonly(circle_path(c + r * 0.38 * math.cos(a), c + r * 0.38 * math.sin(a), r * 0.07), INK)
    return doc(s, s, body)


def wing_svg(r, col):
    wdt = 2 * r + 56
    hgt = r + 44
    cx, cy = wdt / 2, r + 36
    rr_ = r + 14
    d = (f"M{cx - rr_ - 12:.1f},{cy:.1f} A{rr_ + 12:.1f},{rr_ + 12:.1f} 0 0 1 {cx + rr_ + 12:.1f},{cy:.1f} "
         f"L{cx + rr_ - 8:.1f},{cy:.1f} A{rr_ - 8:.1f},{rr_ - 8:.1f} 0 0 0 {cx - rr_ + 8:.1f},{cy:.1f} Z")
    return doc(wdt, hgt, part(d, shade(col, 0.1), sw=LINE_S, box=(cx - rr_ - 12, cy - rr_ - 12, 2 * rr_ + 24, rr_ + 12))), (wdt, hgt, cx, cy)


# ---------------------------------------------------------------- face

def _eye_canvas(car):
    (x1, y1), (x2, y2), r = car["eyes"]
    pad = r * 1.6 + LINE  # room for the raised brows of the surprised frame
    x0, y0 = min(x1, x2) - r - pad, min(y1, y2) - r - pad
    w, h = abs(x2 - x1) + 2 * (r + pad), abs(y2 - y1) + 2 * (r + pad)
    return x0, y0, w, h


def eye_frame(car, mode, part_="all"):
    (x1, y1), (x2, y2), r = car["eyes"]
    x0, y0, w, h = _eye_canvas(car)
    out = ""
    for cx, cy in ((x1 - x0, y1 - y0), (x2 - x0, y2 - y0)):
        rx, ry = r, r * 1.18
        whites = outline(ellipse_path(cx, cy, rx, ry), LINE_S) + fillonly(ellipse_path(cx, cy, rx, ry), "#ffffff")
        if mode == "surprised":
            rx, ry = r * 1.12, r * 1.34
            whites = outline(ellipse_path(cx, cy, rx, ry), LINE_S) + fillonly(ellipse_path(cx, cy, rx, ry), "#ffffff")
        pr = r * (0.34 if mode == "surprised" else 0.5)
        px, py = cx + r * 0.3, cy + r * 0.08
        pupil = fillonly(circle_path(px, py, pr), INK) + fillonly(circle_path(px - pr * 0.35, py - pr * 0.4, pr * 0.35), "#ffffff")
        lidcol = light(GLASS, 0.05)
        if mode == "closed":
            lid = outline(ellipse_path(cx, cy, rx, ry), LINE_S) + fillonly(ellipse_path(cx, cy, rx, ry), lidcol)
            lid += stroke(f"M{cx - rx * 0.8:.1f},{cy:.1f} Q{cx:.1f},{cy + ry * 0.6:.1f} {cx + rx * 0.8:.1f},{cy:.1f}", INK, 6)
            out += lid if part_ != "front" else ""
            continue
        if mode == "happy":
            lid = outline(ellipse_path(cx, cy, rx, ry), LINE_S) + fillonly(ellipse_path(cx, cy, rx, ry), lidcol)
            lid += stroke(f"M{cx - rx * 0.75:.1f},{cy + ry * 0.2:.1f} Q{cx:.1f},{cy - ry * 0.7:.1f} {cx + rx * 0.75:.1f},{cy + ry * 0.2:.1f}", INK, 6)
            out += lid if part_ != "front" else ""
            continue
        piece = ""
        if part_ in ("all", "back"):
            piece += whites
        if part_ in ("all", "front"):
            piece += pupil
        if mode == "sad" and part_ == "all":
            cid = uid("w")
            piece += (f'<clipPath id="{cid}"><path d="{ellipse_path(cx, cy, rx, ry)}"/></clipPath>'
                      f'<g clip-path="url(#{cid})">{fillonly(poly_path([(cx - rx - 4, cy - ry * 0.1), (cx + rx + 4, cy - ry * 0.55), (cx + rx + 4, cy - ry - 4), (cx - rx - 4, cy - ry - 4)]), lidcol)}</g>')
            piece += stroke(f"M{cx - rx:.1f},{cy - ry * 0.1:.1f} L{cx + rx:.1f},{cy - ry * 0.55:.1f}", INK, 6)
        if mode == "surprised" and part_ == "all":
            piece += stroke(f"M{cx - rx * 0.7:.1f},{cy - ry - 14:.1f} Q{cx:.1f},{cy - ry - 30:.1f} {cx + rx * 0.7:.1f},{cy - ry - 14:.1f}", INK, 6)
        out += piece
    return doc(w, h, out), (x0, y0, w, h)


def mouth_frame(car, mode):
    mx, my, mw = car["mouth"]
    w, h = mw * 2 + 24, mw * 1.3 + 24
    cx, cy = w / 2, h / 2
    a = mw * 0.8
    if mode == "smile":
        d = f"M{cx - a:.1f},{cy - a * 0.25:.1f} Q{cx:.1f},{cy + a * 0.95:.1f} {cx + a:.1f},{cy - a * 0.25:.1f} Z"
        out = outline(d, LINE_S) + fillonly(d, "#b8324a") + fillonly(ellipse_path(cx, cy + a * 0.28, a * 0.4, a * 0.16), "#ff8fa3")
    elif mode == "sad":
        out = stroke(f"M{cx - a * 0.7:.1f},{cy + a * 0.35:.1f} Q{cx:.1f},{cy - a * 0.35:.1f} {cx + a * 0.7:.1f},{cy + a * 0.35:.1f}", INK, 9)
    elif mode == "open":
        d = ellipse_path(cx, cy, a * 0.42, a * 0.52)
        out = outline(d, LINE_S) + fillonly(d, "#b8324a") + fillonly(ellipse_path(cx, cy + a * 0.22, a * 0.25, a * 0.14), "#ff8fa3")
    else:
        out = stroke(f"M{cx - a * 0.65:.1f},{cy - a * 0.05:.1f} Q{cx:.1f},{cy + a * 0.45:.1f} {cx + a * 0.65:.1f},{cy - a * 0.05:.1f}", INK, 9)
    return doc(w, h, out), (mx - w / 2, my - h / 2, w, h)


EYE_MODES = ["open", "closed", "surprised", "happy", "sad"]
MOUTH_MODES = ["smile", "normal", "sad", "open"]

# mood clip -> (eye frame, mouth frame, bob height px, bob period s, blink)
MOODS = {
    "idle_x": ("open", "normal", 0, 2.0, True),
    "idle_Normal": ("open", "normal", 3, 2.0, True),
    "idle_Smile": ("open", "smile", 4, 1.6, True),
    "idle_Happy": ("happy", "smile", 8, 0.6, False),
    "idle_Sad": ("sad", "sad", 2, 2.6, True),
    "idle_Doing": ("surprised", "open", 6, 0.4, False),
    "move_Smile": ("open", "smile", 5, 0.3, True),
    "move_Sad": ("sad", "sad", 4, 0.35, True),
}


def _world(car, x, y):
    """Canvas pixels -> car world units (origin at the body centre, y up)."""
    return [round((x - car["W"] / 2) / PPU, 4), round((car["H"] / 2 - y) / PPU, 4)]


def clip_json(car, n, name):
    base = f"Sprites/Cars/car_{n}/"
    if name == "Wonder":
        length = 1.2
        eyes = [[0.0, base + "eyes_surprised"], [0.9, base + "eyes_open"], [1.0, base + "eyes_closed"], [1.1, base + "eyes_open"]]
        mouth = [[0.0, base + "mouth_open"], [0.9, base + "mouth_smile"]]
        scale_y = [[0.0, 1.0], [0.12, 1.08], [0.3, 0.96], [0.5, 1.03], [0.8, 1.0], [1.2, 1.0]]
        body_y = [[0.0, 0.0], [0.15, 0.05], [0.35, 0.0], [1.2, 0.0]]
        return {"name": "Wonder", "length": length, "loop": False, "curves": [
            {"path": "Body/Face/Eyes", "property": "sprite", "keys": eyes},
            {"path": "Body/Face/Mouth", "property": "sprite", "keys": mouth},
            {"path": "Body", "property": "localScale.y", "keys": scale_y},
            {"path": "Body", "property": "localPosition.y", "keys": body_y}], "events": []}
    eye, mouth, bob, period, blink = MOODS[name]
    length = round(period * max(1, round(3.0 / period)), 3)
    keys = []
    steps = int(round(length / period))
    for i in range(steps):
        t = i * period
        keys += [[round(t, 3), 0.0], [round(t + period / 2, 3), round(bob / PPU, 4)]]
    keys.append([length, 0.0])
    eyes = [[0.0, base + "eyes_" + eye]]
    if blink:
        eyes += [[round(length - 0.18, 3), base + "eyes_closed"], [round(length - 0.06, 3), base + "eyes_" + eye]]
    return {"name": name, "length": length, "loop": True, "curves": [
        {"path": "Body/Face/Eyes", "property": "sprite", "keys": eyes},
        {"path": "Body/Face/Mouth", "property": "sprite", "keys": [[0.0, base + "mouth_" + mouth]]},
        {"path": "Body", "property": "localPosition.y", "keys": keys}], "events": []}


CLIPS = list(MOODS) + ["Wonder"]


def shared_clip_json(name):
    """The shared controller's version of a clip: the body moves as every car's does, the face is left alone,
    so a car shows its own face until its own clips (clip_json) have loaded."""
    clip = clip_json(None, 1, name)
    clip["curves"] = [c for c in clip["curves"] if c["property"] != "sprite"]
    return clip


def controller_json():
    """The state machine every car shares: one state per clip, entered by the trigger of the same name from any
    state. "Wonder" plays once and holds its last frame; the car component sends the mood to return to."""
    return {"name": "Car", "triggers": CLIPS, "defaultState": "idle_x",
            "states": [{"name": c, "clip": f"Animation/Car/{c}"} for c in CLIPS],
            "transitions": [{"from": "*", "to": c, "trigger": c} for c in CLIPS]}


def build():
    # The shared controller and its clips (not art: no inventory rows, like the car templates).
    registry.FILES["Animation/Controllers/Car.json"] = json.dumps(controller_json(), indent=1) + "\n"
    for clip in CLIPS:
        registry.FILES[f"Animation/Car/{clip}.json"] = json.dumps(shared_clip_json(clip), indent=1) + "\n"
    previews = []
    for idx, make in enumerate(CARS):
        car = make()
        n = idx + 1
        img = f"Images/Cars/car_{n}/"
        spr = f"Sprites/Cars/car_{n}/"
        W, H = car["W"], car["H"]
        grp = f"car {n} ({car['title']})"
        registry.art(img + "body_back.bytes.svg", doc(W, H, body_back(car)), grp,
                     "body back layer: the body in its colour, windows cut out (paint mask)")
        registry.art(img + "body_front.bytes.svg", doc(W, H, body_front(car)), grp,
                     "body front layer: line art (outlines, windows, lights, fittings) over the paint")
        registry.art(img + "body_dirt.bytes.svg", doc(W, H, dirt(car, n)), grp, "dirt pattern clipped to the body")
        wheels = []
        for i, (wx, wy, r) in enumerate(car["wheels"]):
            svg = wheel_svg(r, car["rim"])
            registry.art(img + f"wheel_{i}.bytes.svg", svg, grp, f"wheel {i} front layer ({'rear' if i == 0 else 'next towards the front'})")
            wing, (ww, wh, wcx, wcy) = wing_svg(r, car["colour"])
            registry.art(img + f"wing_{i}.bytes.svg", wing, grp, f"mudguard over wheel {i}",
                         sidecar={"ppu": PPU, "pivot": [round(wcx / ww, 4), round(1 - wcy / wh, 4)]})
            wheels.append({"image": img + f"wheel_{i}", "wing": img + f"wing_{i}", "position": _world(car, wx, wy),
                           "radius": round(r / PPU, 4)})
        for mode in EYE_MODES:
            svg, box = eye_frame(car, mode)
            registry.art(spr + f"eyes_{mode}.svg", svg, grp, f"face frame: eyes {mode}")
        eb, ebox = eye_frame(car, "open", "back")
        ef, _ = eye_frame(car, "open", "front")
        registry.art(img + "eye_back.bytes.svg", eb, grp, "eye back layer: whites")
        registry.art(img + "eye_front.bytes.svg", ef, grp, "eye front layer: pupils")
        for mode in MOUTH_MODES:
            svg, mbox = mouth_frame(car, mode)
            registry.art(spr + f"mouth_{mode}.svg", svg, grp, f"face frame: mouth {mode}")
        ex, ey, ew, eh = ebox
        mx, my, mw, mh = mbox
        # preview: the whole car in one picture, for the contact sheet and board icons
        minx = min([0] + [wx - r - LINE for wx, wy, r in car["wheels"]])
        maxx = max([W] + [wx + r + LINE for wx, wy, r in car["wheels"]])
        maxy = max([H] + [wy + r + LINE + 2 for wx, wy, r in car["wheels"]])
        pw, ph = maxx - minx, maxy
        pv = body_back(car) + body_front(car)
        for i, (wx, wy, r) in enumerate(car["wheels"]):
            s = 2 * r + 2 * LINE + 4
            pv += g(wheel_svg(r, car["rim"]).split(">", 1)[1].rsplit("</svg>", 1)[0], f"translate({wx - s / 2:.1f},{wy - s / 2:.1f})")
            if car.get("wings"):
                wsvg, (ww, wh, wcx, wcy) = wing_svg(r, car["colour"])
                pv += g(wsvg.split(">", 1)[1].rsplit("</svg>", 1)[0], f"translate({wx - wcx:.1f},{wy - wcy:.1f})")
        pv += g(eye_frame(car, "open")[0].split(">", 1)[1].rsplit("</svg>", 1)[0], f"translate({ex:.1f},{ey:.1f})")
        pv += g(mouth_frame(car, "smile")[0].split(">", 1)[1].rsplit("</svg>", 1)[0], f"translate({mx:.1f},{my:.1f})")
        prev = doc(pw, ph, g(pv, f"translate({-minx:.1f},0)"))
        registry.art(spr + "preview.svg", prev, grp, "the whole car in one picture (board icons, contact sheet)")
        previews.append((car, prev))
        for clip in list(MOODS) + ["Wonder"]:
            registry.data(f"Animation/car_{n}/{clip}.json", clip_json(car, n, clip), grp, f"animation clip {clip}")
        places = {pid: _world(car, x, y) for pid, (x, y) in car["points"].items()}
        registry.data(f"Data/Cars/car_{n}.json", {
            "carId": idx, "name": car["name"], "title": car["title"], "ppu": PPU,
            "size": [round(W / PPU, 4), round(H / PPU, 4)],
            "body": {"back": img + "body_back", "front": img + "body_front", "dirt": img + "body_dirt", "position": [0, 0]},
            "eyes": {"back": img + "eye_back", "front": img + "eye_front",
                     "position": _world(car, ex + ew / 2, ey + eh / 2), "frames": {m: spr + "eyes_" + m for m in EYE_MODES}},
            "mouth": {"position": _world(car, mx + mw / 2, my + mh / 2), "frames": {m: spr + "mouth_" + m for m in MOUTH_MODES}},
            "wheels": wheels, "wingsShown": bool(car.get("wings")),
            "exhaust": _world(car, *car["exhaust"]),
            "ground": round((H / 2 - max(wy + r for wx, wy, r in car["wheels"])) / PPU, 4),
            "decor": {"places": [{"pointID": pid, "position": p} for pid, p in sorted(places.items())],
                      "containers": DECOR_PLACES},
            "animation": {c: f"Animation/car_{n}/{c}" for c in list(MOODS) + ["Wonder"]},
        }, grp, "car data: layer positions, wheel, face and decor place positions (world units, origin at the body centre, y up)")
    return previews
