#!/usr/bin/env python3
"""Composes the game's two themes and writes them as standard MIDI files.

Usage: music.py THEME OUT.mid [PREROLL_BARS]

THEME is "menu" or "battle". With PREROLL_BARS the file starts with the last bars of the loop before
the whole loop, so that the renderer can cut one seamless loop out after the pre-roll: its start
already carries the tails of the notes that ring over from the end. Prints the loop's length and the
pre-roll's length in seconds.
"""
import random
import struct
import sys

TPB = 480  # ticks per beat


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    window = (0.0, 1e9, 0.0)  # (first beat kept, end beat, shift): the part of the score written out

    def __init__(self, channel, program=None, volume=100, pan=64, name=""):
        self.channel = channel
        self.events = []  # (tick, order, bytes)
        if name:
            self.meta(0, 0x03, name.encode())
        if program is not None:
            self.events.append((0, 0, bytes([0xC0 | channel, program])))
        self.events.append((0, 0, bytes([0xB0 | channel, 7, volume])))
        self.events.append((0, 0, bytes([0xB0 | channel, 10, pan])))
        self.events.append((0, 0, bytes([0xB0 | channel, 91, 40])))  # a little reverb

    def meta(self, tick, kind, data):
        self.events.append((tick, 0, bytes([0xFF, kind]) + vlq(len(data)) + data))

    def note(self, beat, beats, pitch, velocity):
        first, end, shift = Track.window
        if beat < first or beat >= end:
            return
        beat -= shift
        on = int(round(beat * TPB))
        off = int(round((beat + beats) * TPB)) - 1
        self.events.append((on, 2, bytes([0x90 | self.channel, pitch, velocity])))
        self.events.append((off, 1, bytes([0x80 | self.channel, pitch, 0])))

    def encode(self):
        data = bytearray()
        last = 0
        for tick, _, ev in sorted(self.events, key=lambda e: (e[0], e[1])):
            data += vlq(tick - last) + ev
            last = tick
        data += vlq(0) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def write_midi(path, tracks):
    with open(path, "wb") as f:
        f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TPB))
        for t in tracks:
            f.write(t.encode())


# Chords as (root MIDI note, intervals)
MAJ, MIN = (0, 4, 7), (0, 3, 7)


def chord_tones(chord, low, high):
    root, kind = chord
    out = []
    for octave in range(-3, 6):
        for i in kind:
            n = root + 12 * octave + i
            if low <= n <= high:
                out.append(n)
    return sorted(out)


def melody_bar(rnd, chord, scale, start_pitch, rhythm, low, high):
    """One bar of melody: chord tones on strong beats, scale steps between."""
    notes = []
    pitch = start_pitch
    beat = 0.0
    tones = chord_tones(chord, low, high)
    for i, length in enumerate(rhythm):
        if length < 0:  # a rest
            beat += -length
            continue
        if beat in (0.0, 2.0) or length >= 1.0:
            pitch = min(tones, key=lambda n: (abs(n - pitch - rnd.choice((-3, 0, 2, 4))), n))
        else:
            step = rnd.choice((-2, -1, 1, 2))
            candidates = [n for n in scale if low <= n <= high]
            idx = min(range(len(candidates)), key=lambda k: abs(candidates[k] - pitch))
            pitch = candidates[max(0, min(len(candidates) - 1, idx + step))]
        notes.append((beat, length, pitch))
        beat += length
    return notes, pitch


def scale_notes(root, minor):
    steps = (0, 2, 3, 5, 7, 8, 10) if minor else (0, 2, 4, 5, 7, 9, 11)
    return [root + 12 * o + s for o in range(-2, 8) for s in steps]


def menu(repeats):
    bpm, bars = 90, 24
    rnd = random.Random(7)
    prog = [(60, MAJ), (57, MIN), (53, MAJ), (55, MAJ), (60, MAJ), (64, MIN), (53, MAJ), (55, MAJ)]
    scale = scale_notes(60, False)
    tempo = Track(0, name="Menu theme")
    tempo.meta(0, 0x51, struct.pack(">I", 60000000 // bpm)[1:])
    piano = Track(0, 0, 92, 50)
    pad = Track(1, 48, 70, 78)
    flute = Track(2, 73, 96, 64)
    bass = Track(3, 32, 100, 64)
    rhythms = [[1, 0.5, 0.5, 1.5, 0.5], [1.5, 0.5, 1, 1], [0.5, 0.5, 1, 0.5, 0.5, 1], [2, 1, 1]]
    # phrase plan: which rhythm each bar of the 8-bar phrase uses; phrases A A' B A''
    plans = [[0, 1, 0, 3], [0, 1, 2, 3], [2, 2, 1, 3], [0, 1, 0, 3]]
    motifs = {}
    for r in range(repeats):
        base = r * bars * 4
        pitch = 72
        for bar in range(bars):
            b = base + bar * 4
            chord = prog[bar % len(prog)]
            root = chord[0]
            # arpeggio, gentle eighths
            tones = chord_tones(chord, 55, 76)
            pattern = [tones[0], tones[1], tones[2], tones[min(3, len(tones) - 1)], tones[2], tones[1], tones[2], tones[1]]
            for i, n in enumerate(pattern):
                piano.note(b + i * 0.5, 0.5, n, 62 if i % 2 else 72)
            for n in chord_tones(chord, 48, 64)[:3]:
                pad.note(b, 4, n, 48)
            bass.note(b, 1.5, root - 24, 86)
            bass.note(b + 2, 1.5, root - 24 + 7, 76)
            # melody: first 8 bars establish motifs, the rest recall them (bars 16-23 rest the flute for 2 bars)
            section = bar // 8
            if section == 1 and bar % 8 >= 6:
                continue
            key = (plans[section % 4][bar % 4], bar % len(prog))
            if key not in motifs:
                motifs[key] = melody_bar(rnd, chord, scale, pitch, rhythms[key[0]], 67, 88)
            notes, pitch = motifs[key]
            for beat, length, n in notes:
                flute.note(b + beat, length * 0.95, n, 84)
    return bpm, bars, [tempo, piano, pad, flute, bass]


def battle(repeats):
    bpm, bars = 120, 32
    rnd = random.Random(21)
    prog = [(62, MIN), (58, MAJ), (53, MAJ), (60, MAJ), (62, MIN), (58, MAJ), (60, MAJ), (57, MAJ)]
    scale = scale_notes(62, True)
    tempo = Track(0, name="Battle theme")
    tempo.meta(0, 0x51, struct.pack(">I", 60000000 // bpm)[1:])
    strings = Track(0, 48, 84, 44)
    brass = Track(1, 61, 88, 84)
    lead = Track(2, 56, 92, 64)
    bass = Track(3, 38, 104, 64)
    drums = Track(9, None, 100, 64)
    rhythms = [[0.5, 0.5, 1, 0.5, 0.5, 1], [1, 0.5, 0.5, 2], [0.75, 0.75, 0.5, 1, 1], [1.5, 0.5, -1, 1]]
    motifs = {}
    for r in range(repeats):
        base = r * bars * 4
        pitch = 74
        for bar in range(bars):
            b = base + bar * 4
            chord = prog[bar % len(prog)]
            root = chord[0]
            section = bar // 8
            # driving eighth-note bass
            for i in range(8):
                n = root - 24 + (12 if i in (3, 7) else 0)
                bass.note(b + i * 0.5, 0.45, n, 100 if i % 2 == 0 else 84)
            # string stabs on the off-beats
            for beat in (0.5, 1.5, 2.5, 3.5):
                for n in chord_tones(chord, 57, 72)[:3]:
                    strings.note(b + beat, 0.35, n, 64)
            # brass swells every two bars in the second half of each phrase
            if bar % 4 == 2:
                for n in chord_tones(chord, 50, 67)[:3]:
                    brass.note(b, 7.5, n, 70)
            # drums: kick, snare on 2 and 4, hats in eighths; a fill at the end of each 8 bars
            for i in range(8):
                drums.note(b + i * 0.5, 0.25, 42, 60 if i % 2 else 76)
            drums.note(b, 0.5, 36, 110)
            drums.note(b + 1.5, 0.5, 36, 80)
            drums.note(b + 2, 0.5, 36, 104)
            drums.note(b + 1, 0.5, 38, 100)
            drums.note(b + 3, 0.5, 38, 104)
            if bar % 8 == 7:
                for i in range(4):
                    drums.note(b + 3 + i * 0.25, 0.25, 45 + 2 * i, 90)
            if bar % 8 == 0:
                drums.note(b, 1, 49, 96)
            # the lead plays sections 0, 1 and 3; section 2 is a breakdown for strings and drums
            if section == 2:
                continue
            key = ((bar % 4, bar % 8) if section != 1 else (bar % 4 + 4, bar % 8))
            if key not in motifs:
                motifs[key] = melody_bar(rnd, chord, scale, pitch, rhythms[key[0] % 4], 65, 86)
            notes, pitch = motifs[key]
            for beat, length, n in notes:
                lead.note(b + beat, length * 0.9, n, 92)
    return bpm, bars, [tempo, strings, brass, lead, bass, drums]


def main():
    theme, out = sys.argv[1], sys.argv[2]
    preroll = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    compose = {"menu": menu, "battle": battle}[theme]
    bpm, bars, _ = compose(1)
    first = (bars - preroll) * 4
    Track.window = (first, 2 * bars * 4, first) if preroll else (0.0, bars * 4, 0.0)
    bpm, bars, tracks = compose(2 if preroll else 1)
    write_midi(out, tracks)
    print(bars * 4 * 60 / bpm, preroll * 4 * 60 / bpm)


if __name__ == "__main__":
    main()
