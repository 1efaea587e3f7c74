#!/usr/bin/env python3
"""Rebuilds the demo region of data/demo from the shared data (../shared/data).

The region is western Germany from Aachen to the Main:
- _Waypoints/DEMO.cup: the turn points of a competition list around Aachen
  (CUP, copied line by line), Aachen Merzbrueck, the home, among them;
- _Airspaces/DEMO.txt: the German OpenAir records whose area meets the
  waypoints' box;
- _Maps/DEMO/: Natural Earth country borders (as lines) and cities around
  the box, with their topology.tpl;
- _Configuration/DEFAULT_PROFILE.prf: the settings that load them and make
  the home airfield the simulator's start;
- SOURCES.txt: each file's origin and licence.

Needs ogr2ogr (Debian gdal-bin) for the shapefiles. Run from the repository:
    python3 tools/make_demo_region.py [--shared ../shared/data] [--out data/demo]
"""

import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile

# South, west, north, east in degrees: the airspace kept meets the box of
# the waypoints widened by MARGIN; the shapefiles reach a little further, so
# the border lines leave the screen rather than end on it.
MARGIN = 0.2
MAP_MARGIN = 1.5
HOME_CODE = "004ACMER"
NUMRESWP = 19  # the program's reserved waypoint slots come first

WAYPOINTS = "cup/seeyoucuprs__EC25.cup"
OPENAIR = "openair/aerofiles__2026_03_Airspace_Germany_OA1.txt"
COUNTRIES = "shapefiles/naturalearth_lowres"
CITIES = "shapefiles/naturalearth_cities"


# ---- waypoints

def cup_degrees(text, degrees):
    """Degrees of a CUP "5049.308N" / "00611.056E"; None when unreadable."""
    m = re.match(r"^(\d{%d})(\d\d\.\d+)([NSEW])$" % degrees, text)
    if not m:
        return None
    v = int(m.group(1)) + float(m.group(2)) / 60
    return -v if m.group(3) in "SW" else v


def read_cup(path):
    """The header and the waypoint lines of a CUP file, as they stand (the
    task section after them left out), with each line's position."""
    header, points = None, []
    with open(path, encoding="utf-8-sig") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if line.startswith("-----"):
                break
            if header is None:
                header = line
                continue
            fields = next(csv.reader([line]))
            if len(fields) < 7:
                continue
            lat, lon = cup_degrees(fields[3], 2), cup_degrees(fields[4], 3)
            if lat is None or lon is None:
                continue
            points.append({"line": line, "code": fields[1], "lat": lat, "lon": lon})
    return header, points


def write_cup(header, points, path):
    with open(path, "w", encoding="utf-8", newline="\r\n") as f:
        f.write(header + "\n")
        for p in points:
            f.write(p["line"] + "\n")


# ---- airspace

def openair_coord(text):
    """Degrees of "50:49:23 N" or "50:49.38 N"; None when unreadable."""
    m = re.match(r"\s*(\d+):(\d+(?:\.\d+)?)(?::(\d+(?:\.\d+)?))?\s*([NSEW])", text)
    if not m:
        return None
    v = int(m.group(1)) + float(m.group(2)) / 60 + (float(m.group(3)) / 3600 if m.group(3) else 0)
    return -v if m.group(4) in "SW" else v


def openair_point(text):
    m = re.match(r"\s*([0-9:.]+\s*[NS])\s*([0-9:.]+\s*[EW])", text)
    if not m:
        return None
    lat, lon = openair_coord(m.group(1)), openair_coord(m.group(2))
    return None if lat is None or lon is None else (lat, lon)


def record_bounds(lines):
    """South, west, north, east of a record's points and circles."""
    lats, lons = [], []
    centre = None
    for line in lines:
        key = line[:2].upper()
        if key == "DP":
            p = openair_point(line[2:])
            if p:
                lats.append(p[0])
                lons.append(p[1])
        elif line[:1].upper() == "V" and "X=" in line.upper():
            centre = openair_point(line[line.upper().index("X=") + 2:])
        elif key == "DC" and centre:
            try:
                r = float(line[2:].split("*")[0]) * 1852 / 111000  # nautical miles to degrees
            except ValueError:
                continue
            lats += [centre[0] - r, centre[0] + r]
            lons += [centre[1] - 2 * r, centre[1] + 2 * r]
        elif key in ("DA", "DB") and centre:
            for part in line[2:].split(","):
                p = openair_point(part)
                if p:
                    lats.append(p[0])
                    lons.append(p[1])
            lats.append(centre[0])
            lons.append(centre[1])
    if not lats:
        return None
    return min(lats), min(lons), max(lats), max(lons)


def cut_openair(path, out_path, box):
    with open(path, encoding="utf-8-sig") as f:
        lines = [line.rstrip("\r\n") for line in f]
    header, records, current = [], [], None
    for line in lines:
        if line[:3].upper() == "AC ":
            current = [line]
            records.append(current)
        elif current is None:
            header.append(line)
        elif line.strip() and not line.startswith("*"):
            current.append(line)
    kept = 0
    with open(out_path, "w", encoding="utf-8", newline="\r\n") as f:
        for line in header:
            f.write(line + "\n")
        f.write("* Cut to the box %.2f N %.2f E - %.2f N %.2f E by tools/make_demo_region.py\n\n" % box)
        for record in records:
            b = record_bounds(record)
            if b is None or b[2] < box[0] or b[0] > box[2] or b[3] < box[1] or b[1] > box[3]:
                continue
            kept += 1
            for line in record:
                f.write(line + "\n")
            f.write("\n")
    return kept


# ---- topology

def ogr(*args):
    subprocess.run(["ogr2ogr", "-q", *args], check=True)


def make_map(shared, folder, box):
    os.makedirs(folder, exist_ok=True)
    s, w, n, e = box
    with tempfile.TemporaryDirectory() as tmp:
        lines = os.path.join(tmp, "lines.shp")
        # The country outlines as lines (no fill over the map), then cut to the box.
        ogr("-nlt", "MULTILINESTRING", "-select", "name", "-spat", str(w), str(s), str(e), str(n),
            lines, os.path.join(shared, COUNTRIES + ".shp"))
        ogr("-clipsrc", str(w), str(s), str(e), str(n), "-lco", "ENCODING=UTF-8", "-nln", "borders",
            os.path.join(folder, "borders.shp"), lines)
    ogr("-select", "name", "-spat", str(w), str(s), str(e), str(n), "-lco", "ENCODING=UTF-8", "-nln", "cities",
        os.path.join(folder, "cities.shp"), os.path.join(shared, CITIES + ".shp"))
    for name in ("borders", "cities"):
        prj = os.path.join(folder, name + ".prj")
        if os.path.exists(prj):
            os.remove(prj)
        # The table's header carries the day it was written: a fixed one keeps
        # a rebuild byte for byte the same.
        with open(os.path.join(folder, name + ".dbf"), "r+b") as dbf:
            dbf.seek(1)
            dbf.write(bytes([126, 1, 1]))  # 2026-01-01
    with open(os.path.join(folder, "topology.tpl"), "w", encoding="utf-8", newline="\r\n") as f:
        f.write("* name,range,icon,label field,red,green,blue\n")
        # Borders in scale up to 25 km, labelled cities (big-city icon) up to 15 km.
        f.write("borders,5030,0,0,96,96,96\n")
        f.write("cities,5070,0,1,0,0,0\n")


# ---- profile

def write_profile(path, home_index):
    with open(path, "w", encoding="utf-8", newline="\r\n") as f:
        f.write('WPFile="DEMO.cup"\n')
        f.write('AirspaceFile="DEMO.txt"\n')
        f.write('MapFile="DEMO"\n')
        f.write("HomeWaypoint1b=%d\n" % home_index)


SOURCES = """Demo region: western Germany from Aachen to the Main
Built by tools/make_demo_region.py from the project's shared real-world data.
The program copies these files into a user data folder only where that folder
lacks them (scripts/run.sh).

_Waypoints/DEMO.cup
  {wp_count} turn points of the waypoint file EC25.cup, copied line by line
  (its task section left out); home 004 Aachen Merzbrueck.
  Origin: the test fixtures of the seeyou-cup-rs project (tests/fixtures),
  MIT / Apache-2.0 licence.

_Airspaces/DEMO.txt
  {asp_count} OpenAir records of the German airspace file of March 2026 whose
  area meets {box}, copied line by line (comment lines inside records
  left out) after the file's own header.
  Origin: Open-Airspace-file Germany by Peter Kemme, as shipped in the
  aerofiles project's tests (tests/openair/data, MIT licence).
  Not for navigation.

_Maps/DEMO/borders.*, _Maps/DEMO/cities.*, topology.tpl
  Country outlines (as lines) and cities of Natural Earth 1:110m (version 2.0.0),
  cut to {map_box}.
  Origin: Natural Earth (naturalearthdata.com), as shipped in Debian's
  python3-geopandas; public domain.

_Configuration/DEFAULT_PROFILE.prf
  Made here: loads the files above and makes Aachen Merzbrueck the home
  waypoint, where the simulator starts.
"""


def box_text(b):
    return "%.2f-%.2f N, %.2f-%.2f E" % (b[0], b[2], b[1], b[3])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shared", default=os.path.join(root, "..", "shared", "data"))
    parser.add_argument("--out", default=os.path.join(root, "data", "demo"))
    args = parser.parse_args()
    if shutil.which("ogr2ogr") is None:
        sys.exit("ogr2ogr not found (Debian package gdal-bin)")

    out = args.out
    for sub in ("_Waypoints", "_Airspaces", "_Maps", "_Configuration"):
        path = os.path.join(out, sub)
        if os.path.isdir(path):
            shutil.rmtree(path)
        os.makedirs(path)

    header, points = read_cup(os.path.join(args.shared, WAYPOINTS))
    home = [i for i, p in enumerate(points) if p["code"] == HOME_CODE]
    if not home:
        sys.exit("home %s not in the waypoints" % HOME_CODE)
    lats = [p["lat"] for p in points]
    lons = [p["lon"] for p in points]
    box = (min(lats) - MARGIN, min(lons) - MARGIN, max(lats) + MARGIN, max(lons) + MARGIN)
    map_box = (box[0] - MAP_MARGIN, box[1] - MAP_MARGIN, box[2] + MAP_MARGIN, box[3] + MAP_MARGIN)
    write_cup(header, points, os.path.join(out, "_Waypoints", "DEMO.cup"))
    kept = cut_openair(os.path.join(args.shared, OPENAIR), os.path.join(out, "_Airspaces", "DEMO.txt"), box)
    make_map(args.shared, os.path.join(out, "_Maps", "DEMO"), map_box)
    write_profile(os.path.join(out, "_Configuration", "DEFAULT_PROFILE.prf"), NUMRESWP + home[0])
    with open(os.path.join(out, "DEMO_SOURCES.txt"), "w", encoding="utf-8") as f:
        f.write(SOURCES.format(wp_count=len(points), asp_count=kept, box=box_text(box),
                               map_box=box_text(map_box)))
    print("%d waypoints (home %s at slot %d), %d airspaces" % (len(points), HOME_CODE, NUMRESWP + home[0], kept))


if __name__ == "__main__":
    main()
