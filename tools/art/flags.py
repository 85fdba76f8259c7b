"""The language flags of the service layer's language list: "Brumo/Setting/iconFlag/<NN>_<Language>.svg".

Every flag is a 3:2 rounded card, drawn on a 180 x 120 grid and written 96 x 64 px (0.24 x 0.16 world units,
to sit on a language button 0.2 units high), with the house outline, one soft shade band over its lower part and one highlight streak near its top. Emblems are
simplified to what reads at button size. The two-digit number in front is the language identifier; the
language list shows the flags in file-name order, so the padding keeps it in number order. Which flag stands
for a language that many countries speak is written down in docs/locales.md."""

import math

from svg import INK, poly_path, rr_path, star_pts, uid
import registry

W, H = 180, 120      # drawing grid
SIZE = (96, 64)      # written size in pixels
RADIUS = 18
OUTLINE = 7
FOLDER = "Brumo/Setting/iconFlag"


# ---------------------------------------------------------------- drawing helpers

def rect(x, y, w, h, col):
    return f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" fill="{col}"/>'


def poly(pts, col):
    return f'<path d="{poly_path(pts)}" fill="{col}"/>'


def circle(cx, cy, r, col):
    return f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}" fill="{col}"/>'


def star(cx, cy, r, col, rot=-90, inner=0.382):
    return poly(star_pts(cx, cy, r, r * inner, 5, rot), col)


def line(x1, y1, x2, y2, col, width, cap="butt"):
    return (f'<line x1="{x1:.2f}" y1="{y1:.2f}" x2="{x2:.2f}" y2="{y2:.2f}" stroke="{col}" '
            f'stroke-width="{width:.2f}" stroke-linecap="{cap}"/>')


def hstripes(cols, weights=None):
    weights = weights or [1] * len(cols)
    total, y, out = sum(weights), 0.0, []
    for col, wgt in zip(cols, weights):
        h = H * wgt / total
        out.append(rect(0, y, W, h + 0.5, col))  # a half-pixel overlap hides seams
        y += h
    return "".join(out)


def vstripes(cols, weights=None):
    weights = weights or [1] * len(cols)
    total, x, out = sum(weights), 0.0, []
    for col, wgt in zip(cols, weights):
        w = W * wgt / total
        out.append(rect(x, 0, w + 0.5, H, col))
        x += w
    return "".join(out)


def nordic(bg, cross, inner=None, x=63, width=22, inner_width=10):
    """A Nordic cross: the upright stands towards the hoist."""
    out = [rect(0, 0, W, H, bg), rect(x - width / 2, 0, width, H, cross), rect(0, H / 2 - width / 2, W, width, cross)]
    if inner:
        out += [rect(x - inner_width / 2, 0, inner_width, H, inner), rect(0, H / 2 - inner_width / 2, W, inner_width, inner)]
    return "".join(out)


def clip(body, d):
    cid = uid("fc")
    return f'<clipPath id="{cid}"><path d="{d}"/></clipPath><g clip-path="url(#{cid})">{body}</g>'


def card(body):
    """The shared frame: rounded clip, shade, highlight and outline."""
    inset = OUTLINE / 2
    frame = rr_path(inset, inset, W - 2 * inset, H - 2 * inset, RADIUS)
    shade = rect(0, H * 0.74, W, H * 0.26, "#000000").replace("/>", ' opacity="0.10"/>')
    highlight = (f'<path d="{rr_path(16, 11, W * 0.5, 8, 4)}" fill="#ffffff" opacity="0.30"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE[0]}" height="{SIZE[1]}" viewBox="0 0 {W} {H}">'
            + clip(body + shade + highlight, frame)
            + f'<path d="{frame}" fill="none" stroke="{INK}" stroke-width="{OUTLINE}"/></svg>\n')


# ---------------------------------------------------------------- flags

RED_CN, YELLOW_CN = "#ee1c25", "#ffde00"


def south_africa():
    a = 0.8  # slope of the Y's arms
    def tri(d):
        off = d * math.sqrt(1 + a * a)
        x = (H - 2 * off) / (2 * a)
        return [(0, off), (x, H / 2), (0, H - off)]
    y = "M0,0 L75,60 L180,60 M0,120 L75,60"
    return (rect(0, 0, W, H / 2, "#e03c31") + rect(0, H / 2, W, H / 2, "#001489") +
            f'<path d="{y}" fill="none" stroke="#ffffff" stroke-width="40"/>' +
            f'<path d="{y}" fill="none" stroke="#007749" stroke-width="24"/>' +
            poly(tri(12), "#ffb81c") + poly(tri(18.5), "#000000"))


def uae():
    return hstripes(["#00732f", "#ffffff", "#000000"]) + rect(0, 0, W / 4, H, "#ff0000")


def basque():
    return (rect(0, 0, W, H, "#d52b1e") + line(0, 0, W, H, "#009b48", 17) + line(W, 0, 0, H, "#009b48", 17) +
            rect(W / 2 - 7, 0, 14, H, "#ffffff") + rect(0, H / 2 - 7, W, 14, "#ffffff"))


def belarus():
    band = 22
    out = [rect(0, 0, W, H * 2 / 3, "#c8313e"), rect(0, H * 2 / 3, W, H / 3, "#4aa657"), rect(0, 0, band, H, "#ffffff")]
    for i in range(5):  # the ornament as a column of lozenges
        cy = 12 + i * 24
        out.append(poly([(band / 2, cy - 10), (band / 2 + 7, cy), (band / 2, cy + 10), (band / 2 - 7, cy)], "#c8313e"))
        out.append(poly([(band / 2, cy - 4), (band / 2 + 3, cy), (band / 2, cy + 4), (band / 2 - 3, cy)], "#ffffff"))
    return "".join(out)


def bulgaria():
    return hstripes(["#ffffff", "#00966e", "#d62612"])


def catalonia():
    return hstripes(["#fcdd09", "#da121a"] * 4 + ["#fcdd09"])


def china():
    u = W / 30  # the flag is drawn on a 30 x 20 grid
    out = [rect(0, 0, W, H, RED_CN), star(5 * u, 5 * u, 3 * u, YELLOW_CN)]
    for gx, gy in ((10, 2), (12, 4), (12, 7), (10, 9)):
        rot = math.degrees(math.atan2(5 - gy, 5 - gx))  # one point towards the big star
        out.append(star(gx * u, gy * u, u, YELLOW_CN, rot=rot))
    return "".join(out)


def czech():
    return (rect(0, 0, W, H / 2, "#ffffff") + rect(0, H / 2, W, H / 2, "#d7141a") +
            poly([(0, 0), (W / 2, H / 2), (0, H)], "#11457e"))


def denmark():
    return nordic("#c8102e", "#ffffff", width=16)


def netherlands():
    return hstripes(["#ae1c28", "#ffffff", "#21468b"])


def union_jack():
    blue, red, white = "#012169", "#c8102e", "#ffffff"
    out = [rect(0, 0, W, H, blue), line(0, 0, W, H, white, 24), line(W, 0, 0, H, white, 24)]
    # The red saltire is counterchanged: in the hoist half it lies below the diagonal, in the fly half above.
    length = math.hypot(W, H)
    na = (-H / length, W / length)   # normal of the falling diagonal, pointing down-left
    nb = (-H / length, -W / length)  # normal of the rising diagonal, pointing up-left
    quads = {"tl": (0, 0), "tr": (W / 2, 0), "bl": (0, H / 2), "br": (W / 2, H / 2)}
    arms = [("tl", (0, 0, W, H), na, 1), ("br", (0, 0, W, H), na, -1),
            ("tr", (W, 0, 0, H), nb, 1), ("bl", (W, 0, 0, H), nb, -1)]
    for quad, (x1, y1, x2, y2), n, sign in arms:
        qx, qy = quads[quad]
        dx, dy = n[0] * 4 * sign, n[1] * 4 * sign
        out.append(clip(line(x1 + dx, y1 + dy, x2 + dx, y2 + dy, red, 8),
                        poly_path([(qx, qy), (qx + W / 2, qy), (qx + W / 2, qy + H / 2), (qx, qy + H / 2)])))
    out += [rect(W / 2 - 20, 0, 40, H, white), rect(0, H / 2 - 20, W, 40, white),
            rect(W / 2 - 12, 0, 24, H, red), rect(0, H / 2 - 12, W, 24, red)]
    return "".join(out)


def estonia():
    return hstripes(["#0072ce", "#000000", "#ffffff"])


def faroe():
    return nordic("#ffffff", "#005eb8", "#ef303e", width=24, inner_width=12)


def finland():
    return nordic("#ffffff", "#002f6c", width=24)


def france():
    return vstripes(["#002395", "#ffffff", "#ed2939"])


def germany():
    return hstripes(["#000000", "#dd0000", "#ffce00"])


def greece():
    blue = "#0d5eaf"
    s = H / 9
    out = [hstripes([blue, "#ffffff"] * 4 + [blue]), rect(0, 0, 5 * s, 5 * s, blue),
           rect(2 * s, 0, s, 5 * s, "#ffffff"), rect(0, 2 * s, 5 * s, s, "#ffffff")]
    return "".join(out)


def israel():
    blue = "#0038b8"
    r = 21
    up = [(90 + r * math.cos(math.radians(a)), 60 + r * math.sin(math.radians(a))) for a in (-90, 30, 150)]
    down = [(90 + r * math.cos(math.radians(a)), 60 + r * math.sin(math.radians(a))) for a in (90, 210, 330)]
    tri = lambda pts: f'<path d="{poly_path(pts)}" fill="none" stroke="{blue}" stroke-width="5" stroke-linejoin="miter"/>'
    return (rect(0, 0, W, H, "#ffffff") + rect(0, 12, W, 18, blue) + rect(0, H - 30, W, 18, blue) + tri(up) + tri(down))


def hungary():
    return hstripes(["#cd2a3e", "#ffffff", "#436f4d"])


def iceland():
    return nordic("#02529c", "#ffffff", "#dc1e35", width=24, inner_width=12)


def indonesia():
    return hstripes(["#ce1126", "#ffffff"])


def italy():
    return vstripes(["#009246", "#ffffff", "#ce2b37"])


def japan():
    return rect(0, 0, W, H, "#ffffff") + circle(W / 2, H / 2, 36, "#bc002d")


def korea():
    red, blue, black = "#cd2e3a", "#0047a0", "#000000"
    angle = math.degrees(math.atan2(H, W))
    r = 30
    taegeuk = (f'<g transform="translate({W / 2},{H / 2}) rotate({angle:.2f})">'
               f'<path d="M{-r},0 A{r},{r} 0 0 1 {r},0 Z" fill="{red}"/>'
               f'<path d="M{-r},0 A{r},{r} 0 0 0 {r},0 Z" fill="{blue}"/>'
               f'{circle(-r / 2, 0, r / 2, red)}{circle(r / 2, 0, r / 2, blue)}</g>')
    # Trigrams from the top-left, clockwise: heaven (solid), water, earth (broken), fire; bars read outwards.
    trigrams = [(-1, -1, "sss"), (1, -1, "bsb"), (1, 1, "bbb"), (-1, 1, "sbs")]
    out = [rect(0, 0, W, H, "#ffffff"), taegeuk]
    for sx, sy, bars in trigrams:
        a = math.atan2(sy * H, sx * W)
        ux, uy = math.cos(a), math.sin(a)  # outwards along the diagonal
        px, py = -uy, ux                   # along a bar
        for i, kind in enumerate(bars):
            d = 42 + i * 7
            cx, cy = W / 2 + ux * d, H / 2 + uy * d
            half = 11
            if kind == "s":
                out.append(line(cx - px * half, cy - py * half, cx + px * half, cy + py * half, black, 4.5))
            else:
                for s0, s1 in ((-half, -1.5), (1.5, half)):
                    out.append(line(cx + px * s0, cy + py * s0, cx + px * s1, cy + py * s1, black, 4.5))
    return "".join(out)


def latvia():
    return hstripes(["#9e3039", "#ffffff", "#9e3039"], [2, 1, 2])


def lithuania():
    return hstripes(["#fdb913", "#006a44", "#c1272d"])


def norway():
    return nordic("#ba0c2f", "#ffffff", "#00205b", width=26, inner_width=13)


def poland():
    return hstripes(["#ffffff", "#dc143c"])


def brazil():
    out = [rect(0, 0, W, H, "#009c3b"), poly([(15, H / 2), (W / 2, 14), (W - 15, H / 2), (W / 2, H - 14)], "#ffdf00")]
    globe = circle(W / 2, H / 2, 27, "#002776")
    band = f'<path d="M58,58 Q90,46 122,66" fill="none" stroke="#ffffff" stroke-width="6"/>'
    dots = "".join(circle(x, y, 1.8, "#ffffff") for x, y in ((76, 72), (88, 76), (100, 73), (94, 82), (82, 84), (104, 62)))
    out.append(globe + clip(band, f"M{W / 2 - 27},{H / 2} a27,27 0 1 0 54,0 a27,27 0 1 0 -54,0 Z") + dots)
    return "".join(out)


def romania():
    return vstripes(["#002b7f", "#fcd116", "#ce1126"])


def russia():
    return hstripes(["#ffffff", "#0039a6", "#d52b1e"])


def serbo_croatian():
    """Croatia's and Serbia's tricolours split along the diagonal: one language, several countries."""
    croatia = hstripes(["#ff0000", "#ffffff", "#171796"])
    checks = []
    x0, y0, n, s = 44, 24, 4, 7  # the red and white chequy shield, simplified to 4 x 4
    for i in range(n):
        for j in range(n):
            checks.append(rect(x0 + i * s, y0 + j * s, s, s, "#ff0000" if (i + j) % 2 == 0 else "#ffffff"))
    shield = clip("".join(checks), f"M{x0},{y0} H{x0 + n * s} V{y0 + n * s * 0.7} "
                                   f"Q{x0 + n * s},{y0 + n * s * 1.15} {x0 + n * s / 2},{y0 + n * s * 1.2} "
                                   f"Q{x0},{y0 + n * s * 1.15} {x0},{y0 + n * s * 0.7} Z")
    serbia = hstripes(["#c6363c", "#0c4076", "#ffffff"])
    return (croatia + shield + clip(serbia, poly_path([(W, 0), (W, H), (0, H)])) +
            line(W, 0, 0, H, "#ffffff", 4))


def shield_path(x, y, w, h):
    return f"M{x},{y} H{x + w} V{y + h * 0.6} Q{x + w},{y + h * 0.92} {x + w / 2},{y + h} Q{x},{y + h * 0.92} {x},{y + h * 0.6} Z"


def slovakia():
    x, y, w, h = 40, 26, 42, 66
    arms = (f'<path d="{shield_path(x, y, w, h)}" fill="#ee1c25" stroke="#ffffff" stroke-width="4"/>' +
            clip(circle(x + w / 2 - 13, y + h + 2, 14, "#0b4ea2") + circle(x + w / 2 + 13, y + h + 2, 14, "#0b4ea2") +
                 circle(x + w / 2, y + h - 6, 14, "#0b4ea2"), shield_path(x, y, w, h)) +
            rect(x + w / 2 - 3, y + 8, 6, 40, "#ffffff") + rect(x + 9, y + 18, w - 18, 6, "#ffffff") +
            rect(x + 6, y + 30, w - 12, 6, "#ffffff"))
    return hstripes(["#ffffff", "#0b4ea2", "#ee1c25"]) + arms


def slovenia():
    x, y, w, h = 38, 14, 32, 40
    mountain = poly([(x, y + h * 0.72), (x + w * 0.3, y + h * 0.4), (x + w * 0.42, y + h * 0.52), (x + w * 0.55, y + h * 0.22),
                     (x + w * 0.68, y + h * 0.52), (x + w * 0.78, y + h * 0.42), (x + w, y + h * 0.72), (x + w, y + h), (x, y + h)],
                    "#ffffff")
    waves = (f'<path d="M{x},{y + h * 0.8} q4,-3 8,0 t8,0 t8,0 t8,0" fill="none" stroke="#005da4" stroke-width="2.2"/>'
             f'<path d="M{x},{y + h * 0.9} q4,-3 8,0 t8,0 t8,0 t8,0" fill="none" stroke="#005da4" stroke-width="2.2"/>')
    stars = "".join(star(sx, sy, 3.2, "#ffdd00") for sx, sy in ((x + 11, y + 6), (x + 21, y + 6), (x + 16, y + 11)))
    arms = (f'<path d="{shield_path(x, y, w, h)}" fill="#005da4"/>' + clip(mountain + waves, shield_path(x, y, w, h)) +
            stars + f'<path d="{shield_path(x, y, w, h)}" fill="none" stroke="#ed1c24" stroke-width="3"/>')
    return hstripes(["#ffffff", "#005da4", "#ed1c24"]) + arms


def spain():
    return hstripes(["#aa151b", "#f1bf00", "#aa151b"], [1, 2, 1])


def sweden():
    return nordic("#006aa7", "#fecc02", width=20)


def thailand():
    return hstripes(["#a51931", "#f4f5f8", "#2d2a4a", "#f4f5f8", "#a51931"], [1, 1, 2, 1, 1])


def turkey():
    red = "#e30a17"
    return (rect(0, 0, W, H, red) + circle(66, 60, 30, "#ffffff") + circle(73.5, 60, 24, red) +
            star(106, 60, 14, "#ffffff", rot=180))


def ukraine():
    return hstripes(["#0057b7", "#ffd700"])


def vietnam():
    return rect(0, 0, W, H, "#da251d") + star(W / 2, H / 2, 36, "#ffff00")


def hong_kong():
    red = "#de2910"
    petal = "M0,-3 C-16,-10 -18,-34 -3,-42 C-6,-30 4,-18 0,-3 Z"
    out = [rect(0, 0, W, H, red)]
    for i in range(5):
        out.append(f'<g transform="translate({W / 2},{H / 2}) rotate({i * 72})"><path d="{petal}" fill="#ffffff"/>'
                   f'{star(-6, -24, 3.4, red)}<path d="M-1,-6 Q-3,-16 -6,-22" fill="none" stroke="{red}" stroke-width="1.4"/></g>')
    return "".join(out)


def india():
    navy = "#000080"
    cx, cy, r = W / 2, H / 2, 17
    spokes = "".join(line(cx, cy, cx + r * math.cos(math.radians(i * 15)), cy + r * math.sin(math.radians(i * 15)), navy, 1.4)
                     for i in range(24))
    wheel = (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{navy}" stroke-width="2.6"/>' + spokes +
             circle(cx, cy, 3.2, navy))
    return hstripes(["#ff9933", "#ffffff", "#138808"]) + wheel


# (identifier, file name, drawing, what it shows)
FLAGS = [
    (0, "Afrikaans", south_africa, "South Africa"),
    (1, "Arabic", uae, "United Arab Emirates"),
    (2, "Basque", basque, "Ikurriña (Basque Country)"),
    (3, "Belarusian", belarus, "Belarus (state flag, ornament simplified)"),
    (4, "Bulgarian", bulgaria, "Bulgaria"),
    (5, "Catalan", catalonia, "Senyera (Catalonia)"),
    (6, "Chinese", china, "China"),
    (7, "Czech", czech, "Czechia"),
    (8, "Danish", denmark, "Denmark"),
    (9, "Dutch", netherlands, "Netherlands"),
    (10, "English", union_jack, "United Kingdom"),
    (11, "Estonian", estonia, "Estonia"),
    (12, "Faroese", faroe, "Faroe Islands"),
    (13, "Finnish", finland, "Finland"),
    (14, "French", france, "France"),
    (15, "German", germany, "Germany"),
    (16, "Greek", greece, "Greece"),
    (17, "Hebrew", israel, "Israel"),
    (18, "Hungarian", hungary, "Hungary"),
    (19, "Icelandic", iceland, "Iceland"),
    (20, "Indonesian", indonesia, "Indonesia"),
    (21, "Italian", italy, "Italy"),
    (22, "Japanese", japan, "Japan"),
    (23, "Korean", korea, "South Korea"),
    (24, "Latvian", latvia, "Latvia"),
    (25, "Lithuanian", lithuania, "Lithuania"),
    (26, "Norwegian", norway, "Norway"),
    (27, "Polish", poland, "Poland"),
    (28, "Portuguese", brazil, "Brazil (simplified globe)"),
    (29, "Romanian", romania, "Romania"),
    (30, "Russian", russia, "Russia"),
    (31, "SerboCroatian", serbo_croatian, "Croatia and Serbia, split on the diagonal"),
    (32, "Slovak", slovakia, "Slovakia (arms simplified)"),
    (33, "Slovenian", slovenia, "Slovenia (arms simplified)"),
    (34, "Spanish", spain, "Spain (civil flag, no arms)"),
    (35, "Swedish", sweden, "Sweden"),
    (36, "Thai", thailand, "Thailand"),
    (37, "Turkish", turkey, "Turkey"),
    (38, "Ukrainian", ukraine, "Ukraine"),
    (39, "Vietnamese", vietnam, "Vietnam"),
    (40, "ChineseSimplified", china, "China"),
    (41, "ChineseTraditional", hong_kong, "Hong Kong"),
    (42, "Hindi", india, "India"),
]


def build():
    for ident, name, draw, shows in FLAGS:
        registry.art(f"{FOLDER}/{ident:02d}_{name}.svg", card(draw()), "language flags", f"language {ident}: {shows}")
