#!/usr/bin/env python3
"""Writes the car templates (assets/Templates/Cars/car_N.json) from the car data (assets/Data/Cars/car_N.json):
one object tree per car with the car root NCar_General and its parts on the top object (with the Animator that
plays the shared "Animation/Controllers/Car" moods; the clips name "Body" and "Body/Face/Eyes" from there), the body layers,
the face and the decor places under "Body" (what the mood clips bob) and the wheels beside it.

Every part the car painter works on is a texture group (NCar_TextureGroup) on the part's object: its back and front
layers show the part's pictures from "Images/Cars/car_{CAR_ID}" (NCar_Texture), and an inactive dirt layer in front
of them is what the painter draws into. The body's group sits on "Body", the eyes' on "Body/Face" (their layers give
the painter the eyes' shape; the face frames draw them), each wheel's on its turning "Wheels/Wheel_N", whose tyre
picture "Tire" is the layer and "Tyre" the tyre the child picks (empty until then), and each mudguard's on itself.
Run alone (python3 tools/art/car_templates.py) or through make_art.py, which calls build()."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import registry  # noqa: E402
from svg import PPU  # noqa: E402
from car_decor import decor_components, decor_node  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
CAR_COUNT = 8

# Depths inside a car (larger z further back), in the order the preview draws the car: body back, body front,
# wheels, mudguards, then the face on top.
Z_BODY_BACK = 0.03
Z_BODY_FRONT = 0.029
Z_WHEEL = 0.02
Z_WING = 0.015
Z_FACE = 0.01
# Inside a part: the dirt layer a little in front of the part's pictures, the chosen tyre between the two.
DZ_DIRT = -0.002
DZ_TYRE = -0.001
Z_BODY_DIRT = Z_BODY_FRONT + DZ_DIRT
Z_EYE_LAYERS = Z_FACE + 0.001  # behind the face frames
# The eyes' mud lies in front of the face frames but shows at this share of the body's, so a dirty car's eyes (and
# with them its mood) still read through the mud, and washing them clean is still seen.
EYE_DIRT_OPACITY = 0.55

# Layer pictures are looked up in the car's own folder, numbered from 1.
TEXTURE_FOLDER = "Images/Cars/car_{CAR_ID}"
# The tyre pictures are drawn with a tyre of this radius in pixels; each wheel scales them to its own.
TYRE_RADIUS_PX = 70

# The exhaust's puffs (the template effect; the car's NCar_Smoke plays copies of it while the car drives):
# soft grey clouds that drift back and up, grow and fade, and stay where they were made.
SMOKE = {"name": "Smoke", "components": [{
    "type": "ParticleSystem", "sprite": "Sprites/Particles/smoke", "playOnAwake": False, "loop": True,
    "duration": 1.0, "rateOverTime": 14, "startLifetime": [0.6, 1.0], "startSpeed": [0.3, 0.6],
    "startSize": [0.12, 0.2], "endSizeMultiplier": 2.2, "direction": 165, "spread": 20,
    "startColor": [[0.85, 0.85, 0.9, 0.8], [0.7, 0.7, 0.75, 0.7]], "simulationSpace": "World"}]}


def _pos(p, z=0.0):
    return [p[0], p[1], round(z, 4)] if z else [p[0], p[1]]


def _sprite(name, path, position, z):
    return {"name": name, "position": _pos(position, z), "components": [{"type": "SpriteRenderer", "sprite": path}]}


def _layer(name, path, position, z, part, drawn=True):
    """A picture layer of a car part: a sprite from the car's folder."""
    node = _sprite(name, path, position, z)
    if not drawn:
        node["components"][0]["enabled"] = False
    node["components"].append({"type": "NCar_Texture", "TextureFolder": TEXTURE_FOLDER, "CarTextureType": part})
    return node


def _dirt(name, position, z, part):
    """The run-time dirt layer of a car part: hidden until the painter's texture is made for it."""
    return {"name": name, "active": False, "position": _pos(position, z), "components": [
        {"type": "SpriteRenderer"}, {"type": "NCar_Texture", "IsCanvas": True, "CarTextureType": part}]}


def _group(back=None, front=None, dirt=None, dirt_opacity=None):
    group = {"type": "NCar_TextureGroup"}
    for field, path in (("textureBack", back), ("textureFront", front), ("textureDirty", dirt)):
        if path:
            group[field] = {"ref": path}
    if dirt_opacity is not None:
        group["dirtOpacity"] = dirt_opacity
    return group


def _wheel(i, w):
    """A wheel: the turning object with its picture layer, the chosen tyre (scaled to the wheel) and its dirt."""
    path = f"Wheels/Wheel_{i}"
    tyre_scale = round(w["radius"] * PPU / TYRE_RADIUS_PX, 4)
    return {"name": f"Wheel_{i}", "position": _pos(w["position"], Z_WHEEL), "components": [
        {"type": "NCar_Whell", "tireSR": {"ref": path + "/Tyre"}, "tireTransform": {"ref": path}},
        _group(front=path + "/Tire", dirt=path + "/TireDirty")], "children": [
        _layer("Tire", w["image"], [0, 0], 0.0, "whell"),
        {"name": "Tyre", "position": [0, 0, DZ_TYRE], "scale": [tyre_scale, tyre_scale, 1],
         "components": [{"type": "SpriteRenderer"}]},
        _dirt("TireDirty", [0, 0], DZ_DIRT, "whell")]}


def _wing(i, w):
    """A mudguard: it belongs to the body (bobs with it, does not turn with the wheel) and gets dirty too."""
    node = _layer(f"Wing_{i}", w["wing"], w["position"], Z_WING, "wing")
    node["components"].append(_group(front=f"Body/Wing_{i}", dirt=f"Body/Wing_{i}/WingDirty"))
    node["children"] = [_dirt("WingDirty", [0, 0], DZ_DIRT, "wing")]
    return node


def _face(data):
    eyes = data["eyes"]
    return {"name": "Face", "components": [
        _group(back="Body/Face/EyeBack", front="Body/Face/EyeFront", dirt="Body/Face/EyeDirty",
               dirt_opacity=EYE_DIRT_OPACITY)], "children": [
        _layer("EyeBack", eyes["back"], eyes["position"], Z_EYE_LAYERS, "eye", drawn=False),
        _layer("EyeFront", eyes["front"], eyes["position"], Z_EYE_LAYERS, "eye", drawn=False),
        _sprite("Eyes", eyes["frames"]["open"], eyes["position"], Z_FACE),
        _dirt("EyeDirty", eyes["position"], Z_FACE + DZ_DIRT, "eye"),
        _sprite("Mouth", data["mouth"]["frames"]["smile"], data["mouth"]["position"], Z_FACE)]}


def _draw_components(wheels, wings):
    """NCar_Draw with the tyre choices and NC_Draw with the groups, the palette and the painting back colour."""
    palette = _data("Data/palette.json")
    tyres = _data("Data/tires.json")["tires"]
    return [
        {"type": "NCar_Draw", "script_Draw": {"ref": ""}, "list_Tires": [t["sprite"] for t in tyres]},
        {"type": "NC_Draw", "body": {"ref": "Body"}, "list_Eyes": [{"ref": "Body/Face"}],
         "list_Whells": [{"ref": f"Wheels/{w['name']}"} for w in wheels] + [{"ref": f"Body/{w['name']}"} for w in wings],
         "brushColors": [c["rgba"] for c in palette["colours"]], "backColor": palette["backColor"]["rgba"]},
    ]


def template(data):
    n = data["carId"] + 1
    body = data["body"]
    wheels = [_wheel(i, w) for i, w in enumerate(data["wheels"])]
    wings = [_wing(i, w) for i, w in enumerate(data["wheels"])] if data.get("wingsShown") else []
    decor = decor_node(data)
    body_children = [_layer("BodyBack", body["back"], body["position"], Z_BODY_BACK, "body"),
                     _layer("BodyFront", body["front"], body["position"], Z_BODY_FRONT, "body"),
                     _dirt("BodyDirty", body["position"], Z_BODY_DIRT, "body")]
    body_children += wings + [_face(data), decor]
    measured = ["Body/BodyBack", "Body/BodyFront"] + [f"Wheels/Wheel_{i}/Tire" for i in range(len(wheels))]
    root = {"ref": ""}
    return {
        "name": f"car_{n}",
        "comment": f"{data['title']}: written by tools/art/car_templates.py from Data/Cars/car_{n}; edit the generator.",
        "components": [
            {"type": "NCar_General", "carId": data["carId"], "script_TouchObject": root,
             "script_TextureController": root, "script_Move": root, "script_Draw": root, "script_Animation": root,
             "script_Physics": root, "script_DecorController": root, "script_SizeGetter": root},
            {"type": "TouchObject", "objectEventReceiver": root, "touchRegType": "objectSize",
             "selfSizeGetter": root},
            {"type": "objectSizeGetter", "objectType": "spriteRender",
             "list_spritesRender": [{"ref": p} for p in measured]},
            {"type": "NCar_TextureController"},
            {"type": "NCar_Move", "_transform": root, "script_objectSizeGetter": root,
             "list_Whell": [{"ref": f"Wheels/Wheel_{i}"} for i in range(len(wheels))],
             "scritp_Smoke": {"ref": "Exhaust"}},
        ] + _draw_components(wheels, wings) + [
            {"type": "Animator", "controller": "Animation/Controllers/Car"},
            {"type": "NCar_Animation", "carAnimator": root},
            {"type": "NCar_Physics", "rotationBody": {"ref": "Body"}},
        ] + decor_components(data),
        "children": [
            {"name": "Body", "components": [
                _group(back="Body/BodyBack", front="Body/BodyFront", dirt="Body/BodyDirty")], "children": body_children},
            {"name": "Wheels", "children": wheels},
            {"name": "Exhaust", "position": _pos(data["exhaust"]),
             "components": [{"type": "NCar_Smoke", "smokeParticle": {"ref": "Exhaust/Smoke"}}],
             "children": [SMOKE]},
        ],
    }


def dumps(value, indent=0):
    """JSON with every object or list that fits on one line kept on one line, so a template reads as a tree."""
    flat = json.dumps(value)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [f"{pad}{json.dumps(k)}: {dumps(v, indent + 2)}" for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def _data(rel):
    if rel in registry.FILES:  # made in this run by cars.py or items.py
        return json.loads(registry.FILES[rel])
    with open(os.path.join(ROOT, rel)) as f:
        return json.load(f)


def _car_data(n):
    return _data(f"Data/Cars/car_{n}.json")


def build():
    """Adds the templates to the files make_art writes (templates are not art: no inventory rows)."""
    for n in range(1, CAR_COUNT + 1):
        registry.FILES[f"Templates/Cars/car_{n}.json"] = dumps(template(_car_data(n))) + "\n"


if __name__ == "__main__":
    build()
    registry.write(ROOT)
    print(f"{CAR_COUNT} car templates")
