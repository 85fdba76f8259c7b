"""Pieces the workshop's level template is built from: a tool the child drags, one visit's action with its room
and car place, and the choice board's buttons. Used by workshop_level.py and its two actions' files."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from level_templates import button, ref  # noqa: E402

PAINT_COLOURS = 12
DECOR_ITEMS = 12


def tool(name, parent, sprite, tool_type, sound, tip, particles=None, shown=(0, 0)):
    """A tool the child drags: it waits at its shown place on the right, works through its tip, and foams or
    sprays from the tip while it works."""
    path = f"{parent}/{name}"
    children = [{"name": "Tip", "position": [tip[0], tip[1], 0]}]
    components = [
        {"type": "SpriteRenderer", "sprite": sprite},
        {"type": "TouchObject", "touchRegType": "spriteRenderer", "selfSpriteRenderer": ref(path),
         "objectEventReceiver": ref(path), "isCanMove": True},
        {"type": "ObjectPosition", "useCameraType": "main", "startVisibleType": "hide",
         "showMarginType": "Right", "showOffset": [0.12, 0], "hideMarginType": "Right", "hideOffset": [-0.3, 0]},
        {"type": "ObjectAnimation", "script_ObjectPosition": ref(path),
         "showStruct": {"speedValue": 4.0, "easeType": "OutBack"}, "hideStruct": {"speedValue": 6.0}},
    ]
    fields = {"type": "Workshop_Tool_General", "_transform": ref(path), "usingPoint": ref(f"{path}/Tip"),
              "script_TouchObject": ref(path), "script_ObjectAnimation": ref(path), "toolType": tool_type,
              "soundType": sound}
    if particles:
        children[0]["components"] = [{"type": "ParticleSystem", "sprite": particles, "emissionEnabled": False,
                                      "rateOverTime": 30, "startLifetime": [0.4, 0.8], "startSpeed": [0.2, 0.5],
                                      "startSize": [0.04, 0.1], "spread": 60, "endColorMultiplier": [1, 1, 1, 0]}]
        fields["toolParticleSystem"] = ref(f"{path}/Tip")
    components.append(fields)
    return {"name": name, "position": [shown[0], shown[1], -1], "components": components, "children": children}


# Where the cars' wheels meet the workshop's floor, below the middle of the view, and the widest car's width with
# its lights at full size: on screens narrower than that (and a margin), the car's place shrinks towards that point.
WHEEL_LINE = -0.75
WIDEST_CAR = 2.1


def car_place():
    """Shrinks what it sits on as the car's place shrinks on narrow screens (towards the point where the wheels meet
    the floor), so the car and the machines that roll over it keep their sizes and places to each other."""
    return {"type": "Workshop_CarPlace", "carWidth": WIDEST_CAR, "sideMargin": 0.05, "anchor": [0, WHEEL_LINE]}


def action(name, room, tools):
    """One visit's action: its room behind everything, the place the car drives to, and its tools."""
    return {"name": name, "components": [
        {"type": "Workshop_Action_General", "carContainerTransform": ref(f"{name}/Car"), "bgGO": ref(f"{name}/Room")}],
        "children": [
            {"name": "Room", "position": [0, 0, 10], "components": [{"type": "SpriteRenderer", "sprite": room}]},
            {"name": "Car", "position": [-0.2, -0.35, 5], "components": [
                car_place()]},
            # The actions built on this core show their tools; until one does, they wait switched off.
            {"name": "Tools", "active": False, "children": tools}]}


def choice(board, kind, tool_id, sprite, slot):
    """A choice button of the board: its picture on a slot, in a grid of six a row."""
    col, row = slot % 6, slot // 6
    b = button(f"{kind}_{tool_id}", board, sprite, "Center", (0, 0), "None",
               position=(-0.75 + 0.3 * col, 0.15 - 0.3 * row), scale_in=True)
    # The choice buttons sit on the board, not on the screen's edges: they only scale in and out.
    for c in b["components"]:
        if c["type"] == "ObjectPosition":
            c.update({"showMarginType": "None", "hideMarginType": "None", "showOffset": [0, 0]})
        if c["type"] == "ButtonGeneral":
            c.update({"type": "Workshop_PopUp_Button", "boardType": kind, "toolID": tool_id})
    return hidden(b)


def hidden(b):
    """A button that scales in starts at nothing, so the closed board shows nothing before it is first opened. It
    shows at its full size, so it takes no narrow-screen scaler (which would set its size on creation)."""
    b["scale"] = [0, 0, 1]
    b["components"] = [c for c in b["components"] if c["type"] != "ObjecAutoScaler"]
    return b
