#!/usr/bin/env python3
"""Writes the workshop level's template (assets/Levels/Workshop.json): the two visits' rooms and car places,
the sky, clouds and passing toy cars behind the rooms' window, each visit's buttons, hand tools and machine, the
back and next buttons and the choice board with its dimming and its choices, all closed until an action opens them.
Buttons are authored as the other levels' are (level_templates.button).
Run alone: python3 tools/art/workshop_level.py"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from car_templates import dumps  # noqa: E402
from level_templates import button, drifting_clouds, passing_traffic, ref  # noqa: E402
from workshop_painting import painting, popup  # noqa: E402
from workshop_washing import washing  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
OUT = os.path.join(ROOT, "Levels", "Workshop.json")


def outside():
    """What the rooms' window shows, behind both rooms: the menu's sky and hills, clouds drifting across the top of
    the window and toy cars passing along its sill."""
    return {"name": "Outside", "children": [
        {"name": "Sky", "position": [0, 0.48, 12], "scale": [0.6, 0.6, 1],
         "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Menu/background"}]},
        drifting_clouds("Outside/Clouds", (0, 0.57, 11.5), (-0.05, 0.08)),
        passing_traffic("Outside/Traffic", (0, 0.27, 11))]}


def workshop():
    ui = {"name": "UI", "position": [0, 0, -2], "children": [
        button("Back", "UI", "Sprites/Menu/button_back", "Top_left", (0.06, 0.06), "Top"),
        button("Next", "UI", "Sprites/Menu/button_next", "Top_right", (0.06, 0.06), "Top"),
        popup()]}
    return {
        "name": "Workshop",
        "comment": "The workshop: written by tools/art/workshop_level.py; edit the generator.",
        "components": [{"type": "Workshop_General", "curentLevel": "Workshop", "prevLevel": "Introduction",
                        "nextLevel": "Workshop", "_transform": ref(""), "button_Back": ref("UI/Back"),
                        "button_Next": ref("UI/Next"), "script_Washing": ref("Washing"),
                        "script_Painting": ref("Painting"), "script_ParalaxClouds": ref("Outside/Clouds"),
                        "script_ParalaxCars": ref("Outside/Traffic")}],
        "children": [outside(), washing(), painting(), ui],
    }


if __name__ == "__main__":
    with open(OUT, "w") as f:
        f.write(dumps(workshop()) + "\n")
    print("workshop level template written")
