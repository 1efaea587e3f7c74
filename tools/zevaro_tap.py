#!/usr/bin/env python3
"""Taps the emulated touch screen: writes the kernel's input_event records
(press at x,y, release) into the touch FIFO that ZEVARO_TOUCH_DEVICE names.

    python3 tools/zevaro_tap.py FIFO X Y [X Y ...]

X and Y are screen pixels. The e-reader's touch panel reports in its own
frame, which the program turns to the screen (axes swapped, X mirrored), so
the records carry raw x = Y and raw y = width - X; the width comes from
ZEVARO_SCREEN_SIZE ("600x800" when unset).
"""
import os
import struct
import sys
import time

EV_SYN, EV_KEY, EV_ABS = 0, 1, 3
SYN_REPORT, BTN_TOUCH, ABS_X, ABS_Y = 0, 0x14A, 0, 1
# struct input_event on this machine: struct timeval, type, code, value.
RECORD = "@llHHi"


def record(kind, code, value):
    now = time.time()
    return struct.pack(RECORD, int(now), int((now % 1) * 1e6), kind, code, value)


def tap(fifo, x, y):
    # The move goes in a report of its own, so the press lands where it moved.
    move = record(EV_ABS, ABS_X, x) + record(EV_ABS, ABS_Y, y) + record(EV_SYN, SYN_REPORT, 0)
    press = move + record(EV_KEY, BTN_TOUCH, 1) + record(EV_SYN, SYN_REPORT, 0)
    release = record(EV_KEY, BTN_TOUCH, 0) + record(EV_SYN, SYN_REPORT, 0)
    fifo.write(press)
    fifo.flush()
    time.sleep(0.1)
    fifo.write(release)
    fifo.flush()


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2:
        sys.exit(__doc__)
    points = [int(v) for v in sys.argv[2:]]
    width = int(os.environ.get("ZEVARO_SCREEN_SIZE", "600x800").split("x")[0])
    with open(sys.argv[1], "wb", buffering=0) as fifo:
        for i in range(0, len(points), 2):
            x, y = points[i], points[i + 1]
            tap(fifo, y, width - x)
            time.sleep(0.3)


if __name__ == "__main__":
    main()
