#!/usr/bin/env python3
"""Writes the triangles the contest optimiser tests fly (tests/data/calc/contest_triangles.txt):
three vertices whose WGS84 geodesic legs have the lengths asked, found with GeographicLib's
GeodSolve (Debian package geographiclib-tools), and the legs GeodSolve measures between them.
Usage: tools/make_contest_reference.py [output file]"""
import math
import os
import shutil
import subprocess
import sys

# name, first vertex, azimuth of the first leg, legs V1-V2, V2-V3, V3-V1 (m)
TRIANGLES = [
    ("classic", 46.0, 8.0, 60.0, 100000, 100000, 110000),
    ("ratio_28_43_29", 47.0, 9.0, 10.0, 57000, 86000, 58000),
    ("big_flat", 45.0, 7.0, 80.0, 153000, 153000, 294000),
    ("big_even", 45.0, 7.0, 80.0, 200000, 200000, 200000),
]


def geod(args, line):
    out = subprocess.run(["GeodSolve", "-p", "9"] + args, input=line + "\n", capture_output=True, text=True,
                         check=True).stdout.split()
    return [float(x) for x in out]


def direct(lat, lon, azi, s):
    lat2, lon2, _ = geod([], f"{lat} {lon} {azi} {s}")
    return lat2, lon2


def inverse(lat1, lon1, lat2, lon2):
    return geod(["-i"], f"{lat1} {lon1} {lat2} {lon2}")[2]


def main():
    if shutil.which("GeodSolve") is None:
        sys.exit("GeodSolve not found (apt-get install geographiclib-tools)")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "tests", "data",
                                                                  "calc", "contest_triangles.txt")
    lines = ["# name lat1 lon1 lat2 lon2 lat3 lon3 leg12 leg23 leg31 (m); WGS84 geodesics, GeodSolve -p 9"]
    for name, lat1, lon1, azi, a, b, c in TRIANGLES:
        lat2, lon2 = direct(lat1, lon1, azi, a)
        # The third vertex turns right of the first leg; the plane's angle at V1, then bisection.
        guess = azi + math.degrees(math.acos((a * a + c * c - b * b) / (2.0 * a * c)))
        lo, hi = guess - 10, guess + 10
        for _ in range(60):
            mid = (lo + hi) / 2
            lat3, lon3 = direct(lat1, lon1, mid, c)
            if inverse(lat2, lon2, lat3, lon3) < b:
                lo = mid
            else:
                hi = mid
        lat3, lon3 = direct(lat1, lon1, (lo + hi) / 2, c)
        legs = (inverse(lat1, lon1, lat2, lon2), inverse(lat2, lon2, lat3, lon3), inverse(lat3, lon3, lat1, lon1))
        lines.append(f"{name} {lat1:.9f} {lon1:.9f} {lat2:.9f} {lon2:.9f} {lat3:.9f} {lon3:.9f} "
                     f"{legs[0]:.3f} {legs[1]:.3f} {legs[2]:.3f}")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
