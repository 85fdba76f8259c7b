#!/usr/bin/env python3
"""Writes the workshop level's core template (assets/Levels/WorkshopCore.json): the two visits' rooms and car
places, one tool of each kind built so far per action, the back and next buttons and the choice board with its
dimming and its colour and toy choices, all closed until an action opens them. Buttons are authored as the other levels' are (level_templates.button).
Run alone: python3 tools/art/workshop_level.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from car_templates import dumps  # noqa: E402
from level_templates import button, ref  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
OUT = os.path.join(ROOT, "Levels", "WorkshopCore.json")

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


def action(name, room, tools):
    """One visit's action: its room behind everything, the place the car drives to, and its tools."""
    return {"name": name, "components": [
        {"type": "Workshop_Action_General", "carContainerTransform": ref(f"{name}/Car"), "bgGO": ref(f"{name}/Room")}],
        "children": [
            {"name": "Room", "position": [0, 0, 10], "components": [{"type": "SpriteRenderer", "sprite": room}]},
            {"name": "Car", "position": [-0.2, -0.35, 5], "components": [{"type": "ObjecAutoScaler"}]},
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
    """A button that scales in starts at nothing, so the closed board shows nothing before it is first opened."""
    b["scale"] = [0, 0, 1]
    return b


def popup():
    board = "UI/Board"
    choices = [choice(board, "paint", i, f"Sprites/Workshop/Board/paint_{i}", i) for i in range(PAINT_COLOURS)]
    choices += [choice(board, "decor", i, f"Sprites/Workshop/Board/decor_{i}", i) for i in range(DECOR_ITEMS)]
    close = hidden(button("Close", board, "Sprites/Workshop/Board/close", "Center", (0, 0), "None",
                          position=(0.95, 0.45), scale_in=True))
    return {"name": "Board", "position": [0, 0, -1], "components": [
        {"type": "Workshop_PopUp_Controller", "script_Fade": ref(f"{board}/Fade"), "button_Close": ref(f"{board}/Close"),
         "list_Buttons": [ref(f"{board}/{c['name']}") for c in choices]}],
        "children": [
            {"name": "Fade", "position": [0, 0, 0.5], "scale": [4, 4, 1], "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/Workshop/Board/fade", "color": [0, 0, 0, 0]},
                {"type": "Workshop_PopUp_Fade", "fadeSpriteRenderer": ref(f"{board}/Fade"),
                 "fadeSpeed": 0.75, "fadeAlpha": 0.35}]},
            close] + choices}


def workshop():
    washing = action("Washing", "Sprites/Workshop/room_wash", [
        tool("Wisp", "Washing/Tools", "Sprites/Workshop/Tools/wisp", "wisp", "washing_wisp", (0, -0.12),
             "Sprites/Particles/foam", shown=(1.2, 0.35)),
        tool("Brush", "Washing/Tools", "Sprites/Workshop/Tools/wash_brush", "wash_brush", "washing_brush", (0, -0.12),
             "Sprites/Particles/bubble", shown=(1.2, 0)),
        tool("Sprayer", "Washing/Tools", "Sprites/Workshop/Tools/sprayer", "sprayer", "washing_brush", (-0.15, 0),
             "Sprites/Particles/water_drop", shown=(1.2, -0.35))])
    painting = action("Painting", "Sprites/Workshop/room_paint", [
        tool("PaintBrush", "Painting/Tools", "Sprites/Workshop/Tools/paint_brush", "paint_brush", "painting_brush",
             (0, -0.14), "Sprites/Particles/sparkle", shown=(1.2, 0.2))])
    ui = {"name": "UI", "position": [0, 0, -2], "children": [
        button("Back", "UI", "Sprites/Menu/button_back", "Top_left", (0.06, 0.06), "Top"),
        button("Next", "UI", "Sprites/Menu/button_next", "Top_right", (0.06, 0.06), "Top"),
        popup()]}
    return {
        "name": "WorkshopCore",
        "comment": "The workshop's core: written by tools/art/workshop_level.py; edit the generator.",
        "components": [{"type": "Workshop_General", "curentLevel": "Workshop", "prevLevel": "Introduction",
                        "nextLevel": "Workshop", "_transform": ref(""), "button_Back": ref("UI/Back"),
                        "button_Next": ref("UI/Next"), "script_Washing": ref("Washing"),
                        "script_Painting": ref("Painting")}],
        "children": [washing, painting, ui],
    }


if __name__ == "__main__":
    with open(OUT, "w") as f:
        f.write(dumps(workshop()) + "\n")
    print("workshop level template written")
