#!/usr/bin/env python3
"""Writes the level templates of the real levels (assets/Levels/Menu.json, ...): the object tree of each level
with its components and the buttons, built from a few helpers so that every button is authored the same way.
Run alone (python3 tools/art/level_templates.py) or through make_art.py, which calls build()."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import registry  # noqa: E402
from car_templates import dumps  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


def ref(path):
    return {"ref": path}


def button(name, parent, sprite, show_margin, offset, hide_margin, sound="button", visible="hide",
           position=(0, 0), scale_in=False):
    """A tappable button: a picture that breathes while idle and swells under the finger, anchored to a side or
    corner of the screen when shown and waiting beyond that side when hidden (or scaled to nothing). On screens
    narrower than 9:16 it shrinks with its distance from the edge, so two corner buttons stay apart."""
    path = f"{parent}/{name}" if parent else name
    return {
        "name": name, "position": [position[0], position[1], 0],
        "components": [
            {"type": "ObjecAutoScaler", "script_ObjectPosition": ref(path)},
            {"type": "TouchObject", "touchRegType": "spriteRenderer",
             "selfSpriteRenderer": ref(f"{path}/Idle/Container"), "objectEventReceiver": ref(path)},
            {"type": "objectSizeGetter", "list_spritesRender": [ref(f"{path}/Idle/Container")],
             "isUpdateCalculation": False},
            {"type": "ObjectPosition", "script_objectSizeGetter": ref(path), "startVisibleType": visible,
             "showMarginType": show_margin, "showOffset": list(offset), "hideMarginType": hide_margin,
             "hideOffset": [0.1, 0.1]},
            {"type": "ObjectAnimation", "script_ObjectPosition": ref(path), "showType": "scale" if scale_in else "position",
             "showStruct": {"speedValue": 3.0 if scale_in else 4.0, "delay": 0, "easeType": "OutBack"},
             "hideStruct": {"speedValue": 5.0 if scale_in else 6.0, "delay": 0, "easeType": "InSine"}},
            {"type": "ButtonGeneral_Animation", "containerTransform": ref(f"{path}/Idle/Container"),
             "script_IdleAnimation": ref(f"{path}/Idle")},
            {"type": "ButtonGeneral", "soundTypeTap": sound, "script_Animation": ref(path),
             "script_TouchObject": ref(path), "script_ObjectAnimation": ref(path)},
        ],
        "children": [{"name": "Idle", "components": [
            {"type": "ButtonGeneral_IdleAnimation", "idleTransform": ref(f"{path}/Idle"), "idleSideStart": "center"}],
            "children": [{"name": "Container", "components": [{"type": "SpriteRenderer", "sprite": sprite}]}]}],
    }


def background(name, sprite, z, tile_width=4):
    """A background tile with a copy each side, so it fills any screen up to 6:1."""
    tiles = [{"name": side, "position": [dx * tile_width, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": sprite}]}
             for side, dx in (("Left", -1), ("Right", 1))]
    return {"name": name, "position": [0, 0, z], "components": [{"type": "SpriteRenderer", "sprite": sprite}],
            "children": tiles}


def parallax_layer(name, prefabs, position, speed_koef, **extra):
    layer = {"type": "ParalaxLayer", "prefabObjectList": prefabs, "speedKoef": speed_koef,
             "itemGenerationMode": "distance_between", "startGeneraionKoef": -1, "firstIemGenerationPosition": "start"}
    layer.update(extra)
    return {"name": name, "position": list(position), "components": [layer]}


def drifting_clouds(path, position, offset_y):
    """Clouds drifting past, a little by themselves even while the level's speed is 0: one layer of the meadow's
    cloud at `position`, each cloud up to `offset_y` above or below it. `path` is the controller's object from
    the level's root."""
    return {"name": path.rsplit("/", 1)[-1],
            "components": [{"type": "ParalaxController", "list_ParalaxLayer": [ref(f"{path}/Layer")]}],
            "children": [parallax_layer("Layer", ["Templates/Parallax/Meadow/Cloud"], position, 1.0,
                                        selfItemSpeed=-0.03, itemsOffsetX=[0.6, 1.8], itemsOffsetY=list(offset_y),
                                        startGenerationPoolCount=4)]}


def passing_traffic(path, position):
    """Toy cars of the catalogue passing far behind, on the line `position`: one layer of the shared traffic car."""
    return {"name": path.rsplit("/", 1)[-1],
            "components": [{"type": "ParalaxController", "list_ParalaxLayer": [ref(f"{path}/Layer")]}],
            "children": [parallax_layer("Layer", ["Templates/Parallax/Traffic/Car"], position, 0.12,
                                        itemsOffsetX=[1.2, 3.0], startGenerationPoolCount=2,
                                        # pooled cars wait right of the view, so each faces the way it drives
                                        hideType="position")]}


# The cars' size in the menu and on the road: the widest car (2.1 units with its lights, reaching further ahead
# of its middle than behind) stands whole on a 9:16 screen, 1.125 units wide.
CAR_SCALE = 0.52


def menu():
    """The menu: the meadow under a turning sun and drifting clouds, toy cars passing far behind, the car
    carousel in front, the main panel (play in the middle, exit and settings in the top corners) and the car
    selection (back in the top-left corner, big arrows either side of the car)."""
    main = "Panels/Main"
    select = "Panels/CarSelect"
    clouds = drifting_clouds("Clouds", (0, 0.6, 9.5), (-0.12, 0.22))
    traffic = passing_traffic("Traffic", (0, -0.16, 8.5))
    sun = {"name": "Sun", "position": [0.95, 0.6, 9.8], "scale": [0.42, 0.42, 1], "components": [
        {"type": "Menu_SunAnimation", "raysTransform": ref("Sun/Rays"), "speedRange": [6, 10]}],
        "children": [
            {"name": "Rays", "position": [0, 0, 0.01], "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Ambient/sun_rays"}]},
            {"name": "Disc", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Ambient/sun_disc"}]}]}
    main_buttons = [
        button("Play", main, "Sprites/Menu/button_play", "Center", (0, 0.18), "None", scale_in=True),
        button("Exit", main, "Sprites/Menu/button_exit", "Top_left", (0.06, 0.06), "Top"),
        button("Settings", main, "Sprites/Menu/button_settings", "Top_right", (0.06, 0.06), "Top"),
    ]
    select_buttons = [
        button("Back", select, "Sprites/Menu/button_back", "Top_left", (0.06, 0.06), "Top"),
        # Level with the car's roof, above it: on a phone held upright the arrows would cover the car beside it.
        button("Left", select, "Sprites/Menu/arrow_left", "Left", (0.06, 0), "Left", position=(0, 0.2)),
        button("Right", select, "Sprites/Menu/arrow_right", "Right", (0.06, 0), "Right", position=(0, 0.2)),
    ]
    panels = {"name": "Panels", "position": [0, 0, -1], "components": [
        {"type": "Menu_UI_Controller", "script_UIMenu": ref(main), "script_UICarSelect": ref(select)}],
        "children": [
            {"name": "Main", "components": [{"type": "Menu_UI_Menu",
                                            "list_Buttons": [ref(f"{main}/{b['name']}") for b in main_buttons],
                                            "button_Play": ref(f"{main}/Play"), "button_Exit": ref(f"{main}/Exit"),
                                            "button_Rate": ref(f"{main}/Settings")}],
             "children": main_buttons},
            {"name": "CarSelect", "components": [{"type": "Menu_UI_CarSelect",
                                                 "list_Buttons": [ref(f"{select}/{b['name']}") for b in select_buttons],
                                                 "button_Back": ref(f"{select}/Back"), "button_Left": ref(f"{select}/Left"),
                                                 "button_Right": ref(f"{select}/Right")}],
             "children": select_buttons}]}
    # The cars at CAR_SCALE of their size (whole on a 9:16 screen) on a stage at the line their wheels roll on,
    # which shrinks on narrower screens and keeps the wheels on that line.
    carousel = {"name": "Stage", "position": [0, -0.72, 0], "components": [{"type": "ObjecAutoScaler"}], "children": [
        {"name": "Carousel", "position": [0, 0.28, 0], "scale": [CAR_SCALE, CAR_SCALE, 1], "components": [
            {"type": "Menu_CarController", "_transform": ref("Stage/Carousel"), "startCarID": 0, "carSpeed": 2,
             "button_Back": ref(f"{select}/Back"), "button_Left": ref(f"{select}/Left"),
             "button_Right": ref(f"{select}/Right")}]}]}
    return {
        "name": "Menu",
        "comment": "The menu: written by tools/art/level_templates.py; edit the generator.",
        "components": [{"type": "Menu_General", "curentLevel": "Menu", "prevLevel": "Exit", "nextLevel": "Introduction",
                        "_transform": ref(""), "script_UIController": ref("Panels"), "script_CarController": ref("Stage/Carousel"),
                        "script_ParalaxClouds": ref("Clouds"), "script_ParalaxCars": ref("Traffic")}],
        "children": [background("Background", "Sprites/Menu/background", 10), sun, clouds, traffic, carousel, panels],
    }


# The landscapes of the road: each a sky, far hills, a middle band, props, the road and a near band. Meadow,
# forest and city share the props (bushes, trees, fences, houses); every road piece carries puddles (shown only
# on the run that makes the car dirty), a leaf pile and stars.
LANDSCAPES = ["meadow", "forest", "city"]
PROPS = ["Bush", "TreeRound", "Fence", "TreePine", "House"]
ROAD_VARIANTS = 3


def tile(name, sprite, comment):
    return {"name": name, "comment": comment, "components": [
        {"type": "SpriteRenderer", "sprite": sprite},
        {"type": "objectSizeGetter", "list_spritesRender": [ref("")], "isUpdateCalculation": False},
        {"type": "ParalaxItem", "script_objectSizeGetter": ref(""), "isStickyItem": True}]}


def burst(name, sprite, colours, count, size, speed, z=-0.05):
    """A one-shot burst of particles, not played until asked."""
    return {"name": name, "position": [0, 0, z], "components": [{
        "type": "ParticleSystem", "sprite": sprite, "playOnAwake": False, "loop": False, "duration": 0.2,
        "rateOverTime": 0, "bursts": [[0, count]], "startLifetime": [0.5, 0.9],
        "startSpeed": speed, "startSize": size, "direction": 90, "spread": 70, "gravity": 2.2,
        "startColor": colours, "endColorMultiplier": [1, 1, 1, 0], "simulationSpace": "World"}]}


def road_piece(landscape, variant):
    """A road tile with its road items: puddles on the line the car's wheels roll on (one or two of the three
    stay each time the piece comes in, so the car gets fully dirty in about seven seconds at the normal speed),
    a leaf pile on the same line and stars above it."""
    wheel_y = 0.155  # where the wheels meet the road, relative to the tile's centre
    shift = [0.0, 0.35, -0.3][variant]
    puddles = []
    for i, x in enumerate([-1.3, 0.1, 1.4]):
        puddles.append({"name": f"Puddle_{i}", "tag": "Puddle", "position": [x + shift, wheel_y - 0.02, -0.01],
                        "components": [{"type": "SpriteRenderer", "sprite": f"Sprites/Road/puddle_{(i + variant) % 3}"},
                                       {"type": "BoxCollider2D", "size": [0.6, 0.1], "isTrigger": True}]})
    leaf_x = [0.8, -0.6, -1.6][variant]
    star_x = [[-0.6, 1.8], [1.0, -1.7], [0.7, -0.9]][variant]
    leaf = {"name": "LeafPile", "position": [leaf_x, wheel_y + 0.03, -0.02], "components": [
        {"type": "BoxCollider2D", "size": [0.5, 0.2], "isTrigger": True},
        {"type": "Introduction_Leaf", "particles": ref("LeafPile/Burst"), "spritesGO": ref("LeafPile/Sprites"),
         "leafCollider": ref("LeafPile")}],
        "children": [{"name": "Sprites", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Road/leaf_pile"}]},
                     burst("Burst", "Sprites/Particles/leaf_0", [[1, 0.75, 0.3, 1], [0.9, 0.45, 0.15, 1]], 24,
                           [0.06, 0.12], [0.8, 1.6])]}
    stars = []
    for i, x in enumerate(star_x):
        p = f"Star_{i}"
        stars.append({"name": p, "position": [x, wheel_y + 0.42, -0.03], "components": [
            {"type": "SpriteRenderer", "sprite": "Sprites/Road/star"},
            {"type": "BoxCollider2D", "size": [0.3, 0.9], "offset": [0, -0.3], "isTrigger": True},
            {"type": "Animation", "clips": ["Animation/Demo/Bounce"], "playAutomatically": True},
            {"type": "Introduction_Star", "particles": ref(f"{p}/Sparkle"), "spriteRenderer": ref(p),
             "starCollider": ref(p), "anim": ref(p)}],
            "children": [burst("Sparkle", "Sprites/Particles/sparkle", [[1, 0.95, 0.4, 1], [1, 1, 1, 1]], 16,
                               [0.05, 0.1], [0.6, 1.2])]})
    piece = tile(f"Road_{variant}", f"Sprites/Landscapes/{landscape}/road",
                 f"A {landscape} road piece with puddles, a leaf pile and stars: written by tools/art/level_templates.py.")
    piece["components"].append({"type": "Introduction_RoadController", "containerGO": ref("Puddles"),
                                "prevLevelToActive": "Menu",
                                "list_Objects": [ref(f"Puddles/{p['name']}") for p in puddles],
                                "objectCountRange": [1, 3]})
    piece["children"] = [{"name": "Puddles", "children": puddles}, leaf] + stars
    return piece


def landscape_templates(landscape):
    cap = landscape.capitalize()
    folder = f"Templates/Landscapes/{cap}"
    files = {}
    for part in ("sky", "far", "middle", "near"):
        files[f"{folder}/{part.capitalize()}.json"] = tile(
            part.capitalize(), f"Sprites/Landscapes/{landscape}/{part}",
            f"{cap} {part} tile: sticky, so neighbouring tiles overlap a hair and show no seam.")
    for v in range(ROAD_VARIANTS):
        files[f"{folder}/Road_{v}.json"] = road_piece(landscape, v)
    return files


def landscape(landscape, index):
    """One landscape of the road as a parallax controller with its layers."""
    cap = landscape.capitalize()
    folder = f"Templates/Landscapes/{cap}"
    name = f"Landscape_{cap}"
    layers = [
        parallax_layer("Sky", [f"{folder}/Sky"], (0, 0, 10), 0.05, startGenerationPoolCount=3),
        parallax_layer("Clouds", ["Templates/Parallax/Meadow/Cloud"], (0, 0.55, 9.5), 0.12, selfItemSpeed=-0.04,
                       itemsOffsetX=[0.5, 1.6], itemsOffsetY=[-0.15, 0.2], startGenerationPoolCount=4),
        parallax_layer("Far", [f"{folder}/Far"], (0, -0.1, 9), 0.2, startGenerationPoolCount=3),
        parallax_layer("Middle", [f"{folder}/Middle"], (0, -0.3, 8), 0.45, startGenerationPoolCount=3),
        {"name": "Props", "position": [0, -0.36, 7.5], "components": [{
            "type": "ParalaxLayer", "prefabObjectList": [f"Templates/Parallax/Meadow/{p}" for p in PROPS],
            "speedKoef": 0.7, "itemGenerationMode": "distance_fixed", "itemsOffsetX": [0.2, 1.4],
            "itemsOffsetY": [-0.02, 0.02], "watchdowIntersectAction": "remove_prefab", "startGenerationPoolCount": 2}]},
        parallax_layer("Road", [f"{folder}/Road_{v}" for v in range(ROAD_VARIANTS)], (0, -0.675, 6), 1.0,
                       startGenerationPoolCount=3),
        parallax_layer("Near", [f"{folder}/Near"], (0, -0.85, 4), 1.3, startGenerationPoolCount=3),
    ]
    return {"name": name, "components": [{"type": "ParalaxController",
                                          "list_ParalaxLayer": [ref(f"{name}/{l['name']}") for l in layers]}],
            "children": layers}


def pedal(name, parent, look, margin, sound):
    path = f"{parent}/{name}"
    b = button(name, parent, f"Sprites/Introduction/pedal_{look}_up", margin, (0.04, 0.2), "Bottom", sound=sound)
    b["components"][-1] = {"type": "Introduction_UI_pedal", "soundTypeTap": "NONE", "script_Animation": ref(path),
                           "script_TouchObject": ref(path), "script_ObjectAnimation": ref(path),
                           "touchGO": ref(f"{path}/Idle/Container/Down"), "untouchGO": ref(f"{path}/Idle/Container/Up"),
                           "soundType": sound, "isSoundLoop": True}
    b["components"] = [c for c in b["components"] if c["type"] != "ButtonGeneral_Animation"]
    container = b["children"][0]["children"][0]
    # The container keeps the pressed picture's size as the hit area; the two looks swap inside it.
    container["children"] = [
        {"name": "Up", "components": [{"type": "SpriteRenderer", "sprite": f"Sprites/Introduction/pedal_{look}_up"}]},
        {"name": "Down", "active": False,
         "components": [{"type": "SpriteRenderer", "sprite": f"Sprites/Introduction/pedal_{look}_down"}]}]
    container["components"][0]["color"] = "#FFFFFF00"
    return b


def mud_emitter(i):
    return {"name": f"Splash_{i}", "position": [0, 0, -0.2], "components": [{
        "type": "ParticleSystem", "sprite": "Sprites/Particles/mud_drop", "playOnAwake": False, "loop": True,
        "duration": 1.0, "rateOverTime": 0, "startLifetime": [0.35, 0.7], "startSpeed": [0.9, 1.8],
        "startSize": [0.04, 0.09], "direction": 110, "spread": 45, "gravity": 3.5,
        "startColor": [[0.45, 0.3, 0.15, 1], [0.35, 0.22, 0.1, 1]], "endColorMultiplier": [1, 1, 1, 0.4],
        "simulationSpace": "World", "emissionEnabled": False}]}


def introduction():
    """The road: the car in the middle of one of the landscapes, the pedals in the lower corners (well above the
    edge), the speedometer at the top, the back button in the top-left corner."""
    ui = "UI"
    landscapes = [landscape(l, i) for i, l in enumerate(LANDSCAPES)]
    # The dial hangs from the top edge (the view is 2 units tall on every screen, so its place is fixed).
    speedo = {"name": "Speedometer", "position": [0, 0.62, 0], "components": [
        {"type": "objectSizeGetter", "list_spritesRender": [ref(f"{ui}/Speedometer/Dial")], "isUpdateCalculation": False},
        {"type": "ObjectPosition", "script_objectSizeGetter": ref(f"{ui}/Speedometer"), "startVisibleType": "hide",
         "showMarginType": "None", "hideMarginType": "Top", "hideOffset": [0, 0.1]},
        {"type": "ObjectAnimation", "script_ObjectPosition": ref(f"{ui}/Speedometer"),
         "showStruct": {"speedValue": 3.0, "easeType": "OutBack"}, "hideStruct": {"speedValue": 4.0}}],
        "children": [{"name": "Dial", "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Introduction/speedometer"}]},
                     {"name": "Needle", "position": [0, -0.06, -0.01],
                      "components": [{"type": "SpriteRenderer", "sprite": "Sprites/Introduction/needle"}]}]}
    ui_node = {"name": ui, "position": [0, 0, -2], "components": [
        {"type": "Introduction_UI", "script_PedalSlow": ref(f"{ui}/PedalSlow"), "script_PedalFast": ref(f"{ui}/PedalFast"),
         "script_Speedometr": ref(f"{ui}/Speedometer"), "pointerTransform": ref(f"{ui}/Speedometer/Needle")}],
        "children": [pedal("PedalSlow", ui, "slow", "Bottom_left", "car_slow"),
                     pedal("PedalFast", ui, "fast", "Bottom_right", "car_fast"), speedo,
                     button("Back", ui, "Sprites/Menu/button_back", "Top_left", (0.06, 0.06), "Top")]}
    mound = {"name": "CarMound", "components": [
        {"type": "Introduction_CarMound", "_transform": ref("CarMound"),
         "list_Apha": [ref(f"CarMound/Mound_{i}") for i in range(3)]}],
        "children": [{"name": f"Mound_{i}", "position": [[-0.25, 0.05], [-0.7, 0.1], [0.15, 0.12]][i] + [0],
                      "components": [{"type": "SpriteRenderer", "sprite": f"Sprites/Introduction/mound_{i}"},
                                     {"type": "Introduction_CarMound_Aplha"}]} for i in range(3)]}
    # The car at CAR_SCALE of its size on a stage at the line its wheels roll on, which shrinks on screens narrower
    # than 9:16 and keeps the wheels on the road; the strip where puddles meet it lies under its middle.
    car = {"name": "Stage", "position": [0, -0.5, 5], "components": [{"type": "ObjecAutoScaler"}], "children": [
        {"name": "Car", "position": [0, 0.28, 0], "scale": [CAR_SCALE, CAR_SCALE, 1],
         "children": [{"name": "Container"},
                      {"name": "Dirty", "position": [0, -0.55, 0], "components": [
                          {"type": "BoxCollider2D", "size": [0.5, 0.25], "isTrigger": True},
                          {"type": "Introduction_Dirty",
                           "list_Particles": [ref(f"Stage/Car/Dirty/Splash_{i}") for i in range(3)]}],
                       "children": [mud_emitter(i) for i in range(3)]}]}]}
    return {
        "name": "Introduction",
        "comment": "The road: written by tools/art/level_templates.py; edit the generator.",
        "components": [{"type": "Introduction_General", "curentLevel": "Introduction", "prevLevel": "Menu",
                        "nextLevel": "Workshop", "_transform": ref(""), "button_Back": ref(f"{ui}/Back"),
                        "carContainer": ref("Stage/Car/Container"), "script_CarMound": ref("CarMound"), "carUI": ref(ui),
                        "list_Paralax": [ref(l["name"]) for l in landscapes], "paralaxSpeed": -1, "whellSpeed": 0.03}],
        "children": landscapes + [car, mound, ui_node],
    }


def build():
    registry.FILES["Levels/Menu.json"] = dumps(menu()) + "\n"
    registry.FILES["Levels/Introduction.json"] = dumps(introduction()) + "\n"
    for name in LANDSCAPES:
        for rel, template in landscape_templates(name).items():
            registry.FILES[rel] = dumps(template) + "\n"


if __name__ == "__main__":
    build()
    registry.write(ROOT)
    print("level templates written")
