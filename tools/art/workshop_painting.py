"""The painting visit's part of the workshop template: its room, the four painting buttons in a block under the
back button, the paint brush, sticker tool and decoration tool waiting beyond the right edge until a button
calls them, the dryer that rolls in over the car from the right, and the choice board with its colours,
stickers, tyres and toys."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from level_templates import button, ref  # noqa: E402
from workshop_parts import DECOR_ITEMS, PAINT_COLOURS, choice, hidden, tool  # noqa: E402
from workshop_washing import (TOOL_HIDE_OUTSET, TOOL_SHOW_INSET, action_button, animated, hand_tool,  # noqa: E402
                              machine, visit_action)

ROOT = "Painting"
STICKERS = 12
DATA = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Data"))

# The board: choices in a grid of three columns (the narrowest phone, 9:21, is 0.857 units wide), each on a
# round slot of more than a ninth of the screen's height, on a panel that pops up with the close button under
# it; the top row stays below the back and next buttons of an upright phone.
BOARD = "UI/Board"
GRID_COLUMNS = 3
# The idle breathing squeezes a slot by up to 5 % one way and stretches it as much the other way.
GRID_PITCH = 0.25
SLOT_SIZE = 0.235
PANEL_CENTRE_Y = -0.03
PANEL_SIZE = (0.82, 1.06)
CLOSE_Y = -0.7


def tyre_count():
    with open(os.path.join(DATA, "tires.json")) as f:
        return len(json.load(f)["tires"])


def paint_brush():
    """The brush's bristles (`backSR`) are white art shown in the paint colour, and so are its splashes."""
    path = f"{ROOT}/Tools/PaintBrush"
    t = hand_tool("Workshop_Tool_PaintBrush", "PaintBrush", "Sprites/Workshop/Tools/paint_brush", "paint_brush",
                  "painting_brush", (0, -0.26), "Sprites/Particles/confetti_white", root=ROOT, y=-0.1,
                  rateOverTime=30, startSize=[0.03, 0.07], startSpeed=[0.15, 0.4], spread=120, gravity=1.2,
                  startLifetime=[0.3, 0.6])
    for c in t["components"]:
        if c["type"] == "Workshop_Tool_PaintBrush":
            c["backSR"] = ref(f"{path}/Back")
    t["children"].append({"name": "Back", "position": [0, -0.035, 0.001], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Workshop/Tools/paint_brush_tip"}]})
    return t


def decoration_tool():
    """The claw holds its toy between its jaws: the tool's origin is the jaws' tips, where the held toy's box is
    centred, and the claw's picture stands above it."""
    path = f"{ROOT}/Tools/Decoration"
    t = tool("Decoration", f"{ROOT}/Tools", "Sprites/Workshop/Tools/decoration_tool", "decoration", None, (0, 0),
             shown=(1.2, -0.3))
    for c in t["components"]:
        if c["type"] == "TouchObject":
            c["selfSpriteRenderer"] = ref(f"{path}/Claw")
        if c["type"] == "ObjectPosition":
            c.update({"showOffset": [TOOL_SHOW_INSET, 0], "hideOffset": [TOOL_HIDE_OUTSET, 0]})
        if c["type"] == "Workshop_Tool_General":
            c["type"] = "Workshop_Tool_Decoration"
            c.pop("soundType")  # silent: it carries a toy, it does not work on the car's pixels
            c.update({"decortaionContainer": ref(f"{path}/Holder"),
                      "list_DecorItems": [f"Templates/Decor/decor_item_{i}" for i in range(DECOR_ITEMS)]})
    t["components"] = [c for c in t["components"] if c["type"] != "SpriteRenderer"]
    t["children"] += [
        {"name": "Claw", "position": [0, 0.22, 0.01], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Workshop/Tools/decoration_tool"}]},
        {"name": "Holder"}]
    return t


def dryer():
    """The dryer: three fans turn under the frame's top, blowing the car dry; it rolls in and out from the right."""
    frames = [f"Sprites/Workshop/Dryer/fan_{i}" for i in range(3)]
    fans = [animated(f"Fan{i}", frames, 16, (x, 0.5, -5.5), scale=0.8) for i, x in enumerate((-0.5, 0, 0.5))]
    return machine(f"{ROOT}/Dryer", "auto_dry", "autodrying", "Sprites/Workshop/Dryer/gantry", fans, "Right")


def painting():
    tools = [paint_brush(),
             hand_tool("Workshop_Tool_Sticker", "Sticker", "Sprites/Workshop/Tools/sticker_tool", "sticker",
                       "painting_sticker", (0, -0.19), "Sprites/Particles/sparkle", root=ROOT, y=-0.15,
                       rateOverTime=20, startSize=[0.04, 0.09], startSpeed=[0.2, 0.5], spread=160,
                       startLifetime=[0.4, 0.8]),
             decoration_tool()]
    buttons = [action_button("Paint", "Sprites/Workshop/Buttons/button_paint", 0, 0, ROOT),
               action_button("Stickers", "Sprites/Workshop/Buttons/button_stickers", 1, 0, ROOT),
               action_button("Wheels", "Sprites/Workshop/Buttons/button_wheels", 0, 1, ROOT),
               action_button("Decor", "Sprites/Workshop/Buttons/button_decor", 1, 1, ROOT)]
    return visit_action(ROOT, "Sprites/Workshop/room_paint", tools, "Workshop_Action_Painting", {
        "button_PaintBrush": ref(f"{ROOT}/Buttons/Paint"), "button_PaintStick": ref(f"{ROOT}/Buttons/Stickers"),
        "button_Whell": ref(f"{ROOT}/Buttons/Wheels"), "button_Decor": ref(f"{ROOT}/Buttons/Decor"),
        "script_PaintBrush": ref(f"{ROOT}/Tools/PaintBrush"), "script_Sticker": ref(f"{ROOT}/Tools/Sticker"),
        "script_Decoration": ref(f"{ROOT}/Tools/Decoration"), "script_AutoDrayer": ref(f"{ROOT}/Dryer"),
        "script_PopUpController": ref(BOARD)}, dryer(), buttons)


def grid_choice(kind, tool_id, sprite, slot, count):
    """A choice on its round slot, at its place in the board's grid; a board of fewer rows sits in the middle
    of the panel."""
    rows = -(-count // GRID_COLUMNS)
    col, row = slot % GRID_COLUMNS, slot // GRID_COLUMNS
    x = (col - (GRID_COLUMNS - 1) / 2) * GRID_PITCH
    y = PANEL_CENTRE_Y + ((rows - 1) / 2 - row) * GRID_PITCH
    b = choice(BOARD, kind, tool_id, sprite, slot)
    b["position"] = [round(x, 4), round(y, 4), 0]
    # A choice scales in to its full size on every screen: the narrow-screen shrink would only be undone.
    b["components"] = [c for c in b["components"] if c["type"] != "ObjecAutoScaler"]
    on_board(b)
    container = b["children"][0]["children"][0]
    container["components"] = [{"type": "SpriteRenderer", "sprite": "Sprites/Workshop/Board/slot"}]
    container["scale"] = [SLOT_SIZE / 0.5, SLOT_SIZE / 0.5, 1]
    container["children"] = [{"name": "Picture", "position": [0, 0, -0.01], "scale": [0.75, 0.75, 1],
                              "components": [{"type": "SpriteRenderer", "sprite": sprite}]}]
    return b


def on_board(b):
    """The open board locks the level's own touch objects (so a touch on empty space moves no tool); its own
    buttons are the popup's and stay touchable."""
    for c in b["components"]:
        if c["type"] == "TouchObject":
            c["touchObjectTag"] = "popup"
    return b


def popup():
    kinds = [("paint", PAINT_COLOURS, "Sprites/Workshop/Board/paint_{}"),
             ("stickers", STICKERS, "Sprites/Stickers/painting_sticker_{}"),
             ("whell", tyre_count(), "Sprites/Tires/tire_{}"),
             ("decor", DECOR_ITEMS, "Sprites/Workshop/Board/decor_{}")]
    choices = [grid_choice(kind, i, sprite.format(i), i, count) for kind, count, sprite in kinds for i in range(count)]
    close = hidden(button("Close", BOARD, "Sprites/Workshop/Board/close", "Center", (0, CLOSE_Y), "None",
                          position=(0, CLOSE_Y), scale_in=True))
    close["components"] = [c for c in close["components"] if c["type"] != "ObjecAutoScaler"]
    on_board(close)
    close["children"][0]["scale"] = [0.77, 0.77, 1]  # an eighth of the screen's height, breathing included
    # The panel pops up with the close button, from its bottom edge.
    close["children"].append({"name": "Panel", "position": [0, PANEL_CENTRE_Y - CLOSE_Y, 0.3], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Workshop/Board/panel", "drawMode": "Sliced",
         "size": list(PANEL_SIZE)}]})
    return {"name": "Board", "position": [0, 0, -1], "components": [
        {"type": "Workshop_PopUp_Controller", "script_Fade": ref(f"{BOARD}/Fade"), "button_Close": ref(f"{BOARD}/Close"),
         "list_Buttons": [ref(f"{BOARD}/{c['name']}") for c in choices]}],
        "children": [
            # The dimming's picture is 0.04 units square: drawn 5.2 by 2.4, it covers every screen up to 21:9.
            {"name": "Fade", "position": [0, 0, 0.5], "scale": [130, 60, 1], "components": [
                {"type": "SpriteRenderer", "sprite": "Sprites/Workshop/Board/fade", "color": [0, 0, 0, 0]},
                {"type": "Workshop_PopUp_Fade", "fadeSpriteRenderer": ref(f"{BOARD}/Fade"),
                 "fadeSpeed": 0.75, "fadeAlpha": 0.35}]},
            close] + choices}
