#!/usr/bin/env python3
"""Writes the play-through's touch script (playthrough.touches) and its steps (steps.txt: the frame each step is
seen at and its name, read by CMakeLists.txt and tools/playthrough_screens.py) from the plan below, so a stroke
over the car is a few points here instead of a hundred lines there. Positions are viewport units of a 16:9
screen, x from the left and y from the TOP (as on the screenshots; the script's own y runs up from the bottom).
Run after changing the plan: python3 tests/e2e/playthrough/make_touches.py"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


class Plan:
    def __init__(self):
        self.lines = []
        self.steps = []

    def comment(self, text):
        self.lines.append("# " + text)

    def event(self, frame, verb, x, y):
        self.lines.append("%d %s 0 %.3f %.3f" % (frame, verb, x, 1 - y))

    def tap(self, frame, at):
        self.event(frame, "tap", *at)

    def stroke(self, frame, points, frames_per_leg=24):
        """The finger goes down on the first point, slides through the others (a move every second frame) and
        lifts on the last; returns the frame it lifts on."""
        self.event(frame, "down", *points[0])
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            moves = frames_per_leg // 2
            for i in range(1, moves + 1):
                frame += 2
                self.event(frame, "move", x0 + (x1 - x0) * i / moves, y0 + (y1 - y0) * i / moves)
        frame += 2
        self.event(frame, "up", *points[-1])
        return frame

    def shot(self, frame, name):
        self.steps.append((frame, name))


def zigzag(x0, x1, rows):
    """Back and forth across [x0, x1] along each of the rows (y)."""
    points = []
    for i, y in enumerate(rows):
        points += [(x0, y), (x1, y)] if i % 2 == 0 else [(x1, y), (x0, y)]
    return points


# Where things stand on the 16:9 screen (fractions, y from the top).
PLAY = (0.5, 0.41)
ARROW_RIGHT = (0.92, 0.4)
CAR_IN_MENU = (0.5, 0.72)
FAST_PEDAL = (0.93, 0.6)
NEXT = (0.92, 0.14)
WISP, SPRAYER, BRUSH = (0.065, 0.40), (0.19, 0.40), (0.065, 0.60)
PAINT, STICKERS, WHEELS_BUTTON, DECOR = (0.065, 0.385), (0.19, 0.385), (0.065, 0.60), (0.19, 0.60)
# The choice board's first row of three over the car (of four rows; the tyre board's two rows start lower).
BOARD = ((0.43, 0.33), (0.5, 0.33), (0.57, 0.33))
# The car in the washing room: its body from x 0.2 to 0.69 and y 0.55 to 0.83, its wheels round (0.30, 0.84) and
# (0.585, 0.84). A tool hangs from the finger by its handle: the wisp's sponge is 0.215 of the screen's height
# above the finger, the brush's bristles at it, the sprayer's nozzle 0.124 of the width left and 0.08 up.
WHEELS = ((0.30, 0.84), (0.585, 0.84))


def plan():
    p = Plan()
    p.lines.append("units viewport")
    p.comment("The menu: play once the main panel stands (about frame 330), one flip right (fire engine -> police")
    p.comment("car) and the police car touched once the arrows are back.")
    p.shot(370, "menu")
    p.tap(380, PLAY)
    p.tap(480, ARROW_RIGHT)
    p.shot(650, "police")
    p.tap(700, CAR_IN_MENU)
    p.comment("The road comes about 250 frames later and its pedals about 200 after that: the fast pedal held until")
    p.comment("the car is fully dirty and the controls have gone (about 1450).")
    p.shot(1150, "road")
    p.event(1160, "down", *FAST_PEDAL)
    p.shot(1500, "dirty")
    p.event(1610, "up", *FAST_PEDAL)
    p.comment("The washing visit is made at about 2000; the car stands in it from about 2200 and its tool buttons")
    p.comment("take touches from about 2330.")
    p.shot(2340, "workshop")
    p.comment("The wisp: its sponge foams along the body, above the finger on its handle.")
    p.tap(2380, WISP)
    end = p.stroke(2440, [(x, y + 0.215) for x, y in zigzag(0.24, 0.66, (0.6, 0.68, 0.76))], 30)
    p.shot(end - 6, "foam")
    p.comment("The brush: back and forth over both wheels.")
    p.tap(end + 30, BRUSH)
    end = p.stroke(end + 90, [pt for x, y in WHEELS
                              for pt in zigzag(x - 0.08, x + 0.08, (y - 0.05, y, y + 0.05) * 2)],
                   20)
    p.shot(end - 6, "brush")
    p.comment("The sprayer: its nozzle rinses the whole car, the finger right of it and a little below.")
    p.tap(end + 30, SPRAYER)
    end = p.stroke(end + 90, [(x + 0.124, y + 0.08) for x, y in zigzag(0.2, 0.7, (0.56, 0.63, 0.7, 0.77, 0.83))], 30)
    p.shot(end - 6, "rinse")
    p.shot(end + 40, "scrubbed")
    p.comment("Next: the automatic wash rolls in over the car, runs five seconds and rolls out; the clean car")
    p.comment("drives off and the workshop is made again for the painting visit, into which the car drives.")
    next_at = end + 60
    p.tap(next_at, NEXT)
    p.shot(next_at + 300, "autowash")
    p.shot(next_at + 524, "washed")
    p.comment("The painting visit: the dryer rolls over the car, then the four painting buttons come (about +1720).")
    p.shot(next_at + 1120, "dryer")
    t = next_at + 1740
    p.shot(t - 10, "painting")
    p.comment("The paint brush and a yellow from the board; the brush's tip paints below the finger, along the body.")
    p.tap(t, PAINT)
    p.tap(t + 80, BOARD[2])
    end = p.stroke(t + 170, [(x, y - 0.13) for x, y in zigzag(0.26, 0.64, (0.62, 0.68, 0.74))], 30)
    p.shot(end + 30, "painted")
    p.comment("A sticker from the board, stamped on the door.")
    p.tap(end + 60, STICKERS)
    p.tap(end + 140, BOARD[0])
    end = p.stroke(end + 230, [(0.45, 0.68 - 0.095), (0.46, 0.68 - 0.095)], 6)
    p.shot(end + 30, "sticker")
    p.comment("A tyre set from the board: on at once.")
    p.tap(end + 60, WHEELS_BUTTON)
    p.tap(end + 140, (0.5, 0.41))
    p.shot(end + 230, "tyres")
    p.comment("A toy from the board, carried in the decoration tool onto the car's roof.")
    p.tap(end + 260, DECOR)
    p.tap(end + 340, BOARD[0])
    end = p.stroke(end + 430, [(0.9, 0.62), (0.6, 0.5), (0.46, 0.5)], 40)
    p.shot(end + 40, "toy")
    p.comment("Next: the finished car drives off to the road and drives on it.")
    p.tap(end + 80, NEXT)
    p.shot(end + 80 + 700, "road_again")
    return p


def main():
    p = plan()
    with open(os.path.join(HERE, "playthrough.touches"), "w") as f:
        f.write("# The whole game as a child plays it. Written by make_touches.py from its plan: edit that.\n")
        f.write("\n".join(p.lines) + "\n")
    with open(os.path.join(HERE, "steps.txt"), "w") as f:
        f.write("# The play-through's steps: the frame of playthrough.touches each is seen at, and its name. Written\n"
                "# by make_touches.py; read by CMakeLists.txt (the screenshots its checks look at) and\n"
                "# tools/playthrough_screens.py (docs/screens/playthrough-NN-<name>.png, in this order).\n")
        for frame, name in p.steps:
            f.write("%d %s\n" % (frame, name))


if __name__ == "__main__":
    main()
