#!/usr/bin/env python3
"""Synthesises every sound effect of the game and renders the two music tracks from
their note data (music.py). Writes OGG files under assets/Sounds/.
Run: python3 tools/sound/synth.py   (needs python3-numpy and sox; the build does not)."""

import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(__file__))
import music  # noqa: E402

SR = 44100
ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Sounds"))
rng = np.random.default_rng(7)


# ---------------------------------------------------------------- building blocks

def t_of(d):
    return np.arange(int(d * SR)) / SR


def env(n, a=0.005, r=0.05, d=None):
    """Attack / release envelope over n samples."""
    e = np.ones(n)
    na, nr = max(1, int(a * SR)), max(1, int(r * SR))
    e[:na] = np.linspace(0, 1, na)
    e[-nr:] *= np.linspace(1, 0, nr)
    return e


def decay(n, k):
    return np.exp(-np.arange(n) / SR * k)


def osc(freq, d, kind="sine", phase=0.0):
    """freq may be a number or an array of per-sample frequencies."""
    n = int(d * SR)
    f = np.broadcast_to(np.asarray(freq, float), (n,))
    ph = 2 * np.pi * np.cumsum(f) / SR + phase
    if kind == "sine":
        return np.sin(ph)
    if kind == "tri":
        return 2 / np.pi * np.arcsin(np.sin(ph))
    if kind == "square":
        return np.tanh(4 * np.sin(ph))
    if kind == "saw":
        return 2 * ((ph / (2 * np.pi)) % 1.0) - 1
    raise ValueError(kind)


def noise(d):
    return rng.standard_normal(int(d * SR))


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may vary per sample."""
    c = np.broadcast_to(np.asarray(cutoff, float), x.shape)
    a = 1 - np.exp(-2 * np.pi * c / SR)
    y = np.empty_like(x)
    s = 0.0
    for i in range(len(x)):
        s += a[i] * (x[i] - s)
        y[i] = s
    return y


def bandpass(x, lo, hi):
    return lowpass(x, hi) - lowpass(x, lo)


def sweep(f0, f1, d, curve=1.0):
    u = np.linspace(0, 1, int(d * SR)) ** curve
    return f0 * (f1 / f0) ** u


def at(total, *pieces):
    """Mix (start seconds, signal) pieces into one buffer of total seconds."""
    out = np.zeros(int(total * SR))
    for start, sig in pieces:
        i = int(start * SR)
        j = min(len(out), i + len(sig))
        out[i:j] += sig[: j - i]
    return out


def seamless(x, fade=0.08):
    """Makes a loop: the tail beyond the loop length is crossfaded into its start."""
    nf = int(fade * SR)
    body, tail = x[:-nf].copy(), x[-nf:]
    w = np.linspace(0, 1, nf)
    body[:nf] = body[:nf] * w + tail * (1 - w)
    return body


def drive(x, k):
    """Soft saturation: raises the body of clicky, sparse clips towards the loudness of the others."""
    x = x / (np.max(np.abs(x)) + 1e-9)
    return np.tanh(k * x) / np.tanh(k)


def norm(x, peak=0.8):
    return x / (np.max(np.abs(x)) + 1e-9) * peak


def write(rel, x, peak=0.8):
    x = norm(np.asarray(x, float), peak)
    path = os.path.join(ROOT, rel + ".ogg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.NamedTemporaryFile(suffix=".wav", delete=False) as tmp:
        wpath = tmp.name
    with wave.open(wpath, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes((x * 32767).astype("<i2").tobytes())
    subprocess.run(["sox", wpath, "-C", "5", path], check=True)
    os.unlink(wpath)
    print(rel)


# ---------------------------------------------------------------- effects

def engine(d, f0, f1=None, putt=11.0):
    f = sweep(f0, f1, d) if f1 else np.full(int(d * SR), f0)
    body = 0.6 * osc(f, d, "saw") + 0.5 * osc(f * 0.5, d, "square") + 0.3 * osc(f * 2, d, "tri")
    body = lowpass(body, 900)
    pm = f / f0 * putt
    puttering = 0.65 + 0.35 * np.sin(2 * np.pi * np.cumsum(pm) / SR)
    return body * puttering + 0.15 * lowpass(noise(d), 400)


def car_move():
    # 1 s loop: whole cycles of 55 Hz and of the 11 Hz puttering, crossfaded over the seam.
    # Rolled by a fraction of a cycle so that the seam does not fall on the saw's own edge.
    return np.roll(seamless(engine(1.08, 55.0, putt=11.0)), int(SR / 55 / 2))


def horn(d, f):
    x = 0.6 * osc(f, d, "square") + 0.4 * osc(f * 1.26, d, "square")
    return lowpass(x, 2500) * env(len(x), 0.01, 0.04)


def beep():
    return at(0.5, (0.0, horn(0.14, 440)), (0.2, horn(0.2, 440)))


def chime(f, d=0.5, k=6.0):
    n = int(d * SR)
    return (osc(f, d) + 0.35 * osc(f * 2.01, d) + 0.15 * osc(f * 3.98, d)) * decay(n, k) * env(n, 0.003, 0.03)


def car_show_complete():
    return at(0.9, (0.0, horn(0.12, 392)), (0.14, horn(0.12, 392)), (0.3, chime(784, 0.6)), (0.34, chime(988, 0.55)))


def car_slow():
    return engine(1.2, 90, 45) * np.linspace(1, 0.6, int(1.2 * SR))


def car_fast():
    return engine(1.2, 50, 120) * np.linspace(0.7, 1, int(1.2 * SR))


def button():
    d = 0.13
    x = osc(sweep(500, 1200, d, 0.5), d) * decay(int(d * SR), 30)
    return x * env(len(x), 0.001, 0.02)


def washing_loop(lo, hi, rate, d=1.0, depth=0.8):
    n = noise(d + 0.08)
    x = bandpass(n, lo, hi)
    t = np.arange(len(x)) / SR
    mod = 1 - depth * (0.5 + 0.5 * np.cos(2 * np.pi * rate * t))
    return seamless(x * mod)


def washing_wisp():
    # soft sponge: low swish with a gentle squeak on top
    x = washing_loop(300, 1800, 3.0)
    t = np.arange(len(x)) / SR
    squeak = 0.15 * np.sin(2 * np.pi * (1300 + 200 * np.sin(2 * np.pi * 3 * t)) * t) * (0.5 + 0.5 * np.cos(2 * np.pi * 3 * t)) ** 4
    return x + squeak


def washing_brush():
    return washing_loop(1500, 6000, 6.0, depth=0.9)


def water_jet(d):
    return bandpass(noise(d), 800, 7000) + 0.4 * lowpass(noise(d), 300)


def autowash():
    d = 2.0
    x = water_jet(d + 0.08)
    t = np.arange(len(x)) / SR
    brush = bandpass(noise(d + 0.08), 200, 1500) * (0.5 + 0.5 * np.cos(2 * np.pi * 2 * t))
    motor = 0.3 * osc(50, d + 0.08, "saw")
    return seamless(0.6 * x + 0.8 * brush + lowpass(motor, 300))


def autodrying():
    d = 2.0
    x = bandpass(noise(d + 0.08), 150, 2500)
    t = np.arange(len(x)) / SR
    hum = 0.25 * lowpass(osc(100, d + 0.08, "saw"), 400) * (1 + 0.1 * np.sin(2 * np.pi * 4 * t))
    return seamless(x * (0.85 + 0.15 * np.sin(2 * np.pi * 1 * t)) + hum)


def painting_brush():
    return washing_loop(600, 3000, 2.0, depth=0.6) * 0.8


def painting_disk():
    d = 1.0
    t = np.arange(int((d + 0.08) * SR)) / SR
    whirr = bandpass(noise(d + 0.08), 400, 2400) * (0.6 + 0.4 * np.sin(2 * np.pi * 20 * t))
    return seamless(whirr + 0.2 * np.sin(2 * np.pi * 220 * t))


def painting_sticker():
    d = 0.12
    thwop = osc(sweep(300, 90, d), d) * decay(int(d * SR), 25)
    return at(0.6, (0.0, thwop), (0.1, 0.35 * chime(1568, 0.4, 10)), (0.16, 0.3 * chime(2093, 0.4, 10)))


def intro_leafs():
    d = 0.9
    n = int(d * SR)
    crackle = np.zeros(n)
    for _ in range(160):
        i = rng.integers(0, n - 800)
        crackle[i:i + 400] += rng.uniform(0.2, 1) * bandpass(noise(400 / SR), 1500, 8000) * decay(400, 200)
    return (crackle + 0.3 * bandpass(noise(d), 600, 4000)) * decay(n, 3) * env(n, 0.005, 0.1)


def blub(f, d=0.09):
    n = int(d * SR)
    return osc(sweep(f, f * 2.2, d, 0.6), d) * decay(n, 40) * env(n, 0.002, 0.02)


def intro_puddle():
    d = 1.0
    x = 0.5 * bandpass(noise(d + 0.08), 300, 3000) * (0.7 + 0.3 * np.sin(2 * np.pi * 4 * t_of(d + 0.08)))
    pieces = [(s, 0.8 * blub(rng.uniform(250, 600))) for s in np.arange(0.0, d, 0.11) + rng.uniform(0, 0.04, 10)[: len(np.arange(0.0, d, 0.11))]]
    return seamless(x + at(d + 0.08, *pieces))


def intro_star_collect():
    notes = [1047, 1319, 1568, 2093]
    return at(0.8, *[(i * 0.07, 0.6 * chime(f, 0.5, 7)) for i, f in enumerate(notes)])


def decor_ball():
    d = 0.5
    f = 700 + 250 * np.sin(2 * np.pi * 7 * t_of(d))
    return lowpass(osc(f, d, "saw"), 2500) * env(int(d * SR), 0.02, 0.15)


def decor_bubble_stick():
    return at(1.0, *[(s, blub(rng.uniform(500, 1100), 0.07)) for s in np.linspace(0, 0.8, 9) + rng.uniform(0, 0.05, 9)])


def decor_flag():
    return at(0.7, *[(s, bandpass(noise(0.08), 200, 2000) * decay(int(0.08 * SR), 30)) for s in (0.0, 0.16, 0.3, 0.42, 0.52)])


def click(f):
    d = 0.03
    return bandpass(noise(d), f, f * 3) * decay(int(d * SR), 200) + 0.5 * osc(f, d) * decay(int(d * SR), 150)


def decor_key(pitch):
    return at(0.7, *[(i * 0.075, click(pitch * (1 + 0.05 * (i % 2)))) for i in range(8)])


def decor_konfetti():
    pop = bandpass(noise(0.05), 100, 3000) * decay(int(0.05 * SR), 60) * 2
    rustle = bandpass(noise(0.6), 3000, 9000) * decay(int(0.6 * SR), 5) * 0.5
    return at(0.8, (0.0, pop), (0.03, rustle), (0.05, 0.4 * chime(1760, 0.5, 6)))


def decor_magic_stick():
    return at(1.0, *[(i * 0.05, 0.5 * chime(880 * 2 ** (i / 7), 0.45, 8)) for i in range(10)])


def decor_music_speaker():
    notes = [(0.0, 523), (0.2, 659), (0.4, 784), (0.6, 659), (0.8, 784), (1.0, 1047)]
    mel = at(2.0, *[(s, 0.6 * chime(f, 0.4, 6)) for s, f in notes])
    bass = at(2.0, (0.0, 0.5 * chime(131, 0.8, 3)), (0.8, 0.5 * chime(196, 0.8, 3)))
    return mel + bass


def decor_rocket():
    d = 1.2
    x = bandpass(noise(d), 200, sweep(800, 5000, d)) * env(int(d * SR), 0.1, 0.3)
    return x + 0.3 * osc(sweep(200, 900, d), d) * env(int(d * SR), 0.1, 0.3)


def decor_siren():
    d = 1.2
    f = np.where((t_of(d) % 0.6) < 0.3, 880, 660)
    f = lowpass(f.astype(float), 40)
    return lowpass(osc(f, d, "square"), 3000) * env(int(d * SR), 0.01, 0.08)


def decor_snake():
    d = 0.6
    f = sweep(300, 900, d) + 80 * np.sin(2 * np.pi * 12 * t_of(d))
    return lowpass(osc(f, d, "saw"), 2000) * env(int(d * SR), 0.02, 0.12)


def decor_stick():
    d = 0.7
    t = t_of(d)
    return bandpass(noise(d), 500, 3000) * (0.5 + 0.5 * np.sin(2 * np.pi * sweep(8, 24, d) * t)) * env(len(t), 0.05, 0.2)


def decor_toy():
    d = 0.8
    f = 180 * (1 + 0.6 * np.sin(2 * np.pi * 9 * t_of(d)) * decay(int(d * SR), 4))
    return osc(f, d, "tri") * decay(int(d * SR), 4) * env(int(d * SR), 0.003, 0.05)


EFFECTS = {
    "Effects/autodrying": autodrying, "Effects/autowash": autowash, "Effects/beep": beep, "Effects/button": button,
    "Effects/painting_brush": painting_brush, "Effects/painting_disk": painting_disk,
    "Effects/painting_sticker": painting_sticker, "Effects/washing_brush": washing_brush,
    "Effects/washing_wisp": washing_wisp,
    "Effects/Cars/Car_Move": car_move, "Effects/Cars/Car_Show_Complete": car_show_complete,
    "Effects/Cars/Car_Slow": car_slow, "Effects/Cars/Car_Fast": car_fast,
    "Effects/Intro/Intro_leafs": intro_leafs, "Effects/Intro/Intro_puddle": intro_puddle,
    "Effects/Intro/Intro_StarCollect": intro_star_collect,
    "Effects/Decor/Decor_Ball": decor_ball, "Effects/Decor/Decor_BubbleStick": decor_bubble_stick,
    "Effects/Decor/Decor_Flag": decor_flag, "Effects/Decor/Decor_Key_0": lambda: decor_key(1800),
    "Effects/Decor/Decor_Key_1": lambda: decor_key(1300), "Effects/Decor/Decor_Konfetti": decor_konfetti,
    "Effects/Decor/Decor_MagicStick": decor_magic_stick, "Effects/Decor/Decor_MusicSpeaker": decor_music_speaker,
    "Effects/Decor/Decor_Rocket": decor_rocket, "Effects/Decor/Decor_Siren": decor_siren,
    "Effects/Decor/Decor_Snake": decor_snake, "Effects/Decor/Decor_Stick": decor_stick,
    "Effects/Decor/Decor_Toy": decor_toy,
}

# Played looping by the game; made so that the last sample runs into the first.
LOOPED = {"Effects/autodrying", "Effects/autowash", "Effects/painting_brush", "Effects/painting_disk",
          "Effects/washing_brush", "Effects/washing_wisp", "Effects/Cars/Car_Move", "Effects/Intro/Intro_puddle"}


DRIVE = {"Effects/Decor/Decor_Key_0": 4.0, "Effects/Decor/Decor_Key_1": 4.0, "Effects/Decor/Decor_Konfetti": 4.0,
         "Effects/Decor/Decor_Flag": 3.0, "Effects/Intro/Intro_leafs": 3.0}

# Buzzy clips are dense: a lower peak keeps them as loud to the ear as the others.
PEAKS = {"Effects/Decor/Decor_Siren": 0.45, "Effects/Decor/Decor_Ball": 0.6, "Effects/Decor/Decor_Snake": 0.6,
         "Effects/beep": 0.7, "Effects/Cars/Car_Move": 0.7,
         # saturated noise overshoots in the encoder; leave it room
         "Effects/Decor/Decor_Flag": 0.6, "Effects/Intro/Intro_leafs": 0.6, "Effects/Decor/Decor_Key_0": 0.65,
         "Effects/Decor/Decor_Key_1": 0.65, "Effects/Decor/Decor_Konfetti": 0.65}


def main(only=None):
    for rel, make in EFFECTS.items():
        if only and only not in rel:
            continue
        x = make()
        if rel in DRIVE:
            x = drive(x, DRIVE[rel])
        write(rel, x, PEAKS.get(rel, 0.8))
    for name, track in music.TRACKS.items():
        if only and only not in "Music/" + name:
            continue
        write("Music/" + name, music.render(track, SR, chime_fn=chime, osc=osc, lowpass=lowpass, noise=noise, decay=decay), peak=0.8)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else None)
