#!/usr/bin/env python3
"""Synthesises the game's sound effects into WAV files (16-bit mono, 22050 Hz).

Usage: effects.py OUT_DIR

Every effect is a short recipe below: tones, sweeps and noise bursts with envelopes, mixed and
normalised. Variants of a busy sound are the same recipe with small changes of pitch and timbre.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def env_perc(t, dur, attack=0.004):
    """A quick attack and an exponential decay that reaches silence at `dur`."""
    if t < attack:
        return t / attack
    x = (t - attack) / max(dur - attack, 1e-6)
    return max(0.0, (1.0 - x)) ** 2 * math.exp(-3.0 * x)


def env_hold(t, dur, attack=0.01, release=0.08):
    if t < attack:
        return t / attack
    if t > dur - release:
        return max(0.0, (dur - t) / release)
    return 1.0


def osc(kind, phase):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "tri":
        return 4 * abs(p - 0.5) - 1
    if kind == "square":
        return 0.6 if p < 0.5 else -0.6
    if kind == "saw":
        return (2 * p - 1) * 0.7
    raise ValueError(kind)


class Sound:
    def __init__(self, dur):
        self.buf = [0.0] * int(dur * RATE)

    def tone(self, start, dur, f0, f1=None, kind="sine", vol=0.5, env=env_perc, vibrato=0.0, harmonics=()):
        """A note from f0 to f1 (exponential glide), optional vibrato and extra harmonics."""
        f1 = f0 if f1 is None else f1
        n = int(dur * RATE)
        s0 = int(start * RATE)
        phase = 0.0
        hp = [0.0] * len(harmonics)
        for i in range(n):
            if s0 + i >= len(self.buf):
                break
            t = i / RATE
            f = f0 * (f1 / f0) ** (t / dur)
            if vibrato:
                f *= 1.0 + vibrato * math.sin(2 * math.pi * 6.0 * t)
            phase += f / RATE
            v = osc(kind, phase)
            for k, (mult, amp) in enumerate(harmonics):
                hp[k] += f * mult / RATE
                v += amp * math.sin(2 * math.pi * hp[k])
            self.buf[s0 + i] += vol * env(t, dur) * v

    def noise(self, start, dur, vol=0.5, cutoff=0.3, env=env_perc, seed=1, cutoff_end=None):
        """Noise through a one-pole low-pass whose coefficient glides from `cutoff` to `cutoff_end`."""
        rnd = random.Random(seed)
        cutoff_end = cutoff if cutoff_end is None else cutoff_end
        n = int(dur * RATE)
        s0 = int(start * RATE)
        y = 0.0
        for i in range(n):
            if s0 + i >= len(self.buf):
                break
            t = i / RATE
            a = cutoff + (cutoff_end - cutoff) * (t / dur)
            y += a * (rnd.uniform(-1, 1) - y)
            self.buf[s0 + i] += vol * env(t, dur) * y * 2.0

    def write(self, path, peak=0.6):
        m = max(1e-9, max(abs(v) for v in self.buf))
        g = peak / m
        fade = min(len(self.buf), int(0.004 * RATE))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            frames = bytearray()
            for i, v in enumerate(self.buf):
                if i >= len(self.buf) - fade:
                    v *= (len(self.buf) - i) / fade
                frames += struct.pack("<h", int(max(-1.0, min(1.0, v * g)) * 32767))
            w.writeframes(bytes(frames))


def note(n):
    """MIDI note number -> Hz."""
    return 440.0 * 2 ** ((n - 69) / 12)


# --- the recipes: name -> function(variant) -> Sound, and how many variants each has

def tap(v):
    s = Sound(0.09)
    s.tone(0, 0.08, 1400, 900, "sine", 0.6)
    s.noise(0, 0.02, 0.2, 0.6)
    return s


def purchase(v):
    s = Sound(0.32)
    s.tone(0.00, 0.12, note(76), kind="tri", vol=0.5, harmonics=((2, 0.3),))
    s.tone(0.07, 0.22, note(83), kind="tri", vol=0.5, harmonics=((2, 0.3),))
    s.noise(0, 0.05, 0.15, 0.5)
    return s


def refused(v):
    s = Sound(0.3)
    s.tone(0.00, 0.12, 220, 200, "square", 0.35, env=env_hold)
    s.tone(0.14, 0.14, 185, 160, "square", 0.35, env=env_hold)
    return s


def land(v):
    s = Sound(0.22)
    s.tone(0, 0.2, 300, 520, "sine", 0.6, harmonics=((1.5, 0.2),))
    s.noise(0, 0.04, 0.2, 0.2)
    return s


def aim(v):
    s = Sound(0.16)
    s.tone(0, 0.15, 500, 760, "tri", 0.45, env=lambda t, d: env_hold(t, d, 0.01, 0.1))
    return s


def shot(v):
    s = Sound(0.34)
    s.noise(0, 0.3, 0.6, 0.05, cutoff_end=0.5, env=lambda t, d: env_hold(t, d, 0.01, 0.22), seed=3 + v)
    s.tone(0, 0.25, 220 + 20 * v, 880, "sine", 0.35)
    return s


def rebound(v):
    s = Sound(0.16)
    f = [620, 700][v]
    s.tone(0, 0.15, f, f * 0.8, "sine", 0.6, harmonics=((2.76, 0.25),))
    s.noise(0, 0.02, 0.25, 0.7, seed=v)
    return s


def settle(v):
    s = Sound(0.2)
    f = [180, 200][v]
    s.tone(0, 0.18, f * 1.6, f, "sine", 0.8)
    s.noise(0, 0.05, 0.3, 0.15, seed=10 + v)
    return s


def merge(v):
    s = Sound(0.55)
    for i, n in enumerate([67, 71, 74, 79]):
        s.tone(0.06 * i, 0.3, note(n), kind="tri", vol=0.35, harmonics=((2, 0.2),))
    s.tone(0, 0.5, 200, 800, "sine", 0.15)
    return s


def levelup(v):
    s = Sound(0.8)
    for i, n in enumerate([72, 76, 79, 84]):
        s.tone(0.08 * i, 0.45, note(n), kind="square", vol=0.18, harmonics=((1, 0.4),))
    s.tone(0.32, 0.45, note(88), kind="sine", vol=0.3, vibrato=0.01)
    return s


def dagger(v):
    s = Sound(0.14)
    s.noise(0, 0.11, 0.6, 0.5 + 0.1 * v, cutoff_end=0.9, seed=20 + v)
    s.tone(0, 0.08, 2400 + 200 * v, 1600, "sine", 0.2)
    return s


def spear(v):
    s = Sound(0.22)
    s.noise(0, 0.2, 0.55, 0.15, cutoff_end=0.45, env=lambda t, d: env_hold(t, d, 0.05, 0.12), seed=30 + v)
    s.tone(0.12, 0.08, 900 - 60 * v, 500, "tri", 0.3)
    return s


def sword(v):
    s = Sound(0.3)
    s.noise(0, 0.16, 0.45, 0.25 + 0.05 * v, cutoff_end=0.6, seed=40 + v)
    f = [1900, 2100, 2250][v]
    s.tone(0.05, 0.24, f, f * 0.98, "sine", 0.25, harmonics=((2.4, 0.3), (3.9, 0.15)))
    return s


def bow(v):
    s = Sound(0.22)
    s.tone(0, 0.2, 160 + 15 * v, 120, "tri", 0.5, vibrato=0.03)
    s.noise(0.0, 0.12, 0.25, 0.4, seed=50 + v)
    return s


def arrow_hit(v):
    s = Sound(0.14)
    s.tone(0, 0.12, 420 + 40 * v, 260, "square", 0.3)
    s.noise(0, 0.05, 0.4, 0.35, seed=60 + v)
    return s


def pop(v):
    s = Sound(0.18)
    f = [520, 600, 680][v]
    s.tone(0, 0.09, f, f * 2.4, "sine", 0.7)
    s.noise(0.0, 0.05, 0.35, 0.6, seed=70 + v)
    return s


def fall(v):
    s = Sound(0.5)
    s.tone(0, 0.48, 900, 180, "tri", 0.45, env=lambda t, d: env_hold(t, d, 0.01, 0.2))
    return s


def coin(v):
    s = Sound(0.3)
    base = [86, 88, 87][v]
    s.tone(0.00, 0.08, note(base), kind="square", vol=0.25, env=env_hold)
    s.tone(0.06, 0.22, note(base + 5), kind="square", vol=0.25)
    return s


def gem(v):
    s = Sound(0.4)
    for i, n in enumerate([91, 95, 98] if v == 0 else [93, 96, 100]):
        s.tone(0.035 * i, 0.3, note(n), kind="sine", vol=0.35, harmonics=((3, 0.1),))
    return s


def wall_hit(v):
    s = Sound(0.2)
    s.tone(0, 0.16, [110, 124, 98][v], 70, "sine", 0.8)
    s.noise(0, 0.1, 0.5, 0.12, seed=80 + v)
    return s


def wall_collapse(v):
    s = Sound(1.4)
    s.noise(0, 1.3, 0.8, 0.08, cutoff_end=0.02, seed=90)
    for i in range(6):
        s.tone(0.12 * i, 0.3, 90 - 8 * i, 50, "sine", 0.5)
        s.noise(0.12 * i + 0.05, 0.12, 0.4, 0.3, seed=91 + i)
    return s


def danger(v):
    s = Sound(0.5)
    s.tone(0.0, 0.2, 740, 740, "square", 0.3, env=env_hold)
    s.tone(0.25, 0.2, 587, 587, "square", 0.3, env=env_hold)
    return s


def victory(v):
    s = Sound(1.7)
    seq = [(0.0, 72), (0.14, 76), (0.28, 79), (0.42, 84)]
    for t, n in seq:
        s.tone(t, 0.3, note(n), kind="square", vol=0.18, harmonics=((1, 0.3),))
    for n in (72, 76, 79, 84):
        s.tone(0.6, 1.05, note(n), kind="tri", vol=0.18, vibrato=0.006, env=lambda t, d: env_hold(t, d, 0.02, 0.6))
    s.noise(0.6, 0.5, 0.1, 0.7, seed=100)
    return s


def defeat(v):
    s = Sound(1.6)
    for i, n in enumerate([67, 66, 65]):
        s.tone(0.3 * i, 0.32, note(n), kind="saw", vol=0.2, env=env_hold)
    s.tone(0.9, 0.7, note(64), note(62), "saw", 0.2, vibrato=0.02, env=lambda t, d: env_hold(t, d, 0.02, 0.5))
    return s


def tutorial(v):
    s = Sound(0.45)
    s.tone(0.0, 0.3, note(81), kind="sine", vol=0.4, harmonics=((2, 0.15), (3, 0.05)))
    s.tone(0.12, 0.32, note(88), kind="sine", vol=0.4, harmonics=((2, 0.15),))
    return s


def unlock(v):
    s = Sound(0.9)
    for i, n in enumerate([60, 64, 67, 72, 76]):
        s.tone(0.07 * i, 0.55, note(n), kind="tri", vol=0.25, harmonics=((2, 0.25),))
    s.noise(0.3, 0.4, 0.08, 0.8, seed=110)
    return s


def upgrade(v):
    s = Sound(0.45)
    s.tone(0, 0.4, 300, 1200, "square", 0.18, env=lambda t, d: env_hold(t, d, 0.01, 0.2))
    s.tone(0.2, 0.22, note(84), kind="sine", vol=0.35)
    return s


def star(step):
    """One victory star filling in; each of the three rings a step higher."""
    def make(v):
        s = Sound(0.7)
        base = [79, 83, 86][step]
        s.tone(0.0, 0.12, note(base - 12), kind="square", vol=0.16, env=env_hold)
        for i, n in enumerate([base, base + 4, base + 7]):
            s.tone(0.05 + 0.045 * i, 0.5, note(n), kind="sine", vol=0.3, harmonics=((2, 0.2), (3, 0.08)))
        s.noise(0.05, 0.3, 0.06, 0.85, seed=120 + step)
        return s
    return make


def chest(v):
    s = Sound(1.2)
    s.tone(0.0, 0.25, 140, 90, "saw", 0.2, env=env_hold)
    s.noise(0.0, 0.2, 0.3, 0.1, seed=130)
    for i, n in enumerate([84, 88, 91, 96, 100]):
        s.tone(0.25 + 0.06 * i, 0.6, note(n), kind="sine", vol=0.28, harmonics=((2, 0.2),))
    s.noise(0.3, 0.7, 0.1, 0.9, cutoff_end=0.5, seed=131)
    return s


RECIPES = {
    "tap": (tap, 1), "purchase": (purchase, 1), "refused": (refused, 1), "land": (land, 1), "aim": (aim, 1),
    "shot": (shot, 2), "rebound": (rebound, 2), "settle": (settle, 2), "merge": (merge, 1),
    "levelup": (levelup, 1), "dagger": (dagger, 3), "spear": (spear, 2), "sword": (sword, 3), "bow": (bow, 2),
    "arrow_hit": (arrow_hit, 2), "pop": (pop, 3), "fall": (fall, 1), "coin": (coin, 3), "gem": (gem, 2),
    "wall_hit": (wall_hit, 3), "wall_collapse": (wall_collapse, 1), "danger": (danger, 1),
    "victory": (victory, 1), "defeat": (defeat, 1), "tutorial": (tutorial, 1), "unlock": (unlock, 1),
    "upgrade": (upgrade, 1), "star1": (star(0), 1), "star2": (star(1), 1), "star3": (star(2), 1),
    "chest": (chest, 1),
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, (fn, variants) in RECIPES.items():
        for v in range(variants):
            suffix = "" if variants == 1 else "_%d" % (v + 1)
            fn(v).write(os.path.join(out, name + suffix + ".wav"))


if __name__ == "__main__":
    main()
