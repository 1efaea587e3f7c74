#!/usr/bin/env python3
"""Rebuilds the demo region of data/demo from the shared data (../shared/data).

The region is the Aachen / Lower Rhine area of western Germany:
- _Waypoints/DEMO.cup: the WELT2000 points inside the box, as a CUP file, the
  home airfield (Aachen-Merzbrueck) among them;
- _Airspaces/DEMO.txt: the German OpenAir records whose area meets the box;
- _Maps/DEMO/: Natural Earth country borders (as lines) and cities around
  the box, with their topology.tpl;
- _Configuration/DEFAULT_PROFILE.prf: the settings that load them and make
  the home airfield the simulator's start;
- SOURCES.txt: each file's origin and licence.

Needs ogr2ogr (Debian gdal-bin) for the shapefiles. Run from the repository:
    python3 tools/make_demo_region.py [--shared ../shared/data] [--out data/demo]
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# South, west, north, east in degrees.
BOX = (50.30, 5.70, 51.45, 7.45)
# The shapefiles reach a little further, so the border lines leave the
# screen rather than end on it.
MAP_BOX = (49.0, 3.5, 52.8, 9.5)
HOME_CODE = "EDKA"
NUMRESWP = 19  # the program's reserved waypoint slots come first

WELT = "waypoints/aerofiles__WELT2000.TXT"
OPENAIR = "openair/aerofiles__2026_03_Airspace_Germany_OA1.txt"
COUNTRIES = "shapefiles/naturalearth_lowres"
CITIES = "shapefiles/naturalearth_cities"


def in_box(lat, lon, box=BOX):
    return box[0] <= lat <= box[2] and box[1] <= lon <= box[3]


# ---- waypoints

def welt_dms(text, degrees):
    d, m, s = int(text[:degrees]), int(text[degrees:degrees + 2]), int(text[degrees + 2:degrees + 4])
    return d, m, s


def cup_lat(lat_text, hemi):
    d, m, s = welt_dms(lat_text, 2)
    return "%02d%06.3f%s" % (d, m + s / 60.0, hemi)


def cup_lon(lon_text, hemi):
    d, m, s = welt_dms(lon_text, 3)
    return "%03d%06.3f%s" % (d, m + s / 60.0, hemi)


def decimal(text, degrees, hemi):
    d, m, s = welt_dms(text, degrees)
    v = d + m / 60.0 + s / 3600.0
    return -v if hemi in "SW" else v


# The fixed columns of a WELT2000 line: short id 0-5, name 7-22 (to 40 for
# points without field data), '#' airfield or '*' landable field at 23, its
# code 24-27 ("GLD!" glider site, "ULM!" microlight), surface 28, runway
# length / 10 m 29-31, runway directions 32-35, frequency 36-40, altitude
# 41-44, latitude 45-51, longitude 52-59, country 60-61.
POSITION = re.compile(r"^([ 0-9-]{4})([NS])(\d{6})([EW])(\d{7})([A-Z]{2})")


def read_welt(path):
    points = []
    with open(path, encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if not line or line[0] == "$" or len(line) < 62:
                continue
            m = POSITION.match(line[41:])
            if not m:
                continue
            lat = decimal(m.group(3), 2, m.group(2))
            lon = decimal(m.group(5), 3, m.group(4))
            if not in_box(lat, lon):
                continue
            marker = line[23]
            field = marker in "#*"
            name = (line[7:23] if field else line[7:41]).strip()
            if not name:
                continue
            p = {
                "name": name.title(),
                "code": "",
                "country": m.group(6),
                "lat": cup_lat(m.group(3), m.group(2)),
                "lon": cup_lon(m.group(5), m.group(4)),
                "elev": "%dm" % int(m.group(1).replace("-", "0") or 0),
                "style": 1,
                "rwdir": "",
                "rwlen": "",
                "freq": "",
            }
            if field:
                code = line[24:28]
                surface = line[28]
                if code not in ("GLD!", "ULM!") and code.strip() and code.isalnum():
                    p["code"] = code
                if marker == "*":
                    p["style"] = 3
                elif code == "GLD!":
                    p["style"] = 4
                else:
                    p["style"] = 5 if surface in "AC" else 2
                length = line[29:32].strip()
                if length.isdigit() and int(length) > 0:
                    p["rwlen"] = "%dm" % (int(length) * 10)
                rw = line[32:34]
                if rw.isdigit() and 1 <= int(rw) <= 36:
                    p["rwdir"] = str(int(rw) * 10)
                freq = line[36:41]
                if freq.isdigit() and freq.startswith("1"):
                    p["freq"] = "%s.%s" % (freq[:3], freq[3:])
            points.append(p)
    # One point per name: WELT2000 repeats some under other ids.
    seen = set()
    unique = []
    for p in points:
        if p["name"] in seen:
            continue
        seen.add(p["name"])
        unique.append(p)
    return unique


def write_cup(points, path):
    with open(path, "w", encoding="utf-8", newline="\r\n") as f:
        f.write("name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\n")
        for p in points:
            f.write('"%s",%s,%s,%s,%s,%s,%d,%s,%s,%s,\n' % (
                p["name"].replace('"', ""), p["code"], p["country"], p["lat"], p["lon"], p["elev"],
                p["style"], p["rwdir"], p["rwlen"], p["freq"]))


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


def cut_openair(path, out_path):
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
        f.write("* Cut to the box %.2f N %.2f E - %.2f N %.2f E by tools/make_demo_region.py\n\n" % BOX)
        for record in records:
            b = record_bounds(record)
            if b is None or b[2] < BOX[0] or b[0] > BOX[2] or b[3] < BOX[1] or b[1] > BOX[3]:
                continue
            kept += 1
            for line in record:
                f.write(line + "\n")
            f.write("\n")
    return kept


# ---- topology

def ogr(*args):
    subprocess.run(["ogr2ogr", "-q", *args], check=True)


def make_map(shared, folder):
    os.makedirs(folder, exist_ok=True)
    s, w, n, e = MAP_BOX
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


SOURCES = """Demo region: Aachen / Lower Rhine, western Germany
Built by tools/make_demo_region.py from the project's shared real-world data.
The program copies these files into a user data folder only where that folder
lacks them (scripts/run.sh).

_Waypoints/DEMO.cup
  {welt_count} points of the WELT2000 database inside {box}, in CUP form,
  home Aachen-Merzbrueck (EDKA).
  Origin: WELT2000 database (created by Michael-Lorenz Meier, updated by Willy
  Dobe, 24 Feb 2014), as shipped in the aerofiles project's tests
  (tests/welt2000/data, MIT licence). The database itself is made available
  under the Open Database License 1.0 and its contents under the Database
  Contents License 1.0 (opendatacommons.org); this extract is a derived
  database under the same licence.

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
  Made here: loads the files above and makes Aachen-Merzbrueck the home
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

    points = read_welt(os.path.join(args.shared, WELT))
    # Airfields first, so the home's slot is plain to see in the profile.
    points.sort(key=lambda p: (p["style"] not in (2, 4, 5), p["name"]))
    home = [i for i, p in enumerate(points) if p["code"] == HOME_CODE]
    if not home:
        sys.exit("home airfield %s not in the box" % HOME_CODE)
    write_cup(points, os.path.join(out, "_Waypoints", "DEMO.cup"))
    kept = cut_openair(os.path.join(args.shared, OPENAIR), os.path.join(out, "_Airspaces", "DEMO.txt"))
    make_map(args.shared, os.path.join(out, "_Maps", "DEMO"))
    write_profile(os.path.join(out, "_Configuration", "DEFAULT_PROFILE.prf"), NUMRESWP + home[0])
    with open(os.path.join(out, "DEMO_SOURCES.txt"), "w", encoding="utf-8") as f:
        f.write(SOURCES.format(welt_count=len(points), asp_count=kept, box=box_text(BOX),
                               map_box=box_text(MAP_BOX)))
    print("%d waypoints (home %s at slot %d), %d airspaces" % (len(points), HOME_CODE, NUMRESWP + home[0], kept))


if __name__ == "__main__":
    main()
