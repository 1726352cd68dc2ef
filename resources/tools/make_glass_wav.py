#!/usr/bin/env python3
"""Writes sounds/glass.Wav: a short glass-like chime, the alert of refused input.

Two bell partials with an exponential decay, 0.4 s, 22050 Hz, 16-bit mono.
Run from the resources folder; the result is committed, so builds need no Python.
"""
import math
import struct
import wave

RATE = 22050
LENGTH = 0.4
PARTIALS = [(1760.0, 0.55, 9.0), (2637.0, 0.30, 12.0), (3520.0, 0.15, 16.0)]


def sample(t):
    attack = min(1.0, t / 0.004)  # no click at the start
    value = sum(a * math.exp(-d * t) * math.sin(2 * math.pi * f * t) for f, a, d in PARTIALS)
    return attack * value * 0.8


def main():
    frames = bytearray()
    for n in range(int(RATE * LENGTH)):
        v = max(-1.0, min(1.0, sample(n / RATE)))
        frames += struct.pack("<h", int(v * 32767))
    with wave.open("sounds/glass.Wav", "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(bytes(frames))


if __name__ == "__main__":
    main()
