"""The washing visit's part of the workshop template: its room, its hand tools and, in time, the automatic wash."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from workshop_parts import action, tool  # noqa: E402


def washing():
    return action("Washing", "Sprites/Workshop/room_wash", [
        tool("Wisp", "Washing/Tools", "Sprites/Workshop/Tools/wisp", "wisp", "washing_wisp", (0, -0.12),
             "Sprites/Particles/foam", shown=(1.2, 0.35)),
        tool("Brush", "Washing/Tools", "Sprites/Workshop/Tools/wash_brush", "wash_brush", "washing_brush", (0, -0.12),
             "Sprites/Particles/bubble", shown=(1.2, 0)),
        tool("Sprayer", "Washing/Tools", "Sprites/Workshop/Tools/sprayer", "sprayer", "washing_brush", (-0.15, 0),
             "Sprites/Particles/water_drop", shown=(1.2, -0.35))])
