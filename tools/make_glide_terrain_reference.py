#!/usr/bin/env python3
"""Writes the table the glide-through-terrain test checks the obstacles of
rays over the SRTM tile against: for each ray (start, bearing, altitude) the
obstacle point the walk found when the table was made, and the heights GDAL's
gdallocationinfo (Debian gdal-bin) gives there: the nearest sample and the
four samples around the point. Run by hand; the table is committed, the tests
never need GDAL.

Usage: make_glide_terrain_reference.py TILE.hgt OUT.txt"""
import math
import os
import re
import subprocess
import sys

# start_lat start_lon bearing altitude  obstacle_lat obstacle_lon
RAYS = """
0.200 10.200 100 900   0.188754809 10.263347205
0.200 10.500 45 1300   0.244365823 10.544069475
0.200 10.500 300 1300  0.235729445 10.438528088
0.200 10.800 100 1300  0.186980926 10.873339518
0.500 10.200 0 1300    0.555804499 10.200000000
0.500 10.200 100 1300  0.490899900 10.251263047
0.500 10.500 0 900     0.509307461 10.500000000
0.500 10.500 170 900   0.485660863 10.502511518
0.500 10.500 230 900   0.485769280 10.483153593
0.500 10.800 230 1300  0.458796518 10.751223354
0.800 10.200 45 1300   0.845373422 10.245075545
0.800 10.200 170 900   0.759262190 10.207135656
"""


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
    m = re.match(r"([NS])(\d{2})([EW])(\d{3})", os.path.basename(src).upper())
    lat0 = int(m.group(2)) * (1 if m.group(1) == "N" else -1)
    lon0 = int(m.group(4)) * (1 if m.group(3) == "E" else -1)
    n = int(math.isqrt(os.path.getsize(src) // 2))
    step = 1.0 / (n - 1)
    rays = [line.split() for line in RAYS.strip().splitlines()]
    points = [(float(r[4]), float(r[5])) for r in rays]
    nearest = gdal_values(src, [(lon, lat) for lat, lon in points], True)
    corners = []
    for lat, lon in points:
        ix = math.floor((lon - lon0) / step + 1e-9)
        iy = math.floor((lat0 + 1 - lat) / step + 1e-9)
        corners += [(ix, iy), (ix + 1, iy), (ix, iy + 1), (ix + 1, iy + 1)]
    cv = gdal_values(src, [(x + 0.5, y + 0.5) for x, y in corners], False)
    with open(dst, "w") as out:
        out.write("# start_lat start_lon bearing altitude obstacle_lat obstacle_lon nearest h_nw h_ne h_sw h_se"
                  " (gdallocationinfo, %s)\n" % os.path.basename(src))
        for k, r in enumerate(rays):
            c = cv[4 * k:4 * k + 4]
            out.write("%s %s %s %s %s %s %d %d %d %d %d\n" % (*r, nearest[k], c[0], c[1], c[2], c[3]))


if __name__ == "__main__":
    main()
