"""Lists the rendered clips under assets/Sounds in the inventory (they are made by tools/sound)."""

import glob
import os

import registry

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))


def build():
    for p in sorted(glob.glob(os.path.join(ROOT, "Sounds", "**", "*.ogg"), recursive=True)):
        rel = os.path.relpath(p, ROOT)
        music = rel.startswith("Sounds/Music/")
        registry.sound(rel, "music" if music else "sounds", "music track, loops" if music else "sound effect",
                       kind="music" if music else "sound")
