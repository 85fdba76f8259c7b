"""The washing visit's part of the workshop template: its room, the three tool buttons under the back button, the
hand tools (wisp, washing brush, sprayer with its water jet) waiting beyond the right edge until their button
calls them, and the automatic wash that rolls in over the car from the left."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from level_templates import button, ref  # noqa: E402
from workshop_parts import action, car_place, tool  # noqa: E402

ROOT = "Washing"
BUTTON_CONTROLLER = "Animation/Controllers/WorkshopToolButton"
# The tool buttons in a block under the back button, two a row (wisp and sprayer, then the brush), clear of the
# floor strip under the car; drawn at BUTTON_SCALE of their 0.45-unit pictures, 18 % of the screen's height (13.5 %
# on the narrowest phones, which shrink them to 3/4), BUTTON_GAP apart with room for their bob and breathing.
BUTTON_SCALE = 0.8
BUTTON_SIZE = 0.45 * BUTTON_SCALE
BUTTON_GAP = 0.08
BUTTON_TOP = 0.56  # from the top edge to the block's top: below the back button
# A chosen tool slides in to TOOL_SHOW_INSET from the right edge, its handle at TOOL_Y, level with the car and
# below the next button; the others wait beyond the edge.
TOOL_SHOW_INSET = 0.35
TOOL_HIDE_OUTSET = 0.7
TOOL_Y = -0.2


def action_button(name, sprite, column, row, root=ROOT):
    """An action button of a workshop visit in its block under the back button: it bobs while idle and hops when
    pressed (the shared action button animator, which moves the picture's container) and slides in from the left."""
    offset = (0.06 + column * (BUTTON_SIZE + BUTTON_GAP), BUTTON_TOP + row * (BUTTON_SIZE + BUTTON_GAP))
    b = button(name, f"{root}/Buttons", sprite, "Top_left", offset, "Left")
    idle = b["children"][0]
    idle["scale"] = [BUTTON_SCALE, BUTTON_SCALE, 1]
    idle["components"].append({"type": "Animator", "controller": BUTTON_CONTROLLER})
    return b


def particles(p, **settings):
    """Tunes a tool's particles, set on its tip by workshop_parts.tool."""
    p.update(settings)
    return p


def hand_tool(kind, name, sprite, tool_type, sound, tip, particle_sprite, root=ROOT, y=TOOL_Y, **particle_settings):
    """A hand tool of a workshop visit (the component `kind` under `root`/Tools): hidden beyond the right edge,
    shown a little in from it with its handle at height y, its particles tuned by particle_settings."""
    t = tool(name, f"{root}/Tools", sprite, tool_type, sound, tip, particle_sprite, shown=(1.2, y))
    for c in t["components"]:
        if c["type"] == "ObjectPosition":
            c.update({"showOffset": [TOOL_SHOW_INSET, 0], "hideOffset": [TOOL_HIDE_OUTSET, 0]})
        if c["type"] == "Workshop_Tool_General":
            c["type"] = kind
    particles(t["children"][0]["components"][0], **particle_settings)
    return t


def machine(path, tool_type, sound, gantry, parts, hide_margin):
    """A machine that rolls in over the car (Workshop_Tool_AutoWashing at `path`): its frame stands behind the
    car and its animated parts (their renderers off until it runs) in front of it; shown over the car's place and
    hidden beyond the hide_margin edge, so it rolls in and out from that side."""
    return {"name": path.split("/")[-1], "position": [-0.2, -0.05, 5.5], "components": [
        car_place(),
        {"type": "ObjectPosition", "useCameraType": "main", "startVisibleType": "hide", "showMarginType": "None",
         "hideMarginType": hide_margin, "hideOffset": [1.3, 0]},
        {"type": "ObjectAnimation", "script_ObjectPosition": ref(path),
         "showStruct": {"speedValue": 1.6, "easeType": "OutSine"}, "hideStruct": {"speedValue": 1.6, "easeType": "InSine"}},
        {"type": "Workshop_Tool_AutoWashing", "_transform": ref(path), "script_ObjectAnimation": ref(path),
         "toolType": tool_type, "soundType": sound, "washingTime": 5,
         "list_spriteAnimator": [ref(f"{path}/{p['name']}") for p in parts]}],
        "children": [{"name": "Gantry", "components": [{"type": "SpriteRenderer", "sprite": gantry}]}] + parts}


def animated(name, frames, fps, position, scale=1):
    """One animated part of a machine, hidden until the machine runs."""
    part = {"name": name, "position": list(position), "components": [
        {"type": "SpriteRenderer", "sprite": frames[0], "enabled": False},
        {"type": "SpriteAnimator", "list_SpriteAnimatorStruct": [
            {"name": name, "loopType": "loop", "fps": fps, "list_Img": frames}]}]}
    if scale != 1:
        part["scale"] = [scale, scale, 1]
    return part


def sprayer():
    """The sprayer faces the car (its picture flipped, nozzle to the left); its water jet leaves the nozzle and
    shows only while it sprays."""
    path = f"{ROOT}/Tools/Sprayer"
    t = hand_tool("Workshop_Tool_Sprayer", "Sprayer", "Sprites/Workshop/Tools/sprayer", "sprayer", "autowash",
                  (-0.44, 0.16), "Sprites/Particles/water_drop", rateOverTime=40, direction=180, spread=25,
                  startSpeed=[0.6, 1.1], startSize=[0.04, 0.08], gravity=2.5, startLifetime=[0.3, 0.6])
    for c in t["components"]:
        if c["type"] == "SpriteRenderer":
            c["flipX"] = True
        if c["type"] == "Workshop_Tool_Sprayer":
            c["spriteAnimator"] = ref(f"{path}/Jet")
    t["children"].append({"name": "Jet", "position": [-0.42, 0.16, -0.01], "components": [
        {"type": "SpriteRenderer", "sprite": "Sprites/Workshop/Tools/sprayer_jet_0", "flipX": True},
        {"type": "SpriteAnimator", "list_SpriteAnimatorStruct": [
            {"name": "Spray", "loopType": "loop", "fps": 14,
             "list_Img": [f"Sprites/Workshop/Tools/sprayer_jet_{i}" for i in range(3)]}]}]})
    return t


def auto_wash():
    """The automatic wash: two spinning brushes either side of the car and a water curtain under the frame's
    top; it rolls in and out from the left."""
    brush = [f"Sprites/Workshop/Wash/brush_{i}" for i in range(3)]
    spray = [f"Sprites/Workshop/Wash/spray_{i}" for i in range(2)]
    parts = [animated("BrushLeft", brush, 12, (-0.62, -0.12, -5.5)),
             animated("BrushRight", brush, 12, (0.62, -0.12, -5.5)),
             animated("Spray", spray, 8, (0, 0.42, -5.6))]
    return machine(f"{ROOT}/AutoWash", "auto_wash", "autowash", "Sprites/Workshop/Wash/gantry", parts, "Left")


def visit_action(root, room, tools, kind, fields, machine, buttons):
    """One visit's action on workshop_parts.action: the action component `kind` with the visit's own fields, the
    tools it shows itself one at a time, its rolling machine and its block of buttons."""
    a = action(root, room, tools)
    a["components"] = [dict({"type": kind, "carContainerTransform": ref(f"{root}/Car"), "bgGO": ref(f"{root}/Room")},
                            **fields)]
    for child in a["children"]:
        if child["name"] == "Tools":
            child.pop("active", None)  # switched off in the core until an action shows its tools
    a["children"] += [machine, {"name": "Buttons", "position": [0, 0, -2], "children": buttons}]
    return a


def washing():
    tools = [
        hand_tool("Workshop_Tool_Wisp", "Wisp", "Sprites/Workshop/Tools/wisp", "wisp", "washing_wisp", (0, 0.43),
                  "Sprites/Particles/foam", rateOverTime=35, startSize=[0.08, 0.16], startSpeed=[0.1, 0.35],
                  spread=180, endSizeMultiplier=1.6, startLifetime=[0.6, 1.1]),
        hand_tool("Workshop_Tool_Brush", "Brush", "Sprites/Workshop/Tools/wash_brush", "wash_brush", "washing_brush",
                  (0, 0.02), "Sprites/Particles/bubble", rateOverTime=30, startSize=[0.05, 0.12],
                  startSpeed=[0.2, 0.5], spread=70, gravity=-0.3, startLifetime=[0.7, 1.2]),
        sprayer()]
    buttons = [action_button("Wisp", "Sprites/Workshop/Buttons/button_wisp", 0, 0),
               action_button("Sprayer", "Sprites/Workshop/Buttons/button_sprayer", 1, 0),
               action_button("Brush", "Sprites/Workshop/Buttons/button_brush", 0, 1)]
    return visit_action(ROOT, "Sprites/Workshop/room_wash", tools, "Workshop_Action_Washing", {
        "button_Wisp": ref(f"{ROOT}/Buttons/Wisp"), "button_Sprayer": ref(f"{ROOT}/Buttons/Sprayer"),
        "button_Brush": ref(f"{ROOT}/Buttons/Brush"), "script_Wisp": ref(f"{ROOT}/Tools/Wisp"),
        "script_Brush": ref(f"{ROOT}/Tools/Brush"), "script_Sprayer": ref(f"{ROOT}/Tools/Sprayer"),
        "script_AutoWashing": ref(f"{ROOT}/AutoWash")}, auto_wash(), buttons)
