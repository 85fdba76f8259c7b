"""The painting visit's part of the workshop template: its room, its tools and the choice board."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from level_templates import button, ref  # noqa: E402
from workshop_parts import DECOR_ITEMS, PAINT_COLOURS, action, choice, hidden, tool  # noqa: E402


def painting():
    return action("Painting", "Sprites/Workshop/room_paint", [
        tool("PaintBrush", "Painting/Tools", "Sprites/Workshop/Tools/paint_brush", "paint_brush", "painting_brush",
             (0, -0.14), "Sprites/Particles/sparkle", shown=(1.2, 0.2))])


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
