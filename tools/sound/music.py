"""The two music tracks as note data, and a small renderer that makes them loop without a seam:
every note that rings past the end of the loop is folded back onto its start."""

import numpy as np

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4', 'F#3', 'Bb4' -> MIDI number; '-' is a rest."""
    n = NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        n, rest = n + 1, rest[1:]
    elif rest.startswith("b"):
        n, rest = n - 1, rest[1:]
    return 12 * (int(rest) + 1) + n


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


CHORDS = {"C": ["C3", "E3", "G3"], "G": ["G2", "B2", "D3"], "Am": ["A2", "C3", "E3"], "F": ["F2", "A2", "C3"],
          "Dm": ["D3", "F3", "A3"], "Em": ["E3", "G3", "B3"], "D": ["D3", "F#3", "A3"]}


def parse_line(text):
    """'E5:1 G5:.5 -:.5' -> [(note or None, beats)]"""
    out = []
    for tok in text.split():
        n, d = tok.split(":")
        out.append((None if n == "-" else n, float(d)))
    return out


# Menu and workshop: relaxed and friendly, 100 beats a minute, 16 bars.
BACK = {
    "bpm": 100,
    "bars": "C G Am F C F G C C G Am F F G C C",
    "melody": """
        E5:1 G5:1 E5:.5 D5:.5 C5:1   D5:1 B4:1 G4:2
        C5:1 E5:1 A5:1.5 G5:.5       F5:1 E5:.5 D5:.5 C5:2
        E5:1 G5:1 C6:1 B5:.5 A5:.5   A5:1 G5:.5 F5:.5 A5:2
        G5:1 F5:.5 E5:.5 D5:1 B4:1   C5:3 -:1
        G5:.5 E5:.5 G5:.5 E5:.5 C5:2 B4:.5 D5:.5 G5:.5 D5:.5 B4:2
        C5:.5 E5:.5 A5:.5 E5:.5 C5:2 A4:1 C5:1 F5:2
        F5:1 A5:1 G5:1 F5:1          E5:1 D5:1 B4:1 G4:1
        C5:1 E5:1 G5:1 E5:1          C5:2 G4:.5 A4:.5 B4:.5 D5:.5
    """,
    "lead": "bell", "bass": "pluck", "drums": "soft",
}

# Introduction: driving along, bouncy, 124 beats a minute, 16 bars.
INTRO = {
    "bpm": 124,
    "bars": "G G C D G Em C D G G C D Em C D G",
    "melody": """
        D5:.5 G5:.5 B5:.5 G5:.5 D5:1 B4:1   D5:.5 G5:.5 B5:.5 D6:.5 B5:2
        C6:.5 B5:.5 A5:.5 G5:.5 E5:1 G5:1   F#5:1 A5:1 D5:2
        B4:.5 D5:.5 G5:.5 B5:.5 A5:1 G5:1   E5:.5 G5:.5 B5:.5 G5:.5 E5:2
        E5:1 G5:1 C6:1 A5:1                 A5:1 F#5:.5 E5:.5 D5:2
        G5:1 B5:.5 A5:.5 G5:1 D5:1          G5:.5 A5:.5 B5:.5 C6:.5 D6:2
        E6:1 D6:.5 C6:.5 B5:1 G5:1          A5:1 B5:.5 A5:.5 F#5:2
        G5:.5 E5:.5 G5:.5 B5:.5 E6:2        C6:1 B5:.5 A5:.5 G5:1 E5:1
        F#5:1 A5:1 D6:1 F#5:1               G5:2 B5:.5 A5:.5 F#5:.5 E5:.5
    """,
    "lead": "whistle", "bass": "bounce", "drums": "drive",
}

TRACKS = {"0": BACK, "1": INTRO}


def render(track, sr, chime_fn, osc, lowpass, noise, decay):
    beat = 60.0 / track["bpm"]
    bars = track["bars"].split()
    length = len(bars) * 4 * beat
    n = int(round(length * sr))
    out = np.zeros(n + 4 * sr)

    def put(start, sig, gain):
        i = int(round(start * sr))
        out[i:i + len(sig)] += gain * sig[: len(out) - i]

    def bell(f, d):
        return chime_fn(f, d + 0.6, 4.5)

    def whistle(f, d):
        dd = d * 0.95 + 0.08
        m = int(dd * sr)
        vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * np.arange(m) / sr)
        e = np.minimum(1, np.arange(m) / (0.02 * sr)) * np.minimum(1, (m - np.arange(m)) / (0.06 * sr))
        return (osc(f * vib, dd) + 0.2 * osc(2 * f * vib, dd)) * e

    def pluck(f, d):
        dd = d + 0.3
        m = int(dd * sr)
        return lowpass(osc(f, dd, "tri") + 0.3 * osc(f, dd, "saw"), 1200) * decay(m, 5)

    def pad(f, d):
        m = int(d * sr)
        e = np.minimum(1, np.arange(m) / (0.08 * sr)) * np.minimum(1, (m - np.arange(m)) / (0.15 * sr))
        return lowpass(osc(f, d, "saw") + osc(f * 1.004, d, "saw"), 1500) * e

    lead = bell if track["lead"] == "bell" else whistle
    t = 0.0
    for name, d in parse_line(track["melody"]):
        if name:
            put(t, lead(hz(midi(name)), d * beat), 0.5)
        t += d * beat
    assert abs(t - length) < 1e-6, f"melody is {t / beat} beats, the bars are {length / beat}"

    for b, chord in enumerate(bars):
        t0 = b * 4 * beat
        notes = [hz(midi(x)) for x in CHORDS[chord]]
        root = notes[0] / 2
        for f in notes:
            put(t0, pad(f, 4 * beat), 0.07)
        if track["bass"] == "pluck":
            for k, mult in enumerate([1, 1.5, 1, 1.5]):
                put(t0 + k * beat, pluck(root * (1 if k % 2 == 0 else 1.498), beat), 0.35)
        else:
            for k in range(8):
                f = root * (2 if k % 2 else 1)
                put(t0 + k * beat / 2, pluck(f, beat / 2), 0.32)
        for k in range(4):
            kick_d = 0.25
            kick = osc(60 + 90 * decay(int(kick_d * sr), 30), kick_d) * decay(int(kick_d * sr), 14)
            hat = lowpass(noise(0.05), 9000) - lowpass(noise(0.05), 5000)
            hat *= decay(len(hat), 80)
            if track["drums"] == "soft":
                if k in (0, 2):
                    put(t0 + k * beat, kick, 0.35)
                put(t0 + k * beat + beat / 2, hat, 0.25)
            else:
                put(t0 + k * beat, kick, 0.45)
                put(t0 + k * beat + beat / 2, hat, 0.3)
                if k in (1, 3):
                    sn = (lowpass(noise(0.18), 5000) - lowpass(noise(0.18), 900)) * decay(int(0.18 * sr), 22)
                    put(t0 + k * beat, sn, 0.35)
    loop = out[:n].copy()
    tail = out[n:]
    loop[: len(tail)] += tail[: n]
    return loop
