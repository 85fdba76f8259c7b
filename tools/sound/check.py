#!/usr/bin/env python3
"""Listening check without ears: duration, peak, loudness of every clip, and for looped clips
the jump at the loop seam compared with the largest sample-to-sample step inside the clip.
Run: python3 tools/sound/check.py"""

import glob
import os
import subprocess
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
from synth import LOOPED, ROOT  # noqa: E402
import music  # noqa: E402


def decode(path):
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "float", "-b", "32", "-c", "1", "-r", "44100", "-"],
                         check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype="<f4").astype(float)


def level_step(x, i, q=11025):
    """Level of the quarter second before sample i against the quarter second after it (wrapping), in dB."""
    before = np.take(x, range(i - q, i), mode="wrap")
    after = np.take(x, range(i, i + q), mode="wrap")
    return 20 * np.log10((np.sqrt(np.mean(before ** 2)) + 1e-9) / (np.sqrt(np.mean(after ** 2)) + 1e-9))


def main():
    bad = 0
    print(f"{'clip':42} {'sec':>6} {'peak dBFS':>9} {'RMS dBFS':>8}  seam")
    for path in sorted(glob.glob(os.path.join(ROOT, "**", "*.ogg"), recursive=True)):
        rel = os.path.relpath(path, ROOT)[:-4]
        x = decode(path)
        peak = np.max(np.abs(x))
        rms = np.sqrt(np.mean(x ** 2))
        seam = ""
        if rel in LOOPED or rel.startswith("Music/"):
            steps = np.abs(np.diff(x))
            jump = abs(x[0] - x[-1])
            # the seam, heard as two copies end to end, must not step further than the clip does inside
            # and no dip or swell in level across it: the quarter second either side sounds alike
            # (music: the seam is a bar line, so it is held against the other bar lines of the loop,
            # where the music plays straight on)
            ends = level_step(x, len(x))
            if rel.startswith("Music/"):
                bars = len(music.TRACKS[rel.split("/")[1]]["bars"].split())
                refs = [level_step(x, len(x) * k // bars) for k in range(1, bars)]
                lo, hi = min(refs), max(refs)
            else:
                lo = hi = 0.0
            ok = jump <= np.percentile(steps, 99.9) and lo - 6 < ends < hi + 6
            seam = (f"jump {jump:.4f} vs p99.9 step {np.percentile(steps, 99.9):.4f}, level across {ends:+.1f} dB"
                    f"{f' (other bar lines {lo:+.1f}..{hi:+.1f} dB)' if rel.startswith('Music/') else ''} {'ok' if ok else 'CLICK'}")
            bad += not ok
        flag = "" if 0.05 < peak < 0.999 and rms > 0.01 else "  <-- check"
        bad += bool(flag)
        print(f"{rel:42} {len(x) / 44100:6.2f} {20 * np.log10(peak):9.1f} {20 * np.log10(rms):8.1f}  {seam}{flag}")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
