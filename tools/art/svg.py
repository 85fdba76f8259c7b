"""The house style as small SVG helpers: flat shapes, thick rounded dark outlines,
one shade and one highlight per colour. Units are pixels at 400 px per world unit."""

import colorsys
import math

PPU = 400
INK = "#2d2240"          # outline colour of every drawing
LINE = 9                 # outline width in pixels for big shapes
LINE_S = 6               # outline width for small pieces

_ids = [0]


def uid(prefix="c"):
    _ids[0] += 1
    return f"{prefix}{_ids[0]}"


def _rgb(hexcol):
    h = hexcol.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255 for i in (0, 2, 4))


def _hex(rgb):
    return "#" + "".join(f"{max(0, min(255, round(c * 255))):02x}" for c in rgb)


def shade(col, amount=0.22):
    """The one shade of a colour: darker and a little more saturated."""
    h, l, s = colorsys.rgb_to_hls(*_rgb(col))
    return _hex(colorsys.hls_to_rgb(h, max(0, l - amount), min(1, s * 1.05)))


def light(col, amount=0.22):
    """The one highlight of a colour."""
    h, l, s = colorsys.rgb_to_hls(*_rgb(col))
    return _hex(colorsys.hls_to_rgb(h, min(0.97, l + amount), s))


def doc(w, h, body, defs=""):
    w, h = int(round(w)), int(round(h))
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def g(body, transform=None, opacity=None):
    a = f' transform="{transform}"' if transform else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f"<g{a}{o}>{body}</g>"


def rr_path(x, y, w, h, r):
    """Rounded rectangle as a path; r may be a number or (tl, tr, br, bl)."""
    if not isinstance(r, (tuple, list)):
        r = (r, r, r, r)
    tl, tr, br, bl = [min(v, w / 2, h / 2) for v in r]
    return (f"M{x + tl:.1f},{y:.1f} H{x + w - tr:.1f} A{tr:.1f},{tr:.1f} 0 0 1 {x + w:.1f},{y + tr:.1f} "
            f"V{y + h - br:.1f} A{br:.1f},{br:.1f} 0 0 1 {x + w - br:.1f},{y + h:.1f} "
            f"H{x + bl:.1f} A{bl:.1f},{bl:.1f} 0 0 1 {x:.1f},{y + h - bl:.1f} "
            f"V{y + tl:.1f} A{tl:.1f},{tl:.1f} 0 0 1 {x + tl:.1f},{y:.1f} Z")


def circle_path(cx, cy, r):
    return (f"M{cx - r:.1f},{cy:.1f} A{r:.1f},{r:.1f} 0 1 0 {cx + r:.1f},{cy:.1f} "
            f"A{r:.1f},{r:.1f} 0 1 0 {cx - r:.1f},{cy:.1f} Z")


def ellipse_path(cx, cy, rx, ry):
    return (f"M{cx - rx:.1f},{cy:.1f} A{rx:.1f},{ry:.1f} 0 1 0 {cx + rx:.1f},{cy:.1f} "
            f"A{rx:.1f},{ry:.1f} 0 1 0 {cx - rx:.1f},{cy:.1f} Z")


def poly_path(pts, closed=True):
    s = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts)
    return s + (" Z" if closed else "")


def smooth_closed(pts, k=0.5):
    """A closed Catmull-Rom curve through pts: soft blobs for clouds, bushes, mud."""
    n = len(pts)
    s = f"M{pts[0][0]:.1f},{pts[0][1]:.1f} "
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 3, p1[1] + (p2[1] - p0[1]) * k / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 3, p2[1] - (p3[1] - p1[1]) * k / 3)
        s += f"C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f} "
    return s + "Z"


def star_pts(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def path(d, fill="none", stroke=None, sw=None, opacity=None, extra=""):
    s = f' stroke="{stroke}" stroke-width="{sw}" stroke-linejoin="round" stroke-linecap="round"' if stroke else ""
    o = f' opacity="{opacity}"' if opacity is not None else ""
    return f'<path d="{d}" fill="{fill}"{s}{o}{extra}/>'


def outline(d, sw=LINE):
    """The dark outline pass: drawn under the fills at twice the width, so that touching
    shapes merge into one silhouette with one outline."""
    return path(d, fill=INK, stroke=INK, sw=2 * sw)


def part(d, col, sw=LINE, shade_from=0.62, hl=True, box=None):
    """One flat shape with its outline, a shade band over its lower part and a highlight
    streak near its top. box = (x, y, w, h) of the shape, needed for shade and highlight."""
    out = outline(d, sw) + path(d, fill=col)
    if box:
        x, y, w, h = box
        cid = uid("clip")
        band = f'<rect x="{x - 5}" y="{y + h * shade_from:.1f}" width="{w + 10}" height="{h}" fill="{shade(col)}"/>'
        streak = ""
        if hl and w > 30 and h > 24:
            hy = y + max(8, h * 0.16)
            streak = path(f"M{x + w * 0.12:.1f},{hy:.1f} L{x + w * 0.5:.1f},{hy:.1f}", stroke=light(col), sw=max(6, min(18, h * 0.12)), opacity=0.9)
        out += f'<clipPath id="{cid}"><path d="{d}"/></clipPath><g clip-path="url(#{cid})">{band}{streak}</g>'
    return out


def fillonly(d, col, opacity=None):
    return path(d, fill=col, opacity=opacity)


def stroke(d, col=INK, sw=LINE_S, opacity=None):
    return path(d, stroke=col, sw=sw, opacity=opacity)


def circle(cx, cy, r, col, sw=LINE_S, hl=True):
    return part(circle_path(cx, cy, r), col, sw=sw, box=(cx - r, cy - r, 2 * r, 2 * r), hl=hl)
