#!/usr/bin/env python3
"""Converts an SRTM .hgt tile (big-endian int16, pixel-is-point) to the
program's terrain file: a 48-byte little-endian header (left, right, top,
bottom, step as doubles; rows, columns as uint32) and the heights row by row
from the north, little-endian int16.

The terrain file places the height of column i at left + (i + 1/2) * step, so
the edges are moved out by half a step: the tile's samples keep their exact
positions. The tile's voids (-32768) become 32767, the terrain file's "no
height known"."""
import array
import math
import os
import re
import struct
import sys


def tile_origin(path):
    m = re.match(r"([NS])(\d{2})([EW])(\d{3})", os.path.basename(path).upper())
    if not m:
        sys.exit("tile name must look like N00E010.hgt")
    lat = int(m.group(2)) * (1 if m.group(1) == "N" else -1)
    lon = int(m.group(4)) * (1 if m.group(3) == "E" else -1)
    return lat, lon


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: hgt2dem.py TILE.hgt OUT.DEM")
    src, dst = sys.argv[1], sys.argv[2]
    data = open(src, "rb").read()
    n = int(math.isqrt(len(data) // 2))
    if n * n * 2 != len(data):
        sys.exit("not a square tile")
    lat0, lon0 = tile_origin(src)
    step = 1.0 / (n - 1)
    heights = array.array("h")
    heights.frombytes(data)
    if sys.byteorder == "little":
        heights.byteswap()  # hgt is big-endian
    for k, h in enumerate(heights):
        if h == -32768:
            heights[k] = 32767
    left = lon0 - step / 2
    right = lon0 + 1 + step / 2
    top = lat0 + 1 + step / 2
    bottom = lat0 - step / 2
    with open(dst, "wb") as out:
        out.write(struct.pack("<dddddII", left, right, top, bottom, step, n, n))
        if sys.byteorder != "little":
            heights.byteswap()
        out.write(heights.tobytes())


if __name__ == "__main__":
    main()
