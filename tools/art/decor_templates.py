#!/usr/bin/env python3
"""Writes one toy template per toy of the decor catalogue (assets/Templates/Decor/decor_item_<itemId>.json) from
Data/decor_items.json and the toy pictures under Sprites/Decor/<type>/ (drawn in items.py), plus the particle
pictures only the toys use. Each toy's top object carries NC_DecorItem, its measured box (objectSizeGetter), the
wobble of its body (NC_DecorItemJelly on "Body") and the effector of its kind; its own highlight is the child
"Highlight". The toy's origin is where it sits on the car; its parts rise from there.
Run alone (python3 tools/art/decor_templates.py) or through make_art.py, which calls build()."""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import registry  # noqa: E402
from car_templates import dumps  # noqa: E402
from svg import PPU, doc, path, rr_path  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
ME = "tools/art/decor_templates.py"

# Depths inside a toy (larger z further back): its highlight behind everything of the toy (yet in front of the
# car, whose face sits at 0.01), then back, middle and front parts.
Z_HIGHLIGHT = 0.005
Z_BACK = 0.002
Z_MID = 0.0
Z_FRONT = -0.002
Z_FRONTMOST = -0.004

INK_RGBA = [0.176, 0.133, 0.251, 1]
HIGHLIGHT = "Sprites/Decor/toy_highlight"
HIGHLIGHT_SIZE = 160 / PPU  # the highlight picture's width in world units
ROOT_REF = {"ref": ""}


def px(v):
    return round(v / PPU, 4)


def ref(p):
    return {"ref": p}


def sprite(name, picture, position, z=Z_MID, extra=None, children=None, **fields):
    node = {"name": name, "position": [position[0], position[1], z],
            "components": [dict({"type": "SpriteRenderer", "sprite": picture}, **fields)] + (extra or [])}
    if children:
        node["children"] = children
    return node


def particles(name, position, z, **settings):
    """A particle effect the effector starts itself: never on its own."""
    ps = {"type": "ParticleSystem", "playOnAwake": False, "simulationSpace": "World"}
    ps.update(settings)
    return {"name": name, "position": [position[0], position[1], z], "components": [ps]}


def pic(dtype, name):
    return f"Sprites/Decor/{dtype}/{name}"


# ------------------------------------------------------------------------------------------------ the toys
# Each returns (body children, effector fields, measured sprite paths under Body, box (cx, cy, w, h) in units).

def toy_ball(dtype, piece):
    """A balloon (or the air snake) on a string tied to a knot at the toy's origin; it rises when attached."""
    string = {"type": "LineRenderer", "positions": [[0, 0.02, 0], [0, 0, 0]], "useWorldSpace": False,
              "startWidth": 0.008, "endWidth": 0.008, "startColor": INK_RGBA, "endColor": INK_RGBA}
    anchor = {"name": "Anchor", "position": [0, 0, Z_BACK], "components": [string], "children": [
        sprite("Ball", pic(dtype, piece), (0, 0.02), Z_FRONT - Z_BACK),
        sprite("Knot", pic(dtype, "anchor"), (0, 0), Z_FRONTMOST - Z_BACK)]}
    fields = {"connectTransform": ref("Body/Anchor"), "ballTransform": ref("Body/Anchor/Ball"),
              "lineRenderer": ref("Body/Anchor")}
    h = 150 if dtype == "air_ball" else 210
    return [anchor], fields, ["Body/Anchor/Ball", "Body/Anchor/Knot"], (0, px(h) / 2 + 0.1, 0.35, px(h) + 0.2)


def toy_bubble_stick(dtype):
    """A stick with a ring at its top; bubbles blow backwards from the ring, more while driving."""
    stick = sprite("Stick", pic(dtype, "stick"), (0, 0))
    bubbles = particles("Bubbles", (0, px(200 - 36)), Z_FRONT, sprite="Sprites/Particles/bubble",
                        duration=1.0, loop=False, rateOverTime=22, startLifetime=[1.2, 1.8],
                        startSpeed=[0.75, 1.25], startSize=[0.03, 0.06], endSizeMultiplier=2.0,
                        direction=150, spread=25, drag=1.2, gravity=-0.15, shapeRadius=0.03,
                        endColorMultiplier=[1, 1, 1, 0], maxParticles=80)
    fields = {"pSystem": ref("Body/Bubbles"), "emission": 22, "speed": [0.75, 1.25]}
    return [stick, bubbles], fields, ["Body/Stick"], (0, px(100), px(70), px(200))


def toy_magic_stick(dtype):
    """A wand with a star; sparkles twinkle around the star, more while driving. Each sparkle is born tiny and
    grows while it fades, so none pops up bright."""
    wand = sprite("Wand", pic(dtype, "wand"), (0, 0))
    sparkles = particles("Sparkles", (0, px(206 - 48)), Z_FRONT, sprite="Sprites/Particles/sparkle",
                         duration=1.0, loop=False, rateOverTime=16, startLifetime=[0.6, 1.0],
                         startSpeed=[0.3, 0.6], startSize=[0.02, 0.04], endSizeMultiplier=3.0,
                         angularVelocity=[-90, 90], direction=135, spread=180, drag=1.5, shapeRadius=0.05,
                         startColor=[[1, 1, 1, 1], [1, 0.93, 0.5, 1]], endColorMultiplier=[1, 1, 1, 0],
                         maxParticles=60)
    fields = {"pSystem": ref("Body/Sparkles"), "emission": 16, "speed": [0.3, 0.6]}
    return [wand, sparkles], fields, ["Body/Wand"], (0, px(103), px(84), px(206))


def toy_flag(dtype):
    """A pole with a chequered flag at its top that waves while driving."""
    frames = [pic(dtype, f"flag_{k}") for k in range(4)]
    wave = {"type": "SpriteAnimator", "selfSprite": ref("Body/Flag"),
            "list_SpriteAnimatorStruct": [{"name": "Wave", "loopType": "loop", "fps": 6, "list_Img": frames}]}
    # The flag's pivot is its left edge 14 px below its top: there it hangs on the pole, 30 px below the top.
    pole = sprite("Pole", pic(dtype, "pole"), (0, 0))
    flag = sprite("Flag", frames[0], (px(3), px(212 - 30)), Z_BACK, extra=[wave])
    fields = {"sAnimator": ref("Body/Flag")}
    return [pole, flag], fields, ["Body/Pole", "Body/Flag"], (px(75), px(106), px(165), px(212))


def toy_key(dtype, frame_count):
    """A wind-up key that turns while driving."""
    frames = [pic(dtype, f"key_{k}") for k in range(frame_count)]
    turn = {"type": "SpriteAnimator", "selfSprite": ref("Body/Key"),
            "list_SpriteAnimatorStruct": [{"name": "Turn", "loopType": "loop", "fps": 12, "list_Img": frames}]}
    key = sprite("Key", frames[0], (0, 0), extra=[turn])
    return [key], {"sAnimator": ref("Body/Key")}, ["Body/Key"], (0, px(55), px(120), px(110))


def toy_konfetti(dtype):
    """A party popper: confetti bursts from its top, once when attached and again and again while driving."""
    popper = sprite("Popper", pic(dtype, "popper"), (0, 0))
    confetti = particles("Confetti", (0, px(160 - 20) - px(8)), Z_FRONT, sprite="Sprites/Particles/confetti_white",
                         duration=1.5, loop=False, rateOverTime=4, bursts=[[0, 18]], startLifetime=[1.0, 1.4],
                         startSpeed=[1.0, 1.6], startSize=[0.035, 0.05], startRotation=[0, 360],
                         angularVelocity=[-180, 180], direction=95, spread=35, gravity=1.6, drag=0.8,
                         shapeRadius=0.04, startColor=[[1, 0.84, 0.2, 1], [1, 0.32, 0.55, 1]],
                         endColorMultiplier=[1, 1, 1, 0.3], maxParticles=80)
    return [popper, confetti], {"pSystem": ref("Body/Confetti")}, ["Body/Popper"], (0, px(72), px(130), px(160))


def toy_music_speaker(dtype):
    """A speaker box: notes fly up from it and the whole box throbs to the beat while driving."""
    speaker = {"name": "Speaker", "position": [0, 0, Z_MID], "children": [
        sprite("Box", pic(dtype, "box"), (0, px(87))),
        sprite("Cone", pic(dtype, "cone"), (0, px(174 - 113)), Z_FRONT)]}
    notes = particles("Notes", (0, px(170)), Z_FRONT, sprite="Sprites/Particles/note", duration=1.0, loop=False,
                      rateOverTime=3, bursts=[[0, 2]], startLifetime=[1.2, 1.6], startSpeed=[0.3, 0.5],
                      startSize=[0.08, 0.11], startRotation=[-15, 15], angularVelocity=[-20, 20], direction=100,
                      spread=40, gravity=-0.05, drag=0.4, shapeRadius=0.06,
                      endColorMultiplier=[1, 1, 1, 0], maxParticles=20)
    fields = {"pSystem": ref("Body/Notes"), "scaleTransform": ref("Body/Speaker"), "time": [0.2, 0.1],
              "scale": [1, 1.05]}
    return [speaker, notes], fields, ["Body/Speaker/Box"], (0, px(87), px(160), px(174))


def toy_rocket(dtype):
    """A rocket lying on the roof, nose forward; its flame flickers behind it (pictures 1, 0, 2 there and back at
    10 a second: the flame grows and shrinks under twice a second) and sparks stream from it."""
    order = [1, 0, 2]
    flicker = {"type": "SpriteAnimator", "selfSprite": ref("Body/Fire"),
               "list_SpriteAnimatorStruct": [{"name": "Flicker", "loopType": "pingpong", "fps": 10,
                                              "list_Img": [pic(dtype, f"fire_{k}") for k in order]}]}
    rocket = sprite("Rocket", pic(dtype, "rocket"), (0, px(52)))
    # The flame's pivot is its right end, at the nozzle: 26 px from the picture's left, 50 px from its top.
    fire = sprite("Fire", pic(dtype, "fire_1"), (px(26 - 108), px(104 - 50)), Z_BACK, extra=[flicker])
    fire["scale"] = [0, 0, 1]
    sparks = particles("Sparks", (px(26 - 108) - 0.12, px(104 - 50)), Z_BACK, sprite="Sprites/Particles/smoke",
                       duration=1.0, loop=True, rateOverTime=18, startLifetime=[0.35, 0.6], startSpeed=[0.5, 0.9],
                       startSize=[0.04, 0.07], endSizeMultiplier=2.0, direction=180, spread=14, drag=1.0,
                       startColor=[[1, 0.85, 0.4, 0.9], [1, 0.6, 0.3, 0.8]], endColorMultiplier=[0.8, 0.8, 0.8, 0],
                       maxParticles=40)
    fields = {"sAnimator": ref("Body/Fire"), "fireTransform": ref("Body/Fire"), "pSystem": ref("Body/Sparks")}
    return [fire, rocket, sparks], fields, ["Body/Rocket"], (0, px(52), px(216), px(104))


def toy_siren(dtype):
    """A flashing light: its glow rises and falls once a second while driving."""
    base = sprite("Base", pic(dtype, "base"), (0, px(25)), Z_FRONT)
    dome = sprite("Dome", pic(dtype, "dome"), (0, px(144 - 52)))
    shine = sprite("Shine", pic(dtype, "shine"), (0, px(144 - 50)), Z_FRONTMOST, color=[1, 1, 1, 0])
    fields = {"shineRenderer": ref("Body/Shine")}
    return [dome, base, shine], fields, ["Body/Base", "Body/Dome"], (0, px(72), px(120), px(144))


def toy_stick(dtype):
    """A pinwheel on a pole. Its rotor steps 2.5 degrees a frame at driving factor 1 (150 degrees a second at
    60 frames): its four blades of four colours pass a spot under three times a second up to factor 1.75."""
    pole = sprite("Pole", pic(dtype, "pole"), (0, 0), Z_BACK)
    rotor = sprite("Rotor", pic(dtype, "rotor"), (0, px(188 - 4)))
    fields = {"rotorTransform": ref("Body/Rotor"), "rotationKoeff": 2.5}
    return [pole, rotor], fields, ["Body/Pole", "Body/Rotor"], (0, px(188 - 4 + 80) / 2, px(160), px(188 + 76))


def toy_toy(dtype):
    """A jack-in-the-box: a head on a spring that comes out of a box. The spring's centre is at the box's top
    edge and the box is drawn in front of it, so however far the spring squeezes it still leaves the box."""
    box_h, spring_h, head_r = px(96), px(110), px(120) / 2
    spring_y = box_h
    head_y = spring_y + spring_h / 2 + px(108 - 60)  # the head's round bottom on the spring's top
    box = sprite("Box", pic(dtype, "base"), (0, box_h / 2), Z_FRONT)
    spring = sprite("Spring", pic(dtype, "spring"), (0, spring_y), Z_BACK)
    head = sprite("Head", pic(dtype, "head"), (0, round(head_y, 4)))
    fields = {"springTransform": ref("Body/Spring"), "springRender": ref("Body/Spring"),
              "headTransform": ref("Body/Head"), "headRender": ref("Body/Head")}
    top = head_y + head_r
    return [spring, head, box], fields, ["Body/Box", "Body/Spring", "Body/Head"], (0, top / 2, px(120), top)


def body_of(dtype, key_frames):
    makers = {
        "air_ball": lambda: toy_ball(dtype, "ball"), "air_snake": lambda: toy_ball(dtype, "snake"),
        "bubble_stick": lambda: toy_bubble_stick(dtype), "flag": lambda: toy_flag(dtype),
        "key": lambda: toy_key(dtype, key_frames), "konfetti": lambda: toy_konfetti(dtype),
        "magic_stick": lambda: toy_magic_stick(dtype), "music_speaker": lambda: toy_music_speaker(dtype),
        "rocket": lambda: toy_rocket(dtype), "siren": lambda: toy_siren(dtype), "stick": lambda: toy_stick(dtype),
        "toy": lambda: toy_toy(dtype),
    }
    return makers[dtype]()


EFFECTORS = {"air_ball": "Ball", "air_snake": "Snake", "bubble_stick": "BubbleStick", "flag": "Flag", "key": "Key",
             "konfetti": "Konfetti", "magic_stick": "MagicStick", "music_speaker": "MusicSpeaker",
             "rocket": "Rocket", "siren": "Siren", "stick": "Stick", "toy": "Toy"}


def template(item):
    dtype = item["decorType"]
    key_frames = sum(1 for p in item["pieces"] if p.rsplit("/", 1)[1].startswith("key_"))
    children, fields, measured, (cx, cy, w, h) = body_of(dtype, key_frames)
    # The highlight: a glow a little wider than the toy, around its middle.
    ring = round(max(w, h) * 1.2 / HIGHLIGHT_SIZE, 3)
    highlight = {"name": "Highlight", "position": [round(cx, 4), round(cy, 4), Z_HIGHLIGHT], "scale": [ring, ring, 1],
                 "components": [{"type": "SpriteRenderer", "sprite": HIGHLIGHT, "color": [1, 1, 1, 0]},
                                {"type": "NC_DecorPoint", "_transform": ref("Highlight"),
                                 "list_SpriteRenderer": [ref("Highlight")]}]}
    effector = {"type": "NC_DecorItemEffector_" + EFFECTORS[dtype], "script_Jelly": ROOT_REF,
                "connectSound": item["connectSound"]}
    effector.update(fields)
    return {
        "name": f"decor_item_{item['itemId']}",
        "comment": f"{dtype}: written by {ME} from Data/decor_items.json; edit the generator.",
        "components": [
            {"type": "NC_DecorItem", "_transform": ROOT_REF, "itemId": item["itemId"], "decorType": dtype,
             "script_sizeGetter": ROOT_REF, "script_DecorPoint": ref("Highlight"), "script_Effector": ROOT_REF},
            {"type": "objectSizeGetter", "objectType": "spriteRender", "list_spritesRender": [ref(p) for p in measured]},
            {"type": "NC_DecorItemJelly", "_transform": ref("Body")},
            effector,
        ],
        "children": [{"name": "Body", "children": children}, highlight],
    }


def toy_highlight():
    """The glow behind an attached toy. It rests fully shown while the toy sits on the car, so it is a soft
    warm halo without the place highlight's ring; it blinks with the places when the toy's place is offered."""
    defs = ('<radialGradient id="halo" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#fff3b0" stop-opacity="0.75"/>'
            '<stop offset="0.55" stop-color="#ffe27a" stop-opacity="0.45"/>'
            '<stop offset="1" stop-color="#ffd21f" stop-opacity="0"/></radialGradient>')
    return doc(160, 160, '<circle cx="80" cy="80" r="80" fill="url(#halo)"/>', defs)


def confetti_white():
    """One confetti piece in white with a soft grey edge, so the particle colours tint it."""
    return doc(32, 20, path(rr_path(4, 4, 24, 12, 3), fill="#ffffff", stroke="#c9c2d6", sw=3))


def _items():
    rel = "Data/decor_items.json"
    if rel in registry.FILES:  # made in this run by items.py
        return json.loads(registry.FILES[rel])["items"]
    with open(os.path.join(ROOT, rel)) as f:
        return json.load(f)["items"]


def build():
    registry.art("Sprites/Decor/toy_highlight.svg", toy_highlight(), "decor toys",
                 "soft glow behind an attached toy, its own highlight")
    registry.art("Sprites/Particles/confetti_white.svg", confetti_white(), "particles",
                 "particle: confetti, white to be tinted (the popper toy)")
    items = _items()
    for item in items:
        registry.FILES[f"Templates/Decor/decor_item_{item['itemId']}.json"] = dumps(template(item)) + "\n"
    return len(items)


if __name__ == "__main__":
    n = build()
    registry.write(ROOT)
    print(f"{n} toy templates")
