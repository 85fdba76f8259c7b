"""What the scripts that remake pictures of docs/screens/ from the real binary share: where the game and the
pictures are, one headless run that saves one frame, and the loop that puts each picture in its place."""

import os
import shutil
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCREENS = os.path.join(REPO, "docs", "screens")


def game_path():
    """The game of the build folder named on the command line (default build/)."""
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    return os.path.join(build, "app", "lavimo")


def shoot(game, work, size, shot_at, args=(), env=None):
    """Runs the game headless at 60 frames a second on a screen of `size` with its data in `work` (a fresh
    folder), with `args` and `env` added, and returns the picture of frame `shot_at`."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=work, **(env or {}))
    subprocess.run([game, "--headless", "--frames", str(shot_at + 1), "--fixed-dt", "0.0166667", "--size",
                    f"{size[0]}x{size[1]}", *args, "--screenshot", work, "--screenshot-at", str(shot_at)],
                   check=True, env=env, capture_output=True, text=True)
    return os.path.join(work, f"frame-{shot_at:06d}.png")


def remake(pictures, shoot_one):
    """pictures: [(file name, what differs, screen size)]; shoot_one(game, what, size) returns the picture,
    which is copied into docs/screens/ under its file name."""
    game = game_path()
    for name, what, size in pictures:
        shutil.copy(shoot_one(game, what, size), os.path.join(SCREENS, name))
        print(f"{name}: {what} {size[0]}x{size[1]}")
