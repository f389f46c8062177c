#!/usr/bin/env python3
"""Counts the gaps in a recording of the program's sound: runs of 5 ms or
more in which every frame repeats the one before (an output that ran dry
plays silence, or holds its last value).

  sound-gaps.py FILE [rate]

FILE is raw stereo 16-bit PCM, as parec records it. Prints
"<gaps> <ms in all> <longest ms> <seconds recorded>".
"""
import math
import sys
from array import array


def gaps(frames, rate, shortest_ms=5.0):
    shortest = math.ceil(rate * shortest_ms / 1000)
    found, total, longest = 0, 0, 0
    start = 0  # where the current run of equal frames began
    for i in range(1, len(frames) + 1):
        if i < len(frames) and frames[i] == frames[start]:
            continue
        length = i - start
        if length >= shortest:
            found += 1
            total += length
            longest = max(longest, length)
        start = i
    to_ms = 1000.0 / rate
    return found, total * to_ms, longest * to_ms, len(frames) / rate


def main():
    rate = int(sys.argv[2]) if len(sys.argv) > 2 else 44100
    frames = array("I")  # one stereo frame of two 16-bit samples per word
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    frames.frombytes(data[: len(data) // 4 * 4])
    found, total, longest, seconds = gaps(frames, rate)
    print(f"{found} {total:.0f} {longest:.0f} {seconds:.1f}")


if __name__ == "__main__":
    main()
