#!/usr/bin/env python3
"""Writes the car templates (assets/Templates/Cars/car_N.json) from the car data (assets/Data/Cars/car_N.json):
one object tree per car with the car root NCar_General and its parts on the top object (with the Animator that
plays the shared "Animation/Controllers/Car" moods; the clips name "Body" and "Body/Face/Eyes" from there), the body layers,
the face and the decor places under "Body" (what the mood clips bob) and the wheels beside it.
Run alone (python3 tools/art/car_templates.py) or through make_art.py, which calls build()."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import registry  # noqa: E402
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

# The exhaust's puffs (the template effect; the car's NCar_Smoke plays copies of it while the car drives):
# soft grey clouds that drift back and up, grow and fade, and stay where they were made.
SMOKE = {"name": "Smoke", "components": [{
    "type": "ParticleSystem", "sprite": "Sprites/Particles/smoke", "playOnAwake": False, "loop": True,
    "duration": 1.0, "rateOverTime": 14, "startLifetime": [0.6, 1.0], "startSpeed": [0.3, 0.6],
    "startSize": [0.12, 0.2], "endSizeMultiplier": 2.2, "direction": 165, "spread": 20,
    "startColor": [[0.85, 0.85, 0.9, 0.8], [0.7, 0.7, 0.75, 0.7]], "simulationSpace": "World"}]}


def _pos(p, z=0.0):
    return [p[0], p[1], z] if z else [p[0], p[1]]


def _sprite(name, path, position, z):
    return {"name": name, "position": _pos(position, z), "components": [{"type": "SpriteRenderer", "sprite": path}]}


def template(data):
    n = data["carId"] + 1
    body = data["body"]
    wheels = []
    wings = []
    for i, w in enumerate(data["wheels"]):
        wheel = _sprite(f"Wheel_{i}", w["image"], w["position"], Z_WHEEL)
        wheel["components"].append({"type": "NCar_Whell", "tireSR": {"ref": f"Wheels/Wheel_{i}"},
                                    "tireTransform": {"ref": f"Wheels/Wheel_{i}"}})
        wheels.append(wheel)
        if data.get("wingsShown"):
            # Mudguards belong to the body (they bob with it and do not turn with the wheel).
            wings.append(_sprite(f"Wing_{i}", w["wing"], w["position"], Z_WING))
    face = {"name": "Face", "children": [
        _sprite("Eyes", data["eyes"]["frames"]["open"], data["eyes"]["position"], Z_FACE),
        _sprite("Mouth", data["mouth"]["frames"]["smile"], data["mouth"]["position"], Z_FACE)]}
    decor = decor_node(data)
    body_children = [_sprite("BodyBack", body["back"], body["position"], Z_BODY_BACK),
                     _sprite("BodyFront", body["front"], body["position"], Z_BODY_FRONT)]
    body_children += wings + [face, decor]
    measured = ["Body/BodyBack", "Body/BodyFront"] + [f"Wheels/Wheel_{i}" for i in range(len(wheels))]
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
            {"type": "NCar_Draw"},
            {"type": "Animator", "controller": "Animation/Controllers/Car"},
            {"type": "NCar_Animation", "carAnimator": root},
            {"type": "NCar_Physics", "rotationBody": {"ref": "Body"}},
        ] + decor_components(data),
        "children": [
            {"name": "Body", "children": body_children},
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


def _car_data(n):
    rel = f"Data/Cars/car_{n}.json"
    if rel in registry.FILES:  # made in this run by cars.py
        return json.loads(registry.FILES[rel])
    with open(os.path.join(ROOT, rel)) as f:
        return json.load(f)


def build():
    """Adds the templates to the files make_art writes (templates are not art: no inventory rows)."""
    for n in range(1, CAR_COUNT + 1):
        registry.FILES[f"Templates/Cars/car_{n}.json"] = dumps(template(_car_data(n))) + "\n"


if __name__ == "__main__":
    build()
    registry.write(ROOT)
    print(f"{CAR_COUNT} car templates")
