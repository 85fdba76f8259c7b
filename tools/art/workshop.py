"""The workshop: both rooms, the automatic wash and the dryer, the hand tools, the tool buttons and
the choice board."""

import math
import random

from svg import (INK, LINE, LINE_S, PPU, circle, circle_path, doc, ellipse_path, fillonly, g, light, outline, part,
                 path, poly_path, rr_path, shade, smooth_closed, star_pts, stroke)
from items import blob, shape, solid, sticker, inner
from scenery import round_button
import registry

W, H = 1600, 800
# The rooms are wider than the other pictures: 5 units, so they fill screens up to 2.5:1 (21:9 is 2.33:1).
# Their furniture stays where it was on the 1600 px room, centred.
ROOM_W = 2000
ROOM_DX = (ROOM_W - W) // 2
# The window in the back wall, in the middle, so it shows on every screen from 9:21 to 21:9: open, so the sky,
# the clouds and the passing toy cars the level puts behind the room show through it (x, y, w, h in pixels).
WINDOW = (ROOM_W / 2 - 300, 100, 600, 240)


def _in_window(x, y, r):
    wx, wy, ww, wh = WINDOW
    return wx - r - 30 < x < wx + ww + r + 30 and wy - r - 30 < y < wy + wh + r + 30


def window(frame):
    """The window's frame, a thin bar down its middle, its sill and two glints on the open pane. Flat shapes
    without clipped shading, so the pictures drawn after the rooms keep their clip names."""
    x, y, w, h = WINDOW
    out = stroke(rr_path(x, y, w, h, 12), INK, 34) + stroke(rr_path(x, y, w, h, 12), frame, 22)
    for gx in (x + 60, x + w / 2 + 60):
        out += stroke(f"M{gx},{y + h - 40} L{gx + 70},{y + 40}", "#ffffff", 12, opacity=0.35)
    for d in (rr_path(x + w / 2 - 8, y, 16, h, 4), rr_path(x - 30, y + h + 4, w + 60, 26, 8)):
        out += outline(d, LINE_S) + path(d, fill=frame)
    return out


def room(kind):
    rnd = random.Random(kind)
    W = ROOM_W
    if kind == "wash":
        wall, tile, floor, frame = "#bfe6ff", "#a8dafb", "#8fb3c9", "#f4f8fc"
    else:
        wall, tile, floor, frame = "#ffe2c4", "#ffd3a8", "#d9a878", "#b07a4a"
    wx, wy, ww, wh = WINDOW
    hole = f"M0,0 H{W} V{H} H0 Z M{wx},{wy} h{ww} v{wh} h{-ww} Z"
    out = f'<clipPath id="window_{kind}"><path d="{hole}" clip-rule="evenodd"/></clipPath>'
    out += f'<g clip-path="url(#window_{kind})"><rect width="{W}" height="{H}" fill="{wall}"/>'
    for y in range(0, 560, 80):
        for x in range(0, W, 80):
            if (x // 80 + y // 80) % 2 == 0:
                out += f'<rect x="{x}" y="{y}" width="80" height="80" fill="{tile}"/>'
    out += "</g>"
    out += f'<rect x="0" y="540" width="{W}" height="20" fill="{shade(wall, 0.15)}"/>'
    out += f'<rect x="0" y="560" width="{W}" height="240" fill="{floor}"/>'
    out += f'<rect x="0" y="560" width="{W}" height="12" fill="{INK}" opacity="0.5"/>'
    out += window(frame)
    if kind == "wash":
        out += solid(rr_path(0, 60, W, 26, 13), "#d5dde8", box=(0, 60, W, 26), hl=False)
        for x in (300 + ROOM_DX, 800 + ROOM_DX, 1300 + ROOM_DX):
            out += solid(rr_path(x - 13, 86, 26, 60, 8), "#d5dde8", box=(x - 13, 86, 26, 60), hl=False)
            out += g(blob("M0,0 C8,12 12,20 12,26 A12,12 0 0 1 -12,26 C-12,20 -8,12 0,0 Z", "#3fb6ff", (-12, 0, 24, 38)), f"translate({x},152)")
        for _ in range(14):
            x, y, r = rnd.uniform(40, W - 40), rnd.uniform(180, 500), rnd.uniform(14, 34)
            if not _in_window(x, y, r):
                out += path(circle_path(x, y, r), fill="#ffffff", opacity=0.45) + stroke(circle_path(x, y, r), "#7cc4f0", 4)
        out += solid(ellipse_path(W / 2, 700, 120, 26), "#6f8ea3", box=(W / 2 - 120, 674, 240, 52), hl=False)
        for k in range(5):
            out += stroke(f"M{W / 2 - 60 + k * 30},{690} V{710}", INK, 5)
    else:
        for sx in (180 + ROOM_DX, 1180 + ROOM_DX):
            out += solid(rr_path(sx, 200, 260, 22, 8), "#b07a4a", box=(sx, 200, 260, 22), hl=False)
            for k, col in enumerate(["#f23a3a", "#3467e8", "#ffd21f", "#2fb84f"]):
                cx = sx + 36 + k * 62
                out += solid(rr_path(cx - 24, 130, 48, 70, 8), col, box=(cx - 24, 130, 48, 70))
                out += solid(rr_path(cx - 26, 124, 52, 14, 6), "#d5dde8", box=(cx - 26, 124, 52, 14), hl=False)
        for k in range(7):
            x, y, r = rnd.uniform(60, W - 60), rnd.uniform(280, 500), rnd.uniform(24, 50)
            col = rnd.choice(["#ff6fb5", "#3fb6ff", "#8ee03a", "#ff8c1a", "#9a4fe0"])
            pts = [(x + r * rnd.uniform(0.7, 1.2) * math.cos(a), y + r * rnd.uniform(0.7, 1.2) * math.sin(a)) for a in [i * math.pi / 5 for i in range(10)]]
            if not _in_window(x, y, 1.2 * r):
                out += fillonly(smooth_closed(pts), col, 0.55)
        for x in range(0, W, 120):
            out += stroke(f"M{x},572 V800", shade(floor, 0.12), 6)
    return doc(W, H, out)


# ---------------------------------------------------------------- machines

def gantry(col, label_icon):
    w, h = 760, 800
    out = solid(rr_path(20, 40, 720, 110, (40, 40, 0, 0)), col, box=(20, 40, 720, 110))
    out += solid(rr_path(20, 130, 70, 640, 10), shade(col, 0.05), box=(20, 130, 70, 640))
    out += solid(rr_path(670, 130, 70, 640, 10), shade(col, 0.05), box=(670, 130, 70, 640))
    out += solid(rr_path(0, 760, 110, 34, 12), "#5a5270", box=(0, 760, 110, 34), hl=False)
    out += solid(rr_path(650, 760, 110, 34, 12), "#5a5270", box=(650, 760, 110, 34), hl=False)
    for k, lc in enumerate(["#ff4d4d", "#ffd21f", "#4fd05a"]):
        out += circle(120 + k * 50, 96, 16, lc, hl=False)
    out += label_icon(560, 95)
    return doc(w, h, out)


def bubbles_icon(x, y):
    return "".join(path(circle_path(x + dx, y + dy, r), fill="#ffffff", opacity=0.9) + stroke(circle_path(x + dx, y + dy, r), INK, 5)
                   for dx, dy, r in ((-30, 8, 22), (8, -10, 28), (40, 14, 16)))


def wind_icon(x, y):
    return "".join(stroke(f"M{x - 50},{y + dy} Q{x},{y + dy - 16} {x + 50},{y + dy}", "#ffffff", 10) for dy in (-22, 0, 22))


def wash_brush_frame(k):
    w, h = 150, 600
    out = solid(rr_path(15, 10, 120, 580, 50), "#3fb6ff", box=(15, 10, 120, 580))
    cid = f"wbclip{k}"
    stripes = "".join(path(f"M-20,{y + k * 20} L170,{y + k * 20 - 40}", stroke="#ff6fb5", sw=16) for y in range(-40, 660, 60))
    out += f'<clipPath id="{cid}"><path d="{rr_path(15, 10, 120, 580, 50)}"/></clipPath><g clip-path="url(#{cid})">{stripes}</g>'
    out += stroke(rr_path(15, 10, 120, 580, 50), INK, LINE_S)
    out += solid(rr_path(65, 0, 20, 20, 6), "#d5dde8", box=(65, 0, 20, 20), hl=False)
    return doc(w, h, out)


def spray_frame(k):
    w, h = 560, 300
    rnd = random.Random(k)
    out = ""
    for i in range(60):
        x = rnd.uniform(20, w - 20)
        y = rnd.uniform(10, h - 20)
        out += fillonly(ellipse_path(x, y, 5, 12), "#6cc8ff", 0.8)
    return doc(w, h, out)


def fan_frame(k):
    out = circle(100, 100, 88, "#d5dde8", hl=False)
    blades = ""
    for i in range(4):
        blades += g(solid("M100,100 C80,60 90,24 110,22 C128,30 120,70 100,100 Z", "#ff8c1a", sw=5, box=(80, 22, 48, 78), hl=False), f"rotate({i * 90 + k * 30} 100 100)")
    return doc(200, 200, out + blades + circle(100, 100, 14, "#5a5270", hl=False))


# ---------------------------------------------------------------- hand tools

def handle(x, y, w, h, col="#ff8c1a"):
    return solid(rr_path(x, y, w, h, min(w, h) / 2), col, box=(x, y, w, h))


def wisp():
    out = handle(86, 150, 28, 150, "#9b6538")
    pts = [(100 + 80 * math.cos(a) * (1 + 0.1 * math.sin(5 * a)), 90 + 70 * math.sin(a) * (1 + 0.1 * math.cos(6 * a))) for a in [i * math.pi / 8 for i in range(16)]]
    out += solid(smooth_closed(pts), "#ffe27a", box=(20, 20, 160, 140))
    rnd = random.Random(2)
    for _ in range(14):
        out += fillonly(circle_path(rnd.uniform(50, 150), rnd.uniform(50, 130), rnd.uniform(4, 8)), "#e0b84a")
    return doc(200, 310, out)


def wash_brush_tool():
    out = handle(80, 10, 40, 170, "#3fb6ff")
    out += solid(rr_path(20, 170, 160, 60, 20), "#ff6fb5", box=(20, 170, 160, 60))
    for x in range(34, 176, 14):
        out += stroke(f"M{x},232 V282", "#ffe27a", 9)
    return doc(200, 300, stroke("M34,232 H166", INK, 4) + out)


def sprayer():
    out = solid("M60,120 H190 L220,150 V190 H160 V290 A20,20 0 0 1 140,310 H90 A20,20 0 0 1 70,290 V190 H60 Z", "#4fd05a", box=(60, 120, 160, 190))
    out += solid(rr_path(200, 150, 60, 24, 10), "#d5dde8", box=(200, 150, 60, 24), hl=False)
    out += solid(rr_path(90, 40, 80, 90, 30), "#3fb6ff", box=(90, 40, 80, 90))
    out += stroke("M100,200 Q110,240 100,270", shade("#4fd05a"), 8)
    return doc(270, 320, out)


def jet_frame(k):
    w, h = 300, 80
    rnd = random.Random(k + 10)
    out = fillonly(f"M0,34 L{w - 20},{16 + k * 2} Q{w},40 {w - 20},{64 - k * 2} L0,46 Z", "#6cc8ff", 0.85)
    out += path(f"M0,40 L{w - 30},40", stroke="#ffffff", sw=5, opacity=0.8)
    for _ in range(10):
        out += fillonly(circle_path(rnd.uniform(60, w - 10), rnd.uniform(10, 70), rnd.uniform(3, 7)), "#6cc8ff", 0.9)
    return doc(w, h, out)


def paint_brush():
    out = handle(84, 10, 32, 190, "#b07a4a")
    out += solid(rr_path(74, 190, 52, 40, 8), "#d5dde8", box=(74, 190, 52, 40), hl=False)
    return doc(200, 240, out)


def paint_brush_tip():
    d = "M74,0 H126 V20 C126,60 110,84 100,96 C90,84 74,60 74,20 Z"
    return doc(200, 100, solid(d, "#ffffff", box=(74, 0, 52, 96)))


def sticker_tool():
    out = handle(84, 10, 32, 150, "#9a4fe0")
    out += solid(rr_path(30, 150, 140, 50, 16), "#ff6fb5", box=(30, 150, 140, 50))
    out += solid(rr_path(40, 196, 120, 24, 8), "#ffffff", box=(40, 196, 120, 24), hl=False)
    return doc(200, 230, out)


def decoration_tool():
    out = handle(86, 0, 28, 120, "#ff8c1a")
    out += solid(rr_path(40, 110, 120, 36, 14), "#ffd21f", box=(40, 110, 120, 36))
    out += shape([(50, 140), (40, 200), (64, 200), (76, 146)], "#d5dde8", hl=False)
    out += shape([(150, 140), (160, 200), (136, 200), (124, 146)], "#d5dde8", hl=False)
    return doc(200, 210, out)


# ---------------------------------------------------------------- buttons and board

def icon_from(svg, cx, cy, size):
    w = int(svg.split('width="', 1)[1].split('"')[0])
    h = int(svg.split('height="', 1)[1].split('"')[0])
    s = size / max(w, h)
    return g(inner(svg), f"translate({cx - w * s / 2:.1f},{cy - h * s / 2:.1f}) scale({s:.3f})")


def tool_button(icon_svg, col):
    return round_button(lambda c: icon_from(icon_svg, c, c - 2, 112), col)


def board_panel():
    w = h = 400
    out = solid(rr_path(12, 12, 376, 376, 60), "#fff7e6", sw=LINE, box=(12, 12, 376, 376), hl=False)
    out += stroke(rr_path(36, 36, 328, 328, 40), "#ffd9a0", 8)
    return doc(w, h, out)


def board_slot():
    return doc(200, 200, circle(100, 100, 84, "#ffffff", hl=False) + stroke(circle_path(100, 100, 70), "#e8dcc8", 6))


TOOLS = {
    "wisp": (wisp, [0.5, 0.2], [0, 0.06], "washing wisp (sponge); working point at the sponge's centre"),
    "wash_brush": (wash_brush_tool, [0.5, 0.1], [0, -0.3], "washing brush; working point at the bristle tips"),
    "sprayer": (sprayer, [0.35, 0.3], [0.33, 0.3], "sprayer; working point at the nozzle"),
    "paint_brush": (paint_brush, [0.5, 0.1], [0, -0.34], "paint brush handle; its tip (paint_brush_tip) is tinted with the paint colour"),
    "sticker_tool": (sticker_tool, [0.5, 0.1], [0, -0.21], "sticker stamp; the chosen sticker shows on its face"),
    "decoration_tool": (decoration_tool, [0.5, 0.5], [0, -0.26], "decoration tool; the held toy hangs under its claws"),
}


def build():
    registry.art("Sprites/Workshop/room_wash.svg", room("wash"), "workshop rooms", "washing visit background")
    registry.art("Sprites/Workshop/room_paint.svg", room("paint"), "workshop rooms", "painting visit background")
    registry.art("Sprites/Workshop/Wash/gantry.svg", gantry("#3467e8", bubbles_icon), "automatic wash", "wash machine frame")
    for k in range(3):
        registry.art(f"Sprites/Workshop/Wash/brush_{k}.svg", wash_brush_frame(k), "automatic wash", f"spinning brush, frame {k}")
    for k in range(2):
        registry.art(f"Sprites/Workshop/Wash/spray_{k}.svg", spray_frame(k), "automatic wash", f"water curtain, frame {k}")
    registry.art("Sprites/Workshop/Dryer/gantry.svg", gantry("#ff8c1a", wind_icon), "dryer", "dryer frame")
    for k in range(3):
        registry.art(f"Sprites/Workshop/Dryer/fan_{k}.svg", fan_frame(k), "dryer", f"dryer fan, frame {k}")
    using = {}
    for name, (make, pivot, point, note) in TOOLS.items():
        registry.art(f"Sprites/Workshop/Tools/{name}.svg", make(), "hand tools", note, sidecar={"ppu": PPU, "pivot": pivot})
        using[name] = {"sprite": f"Sprites/Workshop/Tools/{name}", "usingPoint": point}
    registry.art("Sprites/Workshop/Tools/paint_brush_tip.svg", paint_brush_tip(), "hand tools", "paint brush tip, white so the paint colour tints it (backSR)",
                 sidecar={"ppu": PPU, "pivot": [0.5, 1.0]})
    for k in range(3):
        registry.art(f"Sprites/Workshop/Tools/sprayer_jet_{k}.svg", jet_frame(k), "hand tools", f"sprayer water jet, frame {k}",
                     sidecar={"ppu": PPU, "pivot": [0.0, 0.5]})
    registry.data("Data/workshop_tools.json", {"tools": using, "note": "usingPoint: working point offset from the sprite's pivot, world units"},
                  "hand tools", "tool sprites and working points")
    icons = {"wisp": (wisp(), "#ffd21f"), "sprayer": (sprayer(), "#3fb6ff"), "brush": (wash_brush_tool(), "#ff6fb5"),
             "paint": (paint_brush(), "#ff8c1a"), "stickers": (doc(160, 160, sticker(0)), "#9a4fe0"),
             "wheels": (open_tyre(), "#2fb84f"), "decor": (doc(160, 160, shape(star_pts(80, 84, 70, 30), "#ff6fb5")), "#3467e8")}
    for name, (svg, col) in icons.items():
        registry.art(f"Sprites/Workshop/Buttons/button_{name}.svg", tool_button(svg, col), "workshop buttons", f"{name} button")
    registry.art("Sprites/Workshop/Board/panel.svg", board_panel(), "choice board", "board background, 9-sliced",
                 sidecar={"ppu": PPU, "pivot": [0.5, 0.5], "border": [80, 80, 80, 80]})
    registry.art("Sprites/Workshop/Board/slot.svg", board_slot(), "choice board", "background of one choice")
    from scenery import exit_icon
    registry.art("Sprites/Workshop/Board/close.svg", round_button(exit_icon, "#f23a3a", 140), "choice board", "close button")
    registry.art("Sprites/Workshop/Board/fade.svg", doc(16, 16, '<rect width="16" height="16" fill="#000000"/>'), "choice board",
                 "dimming behind the board (stretched over the screen; alpha set at run time)")


def open_tyre():
    from items import tyre
    return tyre(0)
