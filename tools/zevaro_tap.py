#!/usr/bin/env python3
"""Taps the emulated touch screen: writes the kernel's input_event records
(press at x,y, release) into the touch FIFO that ZEVARO_TOUCH_DEVICE names.

    python3 tools/zevaro_tap.py FIFO [--hold MS] X Y [X Y ...]
    python3 tools/zevaro_tap.py FIFO drag X1 Y1 X2 Y2

X and Y are screen pixels; --hold keeps each touch down for MS milliseconds
(100 by default); drag presses at the first point, moves to the second in
ten steps and releases there. The e-reader's touch panel reports in its own
frame, which the program turns to the screen (axes swapped, X mirrored), so
the records carry raw x = Y and raw y = width - X; the width comes from
ZEVARO_SCREEN_SIZE ("600x800" when unset).

The records take the layout of the program that reads them: this machine's
own, or the 32-bit e-reader build's 16-byte record (32-bit seconds and
microseconds) when ZEVARO_INPUT_RECORD is "32" or the program named by
ZEVARO_PROGRAM is a 32-bit ELF file.
"""
import os
import struct
import sys
import time

EV_SYN, EV_KEY, EV_ABS = 0, 1, 3
SYN_REPORT, BTN_TOUCH, ABS_X, ABS_Y = 0, 0x14A, 0, 1


def record_layout():
    """struct input_event of the reading program: seconds, microseconds,
    type, code, value."""
    bits = os.environ.get("ZEVARO_INPUT_RECORD", "")
    program = os.environ.get("ZEVARO_PROGRAM", "")
    if not bits and program:
        try:
            with open(program, "rb") as f:
                header = f.read(5)
            if header[:4] == b"\x7fELF":
                bits = "32" if header[4] == 1 else "64"
        except OSError:
            pass
    return "<IIHHi" if bits == "32" else "@llHHi"


RECORD = record_layout()


def record(kind, code, value):
    now = time.time()
    return struct.pack(RECORD, int(now), int((now % 1) * 1e6), kind, code, value)


def move(x, y):
    return record(EV_ABS, ABS_X, x) + record(EV_ABS, ABS_Y, y) + record(EV_SYN, SYN_REPORT, 0)


def tap(fifo, x, y, hold=0.1):
    # The move goes in a report of its own, so the press lands where it moved.
    press = move(x, y) + record(EV_KEY, BTN_TOUCH, 1) + record(EV_SYN, SYN_REPORT, 0)
    release = record(EV_KEY, BTN_TOUCH, 0) + record(EV_SYN, SYN_REPORT, 0)
    fifo.write(press)
    fifo.flush()
    time.sleep(hold)
    fifo.write(release)
    fifo.flush()


def drag(fifo, x1, y1, x2, y2, steps=10):
    fifo.write(move(x1, y1) + record(EV_KEY, BTN_TOUCH, 1) + record(EV_SYN, SYN_REPORT, 0))
    fifo.flush()
    for i in range(1, steps + 1):
        time.sleep(0.02)
        fifo.write(move(x1 + (x2 - x1) * i // steps, y1 + (y2 - y1) * i // steps))
        fifo.flush()
    fifo.write(record(EV_KEY, BTN_TOUCH, 0) + record(EV_SYN, SYN_REPORT, 0))
    fifo.flush()


def main():
    args = sys.argv[2:]
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    width = int(os.environ.get("ZEVARO_SCREEN_SIZE", "600x800").split("x")[0])
    # The panel's frame: raw x = Y, raw y = width - X.
    def raw(x, y):
        return y, width - x

    with open(sys.argv[1], "wb", buffering=0) as fifo:
        if args[:1] == ["drag"]:
            if len(args) != 5:
                sys.exit(__doc__)
            x1, y1, x2, y2 = (int(v) for v in args[1:])
            drag(fifo, *raw(x1, y1), *raw(x2, y2))
            return
        hold = 0.1
        if args[:1] == ["--hold"]:
            hold = int(args[1]) / 1000.0
            args = args[2:]
        if not args or len(args) % 2:
            sys.exit(__doc__)
        points = [int(v) for v in args]
        for i in range(0, len(points), 2):
            tap(fifo, *raw(points[i], points[i + 1]), hold)
            time.sleep(0.3)


if __name__ == "__main__":
    main()
