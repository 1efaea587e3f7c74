#!/usr/bin/env python3
"""Writes colibri-declaration.hex: the 350-byte declaration record and the
10-byte class record the LX Colibri/Nano takes for the declaration of the
test (LXNanoTest.cpp), laid out field by field from the logger's record
description, independent of the driver's code."""
import struct

def crc8(data, crc=0xFF):
    for b in data:
        for _ in range(8):
            top = ((crc ^ b) & 0x80) != 0
            crc = (crc << 1) & 0xFF
            if top:
                crc ^= 0x69
            b = (b << 1) & 0xFF
    return crc

def text(s, size):
    b = s.encode("ascii")[: size - 1]
    return b + bytes(size - len(b))

# Task points: takeoff (home), three waypoints, landing (home), then unused.
# Degrees x 60000 (thousandths of a minute), rounded.
points = [
    (3, 46.0, 8.5, "HomeFiel"),
    (1, 45.5, 7.25, "Start"),
    (1, -33.25, -70.5, "Santiago"),
    (1, 47.9999999, 8.0, "Ziel"),
    (2, 46.0, 8.5, "HomeFiel"),
]
kinds = [p[0] for p in points] + [0] * (12 - len(points))
lons = [round(p[2] * 60000) for p in points] + [0] * (12 - len(points))
lats = [round(p[1] * 60000) for p in points] + [0] * (12 - len(points))
names = [p[3] for p in points] + [""] * (12 - len(points))

rec = b""
rec += bytes([0])                      # flag
rec += struct.pack(">H", 0)            # oo_id
rec += text("J??rg Doe", 19)           # pilot: the two bytes of "ö" as "?"
rec += text("LS8-18", 12)              # glider
rec += text("D-1234", 8)               # registration
rec += text("J1", 4)                   # competition id
rec += bytes([7])                      # competition class
rec += bytes(10)                       # observer
rec += bytes([0, 0])                   # gps datum, fix accuracy
rec += bytes(60)                       # gps
rec += bytes([0])                      # task flag
rec += struct.pack(">i", 0)            # input time
rec += bytes([15, 6, 24, 15, 6, 24])   # declared and flight date: 2024-06-15
rec += struct.pack(">h", 1)            # task id
rec += bytes([3 - 2])                  # turn points
rec += bytes(kinds)
rec += b"".join(struct.pack(">i", v) for v in lons)
rec += b"".join(struct.pack(">i", v) for v in lats)
rec += b"".join(text(n, 9) for n in names)
assert len(rec) == 349
rec += bytes([crc8(rec)])

cls = text("Standard", 9)
cls += bytes([crc8(cls)])

with open("colibri-declaration.hex", "w") as out:
    for block in (rec, cls):
        for i in range(0, len(block), 16):
            out.write(" ".join("%02x" % b for b in block[i : i + 16]) + "\n")
        out.write("\n")
