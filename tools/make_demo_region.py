#!/usr/bin/env python3
"""Rebuilds the demo region of data/demo from the shared data (../shared/data).

The region is western Germany from Aachen to the Main:
- _Waypoints/DEMO.cup: the turn points of a competition list around Aachen
  (CUP, copied line by line), then the airfields and landing strips of the
  WELT2000 list inside the airspace box, with their runway direction,
  length and elevation. A turn point on a field (within SAME_PLACE) stays
  where it is under its own name and becomes that field: so Aachen
  Merzbrueck, the home, is a landable airfield;
- _Airspaces/DEMO.txt: the German OpenAir records whose area meets the
  waypoints' box;
- _Maps/DEMO/: Natural Earth country borders (as lines) and cities around
  the box, with their topology.tpl;
- _Configuration/DEFAULT_PROFILE.prf: the settings that load them and make
  the home airfield the simulator's start;
- DEMO_SOURCES.txt: each file's origin and licence.

No terrain: none of the shippable elevation data at hand covers the region
(the SRTM tile of the shared data lies at 0-1 N 10-11 E, where there are
neither landables nor airspace), and heights of another place laid under
it would be false. The profile names no terrain file, so the program looks
for none.

Needs ogr2ogr (Debian gdal-bin) for the shapefiles. Run from the repository:
    python3 tools/make_demo_region.py [--shared ../shared/data] [--out data/demo]
"""

import argparse
import csv
import math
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
SAME_PLACE = 300  # m: a turn point this near a field is the field

WAYPOINTS = "cup/seeyoucuprs__EC25.cup"
LANDABLES = "waypoints/aerofiles__WELT2000.TXT"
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


def write_cup(header, points, added, path):
    with open(path, "w", encoding="utf-8", newline="\r\n") as f:
        f.write(header + "\n")
        for p in points:
            f.write(p["line"] + "\n")
        for line in added:
            f.write(line + "\n")


# ---- landables

def welt_degrees(text):
    """Degrees of WELT2000's "N504923" / "E0061111" (degrees, minutes, seconds)."""
    v = int(text[1:-4]) + int(text[-4:-2]) / 60 + int(text[-2:]) / 3600
    return -v if text[0] in "SW" else v


def welt_frequency(text):
    """"12287" is 122.875 MHz (the list drops the last digit of a 25 kHz
    channel); "" outside the air band."""
    if not re.match(r"^1[1-3]\d{3}$", text):
        return ""
    mhz = int(text) / 100
    if not 118 <= mhz < 137:
        return ""
    return "%.3f" % (mhz + (0.005 if text[-1] in "27" else 0))


def title(name):
    keep = {"UL", "MIL", "AB", "BAB"}
    return " ".join(w if w in keep else w.capitalize() for w in name.split())


def read_landables(path, box):
    """The airfields ('#') and landing strips ('*') of a WELT2000 file inside
    the box, heliports and model fields left out. The fixed columns: short
    name 1-6, name 8-23, kind 24, ICAO 25-28, surface
    29, runway length in tens of metres 30-32, runway direction in tens of
    degrees 33-34, frequency 37-41, elevation 42-45, latitude 46-52,
    longitude 53-60, country 61-62."""
    fields = []
    with open(path, encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\r\n")
            if len(line) < 64 or line[0] == "$" or line[23] not in "#*":
                continue
            name = line[7:23].replace("!", " ").strip()  # "!" marks a remark
            if "HELI" in name or "MODELL" in name:
                continue
            lat, lon = welt_degrees(line[45:52]), welt_degrees(line[52:60])
            if not (box[0] <= lat <= box[2] and box[1] <= lon <= box[3]):
                continue
            icao = line[24:28]
            length = line[29:32].strip()
            direction = line[32:34].strip()
            if line[23] == "*":
                style = 3  # a landing strip: outlanding
            else:
                style = 5 if line[28] in "AC" else 2  # solid or grass runway
            fields.append({
                "name": title(name),
                "code": icao if re.match(r"^[A-Z]{4}$", icao) else line[0:6].strip(),
                "country": line[60:62],
                "lat": lat, "lon": lon,
                "elev": int(line[41:45]),
                "style": style,
                "rwdir": "%03d" % (int(direction) * 10 % 360) if direction.isdigit() else "",
                "rwlen": "%dm" % (int(length) * 10) if length.isdigit() and int(length) > 0 else "",
                "freq": welt_frequency(line[36:41].strip()),
            })
    return fields


def distance(a, b):
    """Metres between two points, flat over the short distances it is asked for."""
    dlat = math.radians(b["lat"] - a["lat"])
    dlon = math.radians(b["lon"] - a["lon"]) * math.cos(math.radians(a["lat"]))
    return 6371000 * math.hypot(dlat, dlon)


def cup_coord(v, degrees, hemispheres):
    a = abs(v)
    d = int(a)
    m = round((a - d) * 60, 3)
    if m >= 60:
        d, m = d + 1, 0
    return "%0*d%06.3f%s" % (degrees, d, m, hemispheres[0] if v >= 0 else hemispheres[1])


def merge_landables(header, points, fields):
    """Turn points on a field take its kind and runway; the other fields are
    added after the turn points, by name. Returns the added lines and the
    names of the turn points that became fields."""
    columns = next(csv.reader([header]))
    at = {c: columns.index(c) for c in ("style", "rwdir", "rwlen", "freq")}
    taken, became = set(), []
    for p in points:
        near = [(distance(p, f), i) for i, f in enumerate(fields)]
        d, i = min(near) if near else (None, None)
        if d is None or d > SAME_PLACE:
            continue
        f = fields[i]
        row = next(csv.reader([p["line"]]))
        row += [""] * (len(columns) - len(row))
        row[at["style"]], row[at["rwdir"]], row[at["rwlen"]], row[at["freq"]] = (
            str(f["style"]), f["rwdir"], f["rwlen"], f["freq"])
        p["line"] = cup_line(row)
        p["style"] = f["style"]
        taken.add(i)
        became.append(row[0])
    added = []
    for i, f in sorted(enumerate(fields), key=lambda e: e[1]["name"]):
        if i in taken:
            continue
        row = [""] * len(columns)
        values = {"name": f["name"], "code": f["code"], "country": f["country"],
                  "lat": cup_coord(f["lat"], 2, "NS"), "lon": cup_coord(f["lon"], 3, "EW"),
                  "elev": "%dm" % f["elev"], "style": str(f["style"]), "rwdir": f["rwdir"],
                  "rwlen": f["rwlen"], "freq": f["freq"]}
        for key, value in values.items():
            if key in columns:
                row[columns.index(key)] = value
        added.append(cup_line(row))
    return added, became


def cup_line(row):
    """A CUP line: the name quoted, as the turn point list writes it, and any
    field that holds a comma or a quote."""
    out = []
    for k, v in enumerate(row):
        if k == 0 or "," in v or '"' in v:
            v = '"%s"' % v.replace('"', '""')
        out.append(v)
    return ",".join(out)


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
        f.write('TerrainFile=""\n')  # none ships: see the module's text
        f.write("HomeWaypoint1b=%d\n" % home_index)


SOURCES = """Demo region: western Germany from Aachen to the Main
Built by tools/make_demo_region.py from the project's shared real-world data.
The program copies these files into a user data folder only where that folder
lacks them (scripts/run.sh). Not for navigation: the data are old and cut.

_Waypoints/DEMO.cup
  {wp_count} turn points of the waypoint file EC25.cup, copied line by line
  (its task section left out); home 004 Aachen Merzbrueck.
  Origin: the test fixtures of the seeyou-cup-rs project (tests/fixtures),
  MIT / Apache-2.0 licence.
  Then {field_count} landables: the airfields and landing strips (heliports and
  model fields left out) of the WELT2000 list inside {box}, with
  their runway direction, length, frequency and elevation. The {became_count} turn points
  lying on one of them keep their line and take the field's kind, runway
  and frequency ({became}).
  Origin: WELT2000 by Michael Meier, updated by Willy Dobe (24 Feb 2014),
  as shipped in the aerofiles project's tests (tests/welt2000/data).
  Licence: the WELT2000 list is made available under the Open Database
  License (ODbL 1.0, opendatacommons.org/licenses/odbl/1.0/), its contents
  under the Database Contents License (DbCL 1.0). Shipping is allowed,
  commercial use too, with this notice; the landables of this file are a
  database derived from WELT2000 and are offered under the ODbL 1.0 in turn
  (whoever changes and passes them on does the same). The EC25 lines keep
  their MIT / Apache-2.0 licence.
  Not taken: the OpenAIP files of the shared data hold airspace only, and
  OpenAIP data are CC BY-NC-SA: no commercial use (the package could not be
  sold or shipped with a device), every copy under the same licence; they
  are for tests only and nothing of them ships. The permissively licensed
  CUP lists of landables (MIT / Apache-2.0) cover the Black Forest and the
  Swabian Jura, not this region.

_Airspaces/DEMO.txt
  {asp_count} OpenAir records of the German airspace file of March 2026 whose
  area meets {box}, copied line by line (comment lines inside records
  left out) after the file's own header.
  Origin: Open-Airspace-file Germany by Peter Kemme, as shipped in the
  aerofiles project's tests (tests/openair/data, MIT licence).

_Maps/DEMO/borders.*, _Maps/DEMO/cities.*, topology.tpl
  Country outlines (as lines) and cities of Natural Earth 1:110m (version 2.0.0),
  cut to {map_box}.
  Origin: Natural Earth (naturalearthdata.com), as shipped in Debian's
  python3-geopandas; public domain.

No terrain file
  None of the shippable elevation data at hand covers the region: the SRTM
  tile of the shared data (public domain) lies at 0-1 N 10-11 E, where the
  data hold neither landables nor airspace, and heights of another place
  laid under this one would be false. The profile names no terrain file.

_Configuration/DEFAULT_PROFILE.prf
  Made here: loads the files above, names no terrain file and makes Aachen
  Merzbrueck the home waypoint, where the simulator starts.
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
    fields = read_landables(os.path.join(args.shared, LANDABLES), box)
    added, became = merge_landables(header, points, fields)
    if points[home[0]].get("style") not in (2, 4, 5):
        sys.exit("home %s is no airfield of the landables" % HOME_CODE)
    write_cup(header, points, added, os.path.join(out, "_Waypoints", "DEMO.cup"))
    kept = cut_openair(os.path.join(args.shared, OPENAIR), os.path.join(out, "_Airspaces", "DEMO.txt"), box)
    make_map(args.shared, os.path.join(out, "_Maps", "DEMO"), map_box)
    write_profile(os.path.join(out, "_Configuration", "DEFAULT_PROFILE.prf"), NUMRESWP + home[0])
    with open(os.path.join(out, "DEMO_SOURCES.txt"), "w", encoding="utf-8") as f:
        f.write(SOURCES.format(wp_count=len(points), field_count=len(added) + len(became),
                               became_count=len(became), became=", ".join(became), asp_count=kept,
                               box=box_text(box), map_box=box_text(map_box)))
    print("%d turn points (home %s at slot %d), %d landables (%d of them turn points), %d airspaces" %
          (len(points), HOME_CODE, NUMRESWP + home[0], len(added) + len(became), len(became), kept))


if __name__ == "__main__":
    main()
