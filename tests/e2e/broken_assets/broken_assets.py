#!/usr/bin/env python3
"""One broken asset at a time: copies the staged asset folder, breaks one file in the copy, plays the level round
(menu, road, workshop) headless on the real binary as a child plays it (play, the car, the fast pedal held until
the car is dirty) and checks that the game survives it: it exits cleanly, the log names the broken file, and each
switch still moves the game on. Only the cases that break the workshop play on to it; the others stop on the road.

  broken_assets.py --list
  broken_assets.py --case NAME --lavimo BIN --shotcheck BIN --assets STAGED --looks LOOKS --work DIR
"""

import argparse
import hashlib
import os
import re
import shutil
import subprocess
import sys

# The main panel's play button (frame 380), the car between the arrows (480), which leaves for the road 1.5 s
# later; the fast pedal held from 900 makes the car fully dirty by about 1400 and it reaches the workshop by 1950.
TOUCHES = """units viewport
380 tap 0 0.5 0.59
480 tap 0 0.5 0.28
900 down 0 0.93 0.4
1400 up 0 0.93 0.4
"""
BEFORE, FADING, AFTER_FIRST, AFTER_SECOND = 370, 610, 700, 2000  # screenshots

# Looks of our own next to those of tests/e2e/looks.txt: the road level whose road could not be drawn, and the
# workshop's light tiled wall above its grey floor.
OWN_LOOKS = {
    "road_without_road": "near 0 0 1 0.2 143 217 255 30 0.6   far 0 0.74 1 0.86 125 117 144 25 0.1   "
                         "far 0 0.92 1 1 98 208 80 30 0.3",
    "workshop": "near 0 0.75 1 1 150 170 185 20 0.6   near 0.1 0.2 0.9 0.6 178 221 250 30 0.5",
}

ROUND = ("menu", "road", "workshop")  # what the path shows when nothing is wrong with the levels


def case(name, path, how, looks=ROUND, level="error", needle=None, arg=None):
    """path: the broken file in the asset folder (or a tuple of files broken alike); how: how it is broken; looks:
    the looks in the menu, after the car is picked and after the road; level: the log level of the line naming the
    file (None: no line is due); needle: what that line contains (default: the path without its extension, which every loader names)."""
    paths = path if isinstance(path, tuple) else (path,)
    return {"name": name, "paths": paths, "how": how, "arg": arg, "looks": looks, "level": level,
            "needle": needle or os.path.splitext(paths[0])[0], "to_workshop": paths[0] == WORKSHOP}


# The road's picture in each landscape (which one a run shows is random).
ROAD = tuple("Sprites/Landscapes/%s/road.png" % l for l in ("meadow", "forest", "city"))
PLAY = "Sprites/Menu/button_play.png"
PLAY_SIDECAR = "Sprites/Menu/button_play.sprite.json"
WORKSHOP = "Levels/Workshop.json"
NESTED = "Templates/Landscapes/Meadow/Road_0.json"
SOUND = "Sounds/Effects/button.ogg"
MUSIC = "Sounds/Music/0.ogg"
FONT = "Fonts/Andika-Regular.ttf"
CLIP = "Animation/Demo/Bounce.json"
NO_ROAD = ("menu", "road_without_road", "workshop")
NO_WORKSHOP = ("menu", "road", "menu")  # the switch to the broken workshop shows the menu instead
NO_ROAD_LEVEL = ("menu", "menu", "menu")  # the road level is left out: the picked car leads to the menu again
UNKNOWN = ('"components": [', '"components": [{"type": "NoSuchComponent"}, ')  # into the root's components

CASES = [
    case("road_picture_missing", ROAD, "missing", NO_ROAD),
    case("road_picture_empty", ROAD, "empty", NO_ROAD),
    case("road_picture_truncated", ROAD, "truncated", NO_ROAD),
    case("road_picture_garbage", ROAD, "garbage", NO_ROAD),
    case("play_picture_missing", PLAY, "missing"),
    case("play_picture_empty", PLAY, "empty"),
    case("play_picture_truncated", PLAY, "truncated"),
    case("play_picture_garbage", PLAY, "garbage"),
    case("play_sidecar_empty", PLAY_SIDECAR, "empty", needle=PLAY_SIDECAR),
    case("play_sidecar_invalid_json", PLAY_SIDECAR, "truncated", needle=PLAY_SIDECAR),
    case("play_sidecar_garbage", PLAY_SIDECAR, "garbage", needle=PLAY_SIDECAR),
    case("workshop_missing", WORKSHOP, "missing", NO_WORKSHOP),
    case("workshop_empty", WORKSHOP, "empty", NO_WORKSHOP),
    case("workshop_invalid_json", WORKSHOP, "truncated", NO_WORKSHOP),
    case("workshop_unknown_component", WORKSHOP, "replace", NO_WORKSHOP, arg=UNKNOWN),
    case("parallax_template_invalid_json", NESTED, "truncated", NO_ROAD_LEVEL),
    case("parallax_template_unknown_component", NESTED, "replace", NO_ROAD_LEVEL, arg=UNKNOWN),
    case("sound_missing", SOUND, "missing"),
    case("sound_empty", SOUND, "empty"),
    case("sound_truncated", SOUND, "truncated"),
    case("sound_garbage", SOUND, "garbage"),
    case("music_missing", MUSIC, "missing"),
    case("music_truncated", MUSIC, "truncated"),
    case("music_garbage", MUSIC, "garbage"),
    # The menu and the road draw no text: nothing on the path reads the font, and the path must play all the same.
    case("font_missing", FONT, "missing", level=None),
    case("font_empty", FONT, "empty", level=None),
    case("font_truncated", FONT, "truncated", level=None),
    case("font_garbage", FONT, "garbage", level=None),
    case("fonts_folder_missing", "Fonts", "missing", level="warning", needle="/Fonts"),
    case("clip_missing", CLIP, "missing"),
    case("clip_empty", CLIP, "empty"),
    case("clip_invalid_json", CLIP, "truncated"),
    case("clip_unknown_key", CLIP, "replace", arg=('"curves"', '"kurves"')),
]


def garbage(length):
    out = b""
    block = b"lavimo"
    while len(out) < length:
        block = hashlib.sha256(block).digest()
        out += block
    return out[:length]


def stage(staged, assets, broken):
    """A copy of the staged assets. The fonts are large and only read: they are linked, file by file, unless the
    broken file is one of them (that one is then a copy of its own)."""
    shutil.rmtree(assets, ignore_errors=True)
    shutil.copytree(staged, assets, ignore=shutil.ignore_patterns("Fonts", "CMakeFiles", "*.cmake"))
    os.makedirs(os.path.join(assets, "Fonts"))
    for name in os.listdir(os.path.join(staged, "Fonts")):
        source, target = os.path.join(staged, "Fonts", name), os.path.join(assets, "Fonts", name)
        if os.path.join("Fonts", name) in broken:
            shutil.copyfile(source, target)
        else:
            os.symlink(source, target)


def break_file(assets, c, path):
    target = os.path.join(assets, path)
    if not os.path.exists(target):
        sys.exit("broken_assets: %s is not in the staged assets" % path)
    if c["how"] == "missing":
        shutil.rmtree(target) if os.path.isdir(target) else os.remove(target)
        return
    with open(target, "rb") as f:
        data = f.read()
    if c["how"] == "empty":
        data = b""
    elif c["how"] == "truncated":
        data = data[: len(data) // 2]
    elif c["how"] == "garbage":
        data = garbage(min(len(data), 1 << 16))
    elif c["how"] == "replace":
        old, new = (s.encode() for s in c["arg"])
        if old not in data:
            sys.exit("broken_assets: %r is not in %s" % (old, path))
        data = data.replace(old, new, 1)
    with open(target, "wb") as f:
        f.write(data)


def read_looks(path):
    looks = dict(OWN_LOOKS)
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                name, _, predicates = line.partition(" ")
                looks.setdefault(name, predicates)
    return looks


def shot(work, frame):
    return os.path.join(work, "shots", "frame-%06d.png" % frame)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--list", action="store_true")
    p.add_argument("--case")
    p.add_argument("--lavimo")
    p.add_argument("--shotcheck")
    p.add_argument("--assets")
    p.add_argument("--looks")
    p.add_argument("--work")
    a = p.parse_args()
    if a.list:
        print("\n".join(c["name"] for c in CASES))
        return 0
    c = next((c for c in CASES if c["name"] == a.case), None)
    if not c:
        sys.exit("broken_assets: no case %r" % a.case)

    work = os.path.abspath(a.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "data"))
    assets = os.path.join(work, "assets")
    stage(a.assets, assets, c["paths"])
    for path in c["paths"]:
        break_file(assets, c, path)
    touches = os.path.join(work, "round.touches")
    with open(touches, "w") as f:
        f.write(TOUCHES)
    shots = (BEFORE, FADING, AFTER_FIRST, AFTER_SECOND) if c["to_workshop"] else (BEFORE, FADING, AFTER_FIRST)

    env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"), SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    frames = ",".join(str(f) for f in shots)
    run = subprocess.run([a.lavimo, "--headless", "--frames", str(shots[-1] + 10), "--fixed-dt", "0.0166667",
                          "--seed", "7",
                          "--size", "640x360", "--assets", assets, "--touches", touches,
                          "--screenshot", os.path.join(work, "shots"), "--screenshot-at", frames],
                         env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    log = run.stdout.decode("utf-8", "replace")
    with open(os.path.join(work, "run.log"), "w") as f:
        f.write(log)

    failures = []
    if run.returncode != 0:
        failures.append("the game ended with exit code %d" % run.returncode)
    named = [line for line in log.splitlines()
             if line.startswith("[%s]" % c["level"]) and c["needle"] in line]
    if c["level"] and not named:
        failures.append("no %s line names %s" % (c["level"], c["needle"]))

    looks = read_looks(a.looks)

    def check(image, words, what):
        r = subprocess.run([a.shotcheck, image] + words, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if r.returncode != 0:
            failures.append("%s:\n%s" % (what, r.stdout.decode("utf-8", "replace").rstrip()))

    before, after_first, after_second = c["looks"]
    for frame, look in list(zip((BEFORE, AFTER_FIRST, AFTER_SECOND), c["looks"]))[:len(shots) - 1]:
        if not os.path.exists(shot(work, frame)):
            failures.append("no screenshot of frame %d" % frame)
            continue
        check(shot(work, frame), ["varied", "0", "0", "1", "1", "10"], "frame %d is blank" % frame)
        check(shot(work, frame), looks[look].split(), "frame %d does not look like the %s" % (frame, look))
    # Each switch moves the game on: the screen fades away from what it showed, then shows something else.
    if all(os.path.exists(shot(work, f)) for f in shots):
        check(shot(work, FADING), ["differs", shot(work, BEFORE), "0", "0", "1", "1", "20"],
              "the picked car did not start a switch (frame %d against %d)" % (FADING, BEFORE))
        steps = ((BEFORE, AFTER_FIRST, before, after_first), (AFTER_FIRST, AFTER_SECOND, after_first, after_second))
        for earlier, later, look_earlier, look_later in steps[:len(shots) - 2]:
            if look_earlier != look_later:
                check(shot(work, later), ["differs", shot(work, earlier), "0", "0", "1", "1", "20"],
                      "frame %d is not another screen than frame %d" % (later, earlier))
    switches = len(re.findall(r"LevelPrefabController:Pull:level \d+ made from", log))
    if switches != len(shots) - 1:
        failures.append("%d levels were made, not %d (the first and one for each switch)" % (switches, len(shots) - 1))

    if failures:
        print("case %s (%s %s): %d failure(s)\n" % (c["name"], c["how"], " ".join(c["paths"]), len(failures)))
        print("\n\n".join(failures))
        print("\n--- log (%s) ---\n%s" % (os.path.join(work, "run.log"), log))
        return 1
    print("case %s: ok; %s" % (c["name"], "the log names it:\n  " + named[0] if named else "nothing read it"))
    shutil.rmtree(assets, ignore_errors=True)  # kept only when the case fails, to look into
    return 0


if __name__ == "__main__":
    sys.exit(main())
