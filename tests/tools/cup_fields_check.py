#!/usr/bin/env python3
"""Reads a CUP file the program wrote with Python's csv module and checks
every waypoint field against the program's own reading of the same file.

Usage: cup_fields_check.py written.cup records.json comment-bytes
records.json: a list of objects with name, code, country, lat, lon, elev,
style, rwdir, rwlen, freq and desc, in file order, as the program read them;
comment-bytes: the size of the program's comment, which keeps only the start
of a longer description.
Prints each difference; exits 1 when there is one."""
import csv
import json
import re
import sys

NAMES = {"name": "name", "title": "name", "code": "code", "country": "country", "lat": "lat",
         "latitude": "lat", "lon": "lon", "longitude": "lon", "elev": "elev", "elevation": "elev",
         "style": "style", "rwdir": "rwdir", "rwlen": "rwlen", "freq": "freq", "desc": "desc",
         "description": "desc"}


def header(row):
    keys = [f.strip().lower() for f in row]
    if not any(k in ("name", "title") for k in keys) or not any(k in ("lat", "latitude") for k in keys):
        return None
    columns = {}
    for i, k in enumerate(keys):
        if k in NAMES and NAMES[k] not in columns:
            columns[NAMES[k]] = i
    return columns


def angle(text, digits):
    m = re.fullmatch(r"(\d{%d})(\d\d\.\d+)([NSEW])" % digits, text)
    if not m:
        return None
    v = int(m.group(1)) + float(m.group(2)) / 60
    return -v if m.group(3) in "SW" else v


def length(text):
    if text.strip() == "":
        return None
    m = re.fullmatch(r"\s*([-+]?\d*\.?\d+)\s*(m|ft|f)?\s*", text, re.I)
    if not m:
        return None
    v = float(m.group(1))
    return v / 3.281 if m.group(2) and m.group(2).lower() in ("f", "ft") else v


def main():
    path, dump, comment_bytes = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(dump, encoding="utf-8") as f:
        records = json.load(f)
    rows = []
    columns = None
    with open(path, encoding="utf-8", newline="") as f:
        for row in csv.reader(f):
            if not row or (len(row) == 1 and row[0].strip() == ""):
                continue
            if row[0].startswith("*"):
                continue
            if row[0].startswith("-----Related Tasks"):
                break
            h = header(row)
            if h is not None:
                columns = h
                continue
            if columns is None:
                print("a data line before any header:", row)
                return 1
            rows.append((row, columns))
    bad = []
    if len(rows) != len(records):
        bad.append("%d lines for %d waypoints" % (len(rows), len(records)))
    for (row, cols), rec in zip(rows, records):
        def field(key):
            i = cols.get(key, -1)
            return row[i] if 0 <= i < len(row) else ""
        where = rec["name"]
        for key in ("name", "code", "country", "freq", "desc"):
            if key == "desc" and len(field(key).encode()) >= comment_bytes - 1 and field(key).startswith(rec[key]):
                continue  # the program keeps a long description's start, and writes it back whole
            if field(key) != rec[key]:
                bad.append("%s: %s %r, the program %r" % (where, key, field(key), rec[key]))
        for key, digits in (("lat", 2), ("lon", 3)):
            v = angle(field(key), digits)
            if v is None or abs(v - rec[key]) > 1e-9:
                bad.append("%s: %s %r, the program %r" % (where, key, field(key), rec[key]))
        elev = length(field("elev"))
        if elev is None or abs(elev - rec["elev"]) > 1e-6:
            bad.append("%s: elev %r, the program %r" % (where, field("elev"), rec["elev"]))
        try:
            style = int(field("style"))
        except ValueError:
            style = None
        if style != rec["style"]:
            bad.append("%s: style %r, the program %r" % (where, field("style"), rec["style"]))
        rwdir = int(field("rwdir")) if field("rwdir").strip() else -1
        if rwdir != rec["rwdir"]:
            bad.append("%s: rwdir %r, the program %r" % (where, field("rwdir"), rec["rwdir"]))
        rwlen = length(field("rwlen"))
        if rwlen != (rec["rwlen"] if rec["rwlen"] >= 0 else None):
            bad.append("%s: rwlen %r, the program %r" % (where, field("rwlen"), rec["rwlen"]))
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
