#!/usr/bin/env python3
"""Writes the reference table of terrain heights used by the terrain tests,
from an SRTM .hgt tile and GDAL's gdallocationinfo (Debian gdal-bin). Run by
hand once; the table is committed, the tests never need GDAL.

Each line: latitude longitude nearest h_nw h_ne h_sw h_se
  nearest  the value gdallocationinfo gives at the point (the nearest sample)
  h_*      the four samples around the point, by pixel position

Usage: make_reference.py TILE.hgt OUT.txt [count]"""
import math
import os
import random
import re
import subprocess
import sys


def gdal_values(path, coords, wgs84):
    args = ["gdallocationinfo", "-valonly"] + (["-wgs84"] if wgs84 else []) + [path]
    text = "\n".join(f"{x!r} {y!r}" for x, y in coords) + "\n"
    out = subprocess.run(args, input=text, capture_output=True, text=True, check=True).stdout
    vals = [int(v) for v in out.split()]
    if len(vals) != len(coords):
        sys.exit("gdallocationinfo gave %d values for %d points" % (len(vals), len(coords)))
    return vals


def main():
    src, dst = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    m = re.match(r"([NS])(\d{2})([EW])(\d{3})", os.path.basename(src).upper())
    lat0 = int(m.group(2)) * (1 if m.group(1) == "N" else -1)
    lon0 = int(m.group(4)) * (1 if m.group(3) == "E" else -1)
    n = int(math.isqrt(os.path.getsize(src) // 2))
    step = 1.0 / (n - 1)
    rnd = random.Random(20261221)
    points = []
    # A few points exactly on samples, the rest anywhere inside the tile.
    for _ in range(count // 6):
        points.append((lat0 + 1 - rnd.randrange(1, n - 2) * step, lon0 + rnd.randrange(1, n - 2) * step))
    while len(points) < count:
        points.append((lat0 + 1 - rnd.uniform(2 * step, 1 - 2 * step), lon0 + rnd.uniform(2 * step, 1 - 2 * step)))
    nearest = gdal_values(src, [(lon, lat) for lat, lon in points], True)
    corners = []
    for lat, lon in points:
        ix = math.floor((lon - lon0) / step + 1e-9)
        iy = math.floor((lat0 + 1 - lat) / step + 1e-9)
        corners += [(ix, iy), (ix + 1, iy), (ix, iy + 1), (ix + 1, iy + 1)]
    cv = gdal_values(src, [(x + 0.5, y + 0.5) for x, y in corners], False)
    with open(dst, "w") as out:
        out.write("# lat lon nearest h_nw h_ne h_sw h_se (gdallocationinfo, %s)\n" % os.path.basename(src))
        for k, (lat, lon) in enumerate(points):
            c = cv[4 * k:4 * k + 4]
            out.write("%.9f %.9f %d %d %d %d %d\n" % (lat, lon, nearest[k], c[0], c[1], c[2], c[3]))


if __name__ == "__main__":
    main()
