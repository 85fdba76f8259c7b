"""Writes the generated part of docs/content.md (between its markers) from the inventory and the
game's tables, so the document cannot drift from the files."""

import collections
import json
import os
import re
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(REPO, "tools", "sound"))

import cars  # noqa: E402
import items  # noqa: E402
import scenery  # noqa: E402
import washing  # noqa: E402

BEGIN, END = "<!-- generated:begin -->", "<!-- generated:end -->"

SOUND_LIST = os.path.join(REPO, "toolkit", "SoundList.def")


def sound_list():
    """The game's sounds and music from toolkit/SoundList.def, the one list its sound tables are made from:
    sounds as (identifier, value, name, variants), music as (identifier, value, name, where it plays)."""
    text = open(SOUND_LIST).read()
    sounds = [(i, int(v), n, int(k)) for i, v, n, k in
              re.findall(r'^LAVIMO_SOUND\((\w+),\s*(\d+),\s*"([^"]*)",\s*(\d+)\)', text, re.M)]
    music = [(i, int(v), n, w) for i, v, n, w in
             re.findall(r'^LAVIMO_MUSIC\((\w+),\s*(\d+),\s*"([^"]*)",\s*"([^"]*)"\)', text, re.M)]
    if not sounds or not music:
        raise SystemExit(f"{SOUND_LIST}: no LAVIMO_SOUND or LAVIMO_MUSIC lines")
    return sounds, music


def sound_names(name, variants):
    """Every resource name a sound can draw: the name itself, or the name with each variant's digit."""
    return [name] if variants == 0 else [f"{name}{v}" for v in range(variants)]


TEXTURE_TYPE = ["washing_dirt_brush", "washing_dirt_sprayer", "washing_dirt_wisp", "washing_foam", "washing_water"]


def stats(rel):
    """(seconds, peak dBFS, RMS dBFS, seam jump) of a rendered clip, or None without sox."""
    try:
        from check import decode
        x = decode(os.path.join(REPO, "assets", "Sounds", rel + ".ogg"))
    except Exception:
        return None
    return len(x) / 44100, 20 * np.log10(np.max(np.abs(x))), 20 * np.log10(np.sqrt(np.mean(x ** 2))), abs(x[0] - x[-1])


def fmt_stats(rel, looped):
    s = stats(rel)
    if not s:
        return "| | | |"
    sec, peak, rms, jump = s
    return f"| {sec:.2f} | {peak:.1f} | {rms:.1f} | {'seamless (jump %.4f)' % jump if looped else 'one shot'} |"


def generated(rows):
    from synth import LOOPED
    by = {r[0]: r for r in rows}
    out = []
    out.append("### Sounds (`SOUND_TYPE`, \"Sounds/Effects/\" + name)\n")
    out.append("| identifier | value | resource path | file | seconds | peak dBFS | RMS dBFS | loop | status |")
    out.append("|---|---|---|---|---|---|---|---|---|")
    sounds, music = sound_list()
    for ident, val, base, variants in sounds:
        for name in sound_names(base, variants):
            rel = "Effects/" + name
            f = f"Sounds/{rel}.ogg"
            st = "done" if f in by else "MISSING"
            out.append(f"| `{ident}` | {val} | \"Sounds/{rel}\" | `{f}` {fmt_stats(rel, rel in LOOPED)} {st} |")
    out.append("")
    for ident, val, base, variants in sounds:
        if variants:
            names = [n.rsplit("/", 1)[-1] for n in sound_names(base, variants)]
            missing = [n for n in sound_names(base, variants) if f"Sounds/Effects/{n}.ogg" not in by]
            drawn = ", ".join(f"`{n}`" for n in names[:-1]) + f" or `{names[-1]}`"
            if missing:
                out.append(f"`{ident}` draws {drawn}: MISSING {', '.join(missing)}.")
            else:
                out.append(f"`{ident}` draws {drawn}: {'both' if len(names) == 2 else 'all'} exist.")
    out.append("")
    out.append("### Music (`MUSIC_TYPE`, \"Sounds/Music/\" + name)\n")
    out.append("| identifier | value | resource path | file | played in | seconds | peak dBFS | RMS dBFS | loop | status |")
    out.append("|---|---|---|---|---|---|---|---|---|---|")
    for ident, val, name, where in music:
        f = f"Sounds/Music/{name}.ogg"
        out.append(f"| `{ident}` | {val} | \"Sounds/Music/{name}\" | `{f}` | {where} {fmt_stats('Music/' + name, True)} {'done' if f in by else 'MISSING'} |")
    out.append("\n### Cars\n")
    out.append("| carId | folder number | car | body image px | world units | wheels | layer folder | face frames | clips |")
    out.append("|---|---|---|---|---|---|---|---|---|")
    for i, make in enumerate(cars.CARS):
        c = make()
        out.append(f"| {i} | {i + 1} | {c['title']} | {c['W']} x {c['H']} | {c['W'] / 400:.2f} x {c['H'] / 400:.2f} | {len(c['wheels'])} | "
                   f"`Images/Cars/car_{i + 1}/` | `Sprites/Cars/car_{i + 1}/eyes_*`, `mouth_*` | `Animation/car_{i + 1}/*` |")
    out.append("\nLayer images of every car (all PNG bytes with the extension \".bytes\", all of one car's body images the same size):\n")
    out.append("| file | `CAR_TEXTURE_TYPE` | texture group | layer | what it shows |")
    out.append("|---|---|---|---|---|")
    out.append("| `body_back.bytes` | `body` | `NC_Draw.body` | `textureBack` | the body in its own colour with shade, highlight and livery, the window glass cut out: "
               "where paint and stickers can go |")
    out.append("| `body_front.bytes` | `body` | `NC_Draw.body` | `textureFront` | the line art: outlines, windows, lights, bumpers and fittings, clear over the "
               "panels; the painter draws it over the paint. Drawn back then front, the car looks whole |")
    out.append("| (run time) | `body` | `NC_Draw.body` | `textureDirty` | the canvas the plugin draws dirt into; `IsCanvas`, no file |")
    out.append("| `body_dirt.bytes` | - | - | - | a mud pattern clipped to the body: what a fully dirty car looks like |")
    out.append("| `wheel_N.bytes` | `whell` | `list_Whells[N]` | `textureFront` | wheel N (0 is the rear wheel) |")
    out.append("| `wing_N.bytes` | `wing` | `list_Whells[...]` | `textureFront` | the mudguard over wheel N (shown on the tractor; optional elsewhere) |")
    out.append("| `eye_back.bytes` | `eye` | `list_Eyes[0]` | `textureBack` | both eye whites |")
    out.append("| `eye_front.bytes` | `eye` | `list_Eyes[0]` | `textureFront` | both pupils (eyes open, looking ahead) |")
    out.append("\n### Mood clips per car (`TRIGGER_TYPE` names, \"Animation/car_{N}/{clip}\")\n")
    out.append("| clip | eyes | mouth | body | loops |")
    out.append("|---|---|---|---|---|")
    for name, (eye, mouth, bob, period, blink) in cars.MOODS.items():
        out.append(f"| `{name}` | {eye}{', blinks' if blink else ''} | {mouth} | bobs {bob} px every {period} s | yes |")
    out.append("| `Wonder` | surprised, then open with a blink | open, then smile | stretches up and settles, 1.2 s | no |")
    out.append("\n### Stickers (\"Images/Stickers\", \"painting_sticker_\" + n)\n")
    out.append("| sticker id | picture | plugin image | board icon | size px |")
    out.append("|---|---|---|---|---|")
    for n, name in enumerate(items.STICKER_NAMES):
        out.append(f"| {n} | {name} | `Images/Stickers/painting_sticker_{n}.bytes` | `Sprites/Stickers/painting_sticker_{n}.png` | 160 x 160 |")
    out.append("\n### Common washing images (`TEXTURE_TYPE`, \"Images/Common\")\n")
    out.append("Seamless textures: the painter repeats them over a car from its top-left corner, so each covers its whole tile "
               "and every shape crossing an edge goes on across the opposite edge (`tools/art/washing.py`).\n")
    out.append("| value | name | file | size px | what it shows |")
    out.append("|---|---|---|---|---|")
    for v, name in enumerate(TEXTURE_TYPE):
        r = by.get(f"Images/Common/{name}.bytes")
        out.append(f"| {v} | `{name}` | `Images/Common/{name}.bytes` | {r[2]} x {r[3]} | {washing.LOOKS[name]} |" if r
                   else f"| {v} | `{name}` | MISSING | | |")
    out.append("\n### Paint colours (`NCar_Draw.brushColors`, board `paint` toolIDs; data: `Data/palette.json`)\n")
    out.append("| colour id | name | colour | swatch |")
    out.append("|---|---|---|---|")
    for i, (name, col) in enumerate(items.PALETTE):
        out.append(f"| {i} | {name} | `{col}` | `Sprites/Workshop/Board/paint_{i}.png` |")
    out.append("\n`backColor` (handed to the plugin with painting mode): white with alpha 0.\n")
    out.append("### Tyres (`NCar_Draw.list_Tires`, board `whell` toolIDs; data: `Data/tires.json`)\n")
    out.append("| tyre id | design | sprite (also the board icon) | size px |")
    out.append("|---|---|---|---|")
    for i, t in enumerate(items.TYRES):
        out.append(f"| {i} | {t[0]} | `Sprites/Tires/tire_{i}.png` | 160 x 160 |")
    out.append("\n### Decor items (`DECOR_TYPE`, board `decor` toolIDs; data: `Data/decor_items.json`)\n")
    out.append("| itemId = `DECOR_TYPE` value | type | pieces under `Sprites/Decor/<type>/` | moving parts | `connectSound` | places (pointID) | board icon |")
    out.append("|---|---|---|---|---|---|---|")
    moving = {"air_ball": "ball floats, anchor swings (string is a line)", "air_snake": "as the balloon",
              "bubble_stick": "bubbles: particle `bubble`", "flag": "flag_0..3 wave frames", "key": "key_0..3 turn frames",
              "konfetti": "particles `confetti_0..5`", "magic_stick": "particle `sparkle`",
              "music_speaker": "cone pulses (scaleTransform), particle `note`", "rocket": "fire_0..2 flame frames (pivot at the nozzle), particle `smoke`",
              "siren": "shine flashes (alpha)", "stick": "rotor turns", "toy": "spring bounces, head rides on it"}
    for i, (dtype, make) in enumerate(items.TOYS):
        pieces, _ = make()
        snd = {"air_ball": "decor_ball", "air_snake": "decor_snake"}.get(dtype, "decor_" + dtype)
        out.append(f"| {i} | `{dtype}` | {', '.join(sorted(pieces))} | {moving[dtype]} | `{snd}` | {cars.DECOR_PLACES[dtype]} | `Sprites/Workshop/Board/decor_{i}.png` |")
    out.append("\nThe highlight of a place is `Sprites/Decor/point_highlight.png`. Every car has all six places (0 to 5) and a container for every type.\n")
    out.append("### Full inventory, by where it is used\n")
    groups = collections.OrderedDict()
    for r in rows:
        groups.setdefault(r[4], []).append(r)
    for group, rs in groups.items():
        out.append(f"\n#### {group}\n")
        out.append("| path | kind | px | world units | note | status |")
        out.append("|---|---|---|---|---|---|")
        for path, kind, w, h, _, note in rs:
            size = f"{w} x {h}" if w else ""
            wu = f"{w / 400:.3g} x {h / 400:.3g}" if w else ""
            out.append(f"| `{path}` | {kind} | {size} | {wu} | {note} | done |")
    return "\n".join(out) + "\n"


def write(rows):
    p = os.path.join(REPO, "docs", "content.md")
    text = open(p).read() if os.path.exists(p) else f"# Content\n\n{BEGIN}\n{END}\n"
    head, rest = text.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    with open(p, "w") as f:
        f.write(head + BEGIN + "\n" + generated(rows) + END + tail)


def read_inventory():
    """The rows of assets/inventory.tsv, as make_art.py writes them."""
    rows = []
    for line in open(os.path.join(REPO, "assets", "inventory.tsv")):
        if line.startswith("#") or not line.strip():
            continue
        path, kind, w, h, group, note = line.rstrip("\n").split("\t")
        rows.append((path, kind, int(w), int(h), group, note))
    return rows


if __name__ == "__main__":
    # Rewrites the generated part of docs/content.md from the inventory as it stands, without re-making the art.
    write(read_inventory())
