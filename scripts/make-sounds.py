#!/usr/bin/env python3
"""Synthesises the sounds that come with the clock: 16-bit mono PCM WAV files at 44.1 kHz.

Every note starts with a short raised-cosine attack, every sound ends with a fade to silence,
and each file is scaled so that its loudest sample lies at -3 dBFS. The output depends on
nothing but this script, so running it again gives the same bytes.

Usage: make-sounds.py FOLDER
"""

import math
import struct
import sys
from pathlib import Path

RATE = 44100
PEAK = round(32767 * 10 ** (-3 / 20))
ATTACK = 0.008
RELEASE = 0.15


def note_frequency(name):
    """Equal temperament from A4 = 440 Hz; names such as "C5", "G4", "A#5"."""
    steps = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3,
             "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    return 440.0 * 2 ** ((steps[name[:-1]] + 12 * (int(name[-1]) - 4)) / 12)


def rise(t, length):
    """A raised-cosine ramp from 0 to 1 over `length` seconds."""
    if t >= length:
        return 1.0
    return 0.5 - 0.5 * math.cos(math.pi * t / length)


def bell(frequency, start, decay):
    """A struck bell: a few partials, the higher ones dying faster."""
    partials = ((1.0, 1.0, 1.0), (2.0, 0.45, 1.6), (3.0, 0.18, 2.4), (4.2, 0.08, 3.2))

    def voice(t):
        t -= start
        if t < 0:
            return 0.0
        return rise(t, ATTACK) * sum(
            level * math.exp(-t * speed / decay) * math.sin(2 * math.pi * frequency * ratio * t)
            for ratio, level, speed in partials)
    return voice


def beep(frequency, start, length):
    """A short tone with a soft edge at both ends, a little brighter than a sine."""
    def voice(t):
        t -= start
        if t < 0 or t >= length:
            return 0.0
        edge = rise(t, 0.012) * rise(length - t, 0.025)
        phase = 2 * math.pi * frequency * t
        return edge * (math.sin(phase) + 0.2 * math.sin(2 * phase))
    return voice


def render(voices, seconds):
    frames = round(seconds * RATE)
    raw = [sum(v(i / RATE) for v in voices) for i in range(frames)]
    for i in range(frames):
        raw[i] *= rise((frames - 1 - i) / RATE, RELEASE)
    loudest = max(abs(x) for x in raw)
    return [round(x * PEAK / loudest) for x in raw]


def hourly_chime():
    motif = ("G5", "E5", "C5", "G4")
    voices = [bell(note_frequency(n), 0.45 * i, 0.9) for i, n in enumerate(motif)]
    voices.append(bell(note_frequency("C4"), 1.9, 1.0))
    return render(voices, 3.0)


def quarter_chime():
    voices = [bell(note_frequency("E5"), 0.0, 0.6), bell(note_frequency("C5"), 0.4, 0.7)]
    return render(voices, 1.5)


def alarm():
    voices = []
    for group in range(3):
        for k in range(4):
            voices.append(beep(note_frequency("A5"), group * 0.8 + k * 0.12, 0.08))
    return render(voices, 2.4)


def countdown_end():
    voices = [beep(note_frequency(n), 0.25 * i, 0.16) for i, n in enumerate(("C5", "E5", "G5"))]
    voices.append(beep(note_frequency("C6"), 0.75, 0.6))
    return render(voices, 1.6)


SOUNDS = {
    "正時の時報.wav": hourly_chime,
    "十五分の時報.wav": quarter_chime,
    "アラーム.wav": alarm,
    "カウントダウン終了.wav": countdown_end,
}


def write_wav(path, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    path.write_bytes(header + data)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(folder / name, make())


if __name__ == "__main__":
    main()
