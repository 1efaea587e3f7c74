#!/usr/bin/env python3
"""Writes tests/data/navdb/shapelib/mapset.zip: a layer of ten 1-degree squares
along the diagonal (layer.shp/.shx/.dbf) and, inside the archive, a quadtree
index that leaves out shape 2, so a test sees whether the index was used."""
import io
import os
import struct
import zipfile

def header(length_words, box):
    h = struct.pack(">7i", 9994, 0, 0, 0, 0, 0, length_words)
    h += struct.pack("<2i4d4d", 1000, 5, *box, 0, 0, 0, 0)
    return h

squares = [[(i, i), (i, i + 1), (i + 1, i + 1), (i + 1, i), (i, i)] for i in range(10)]
records, index = b"", b""
offset = 50
for n, pts in enumerate(squares):
    xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
    content = struct.pack("<i4d2i", 5, min(xs), min(ys), max(xs), max(ys), 1, len(pts))
    content += struct.pack("<i", 0) + b"".join(struct.pack("<2d", *p) for p in pts)
    index += struct.pack(">2i", offset, len(content) // 2)
    records += struct.pack(">2i", n + 1, len(content) // 2) + content
    offset += 4 + len(content) // 2
box = (0, 0, 10, 10)
shp = header(50 + len(records) // 2, box) + records
shx = header(50 + len(index) // 2, box) + index

names = [b"SQ%d" % i for i in range(10)]
dbf = struct.pack("<4BIHH20x", 3, 124, 1, 1, 10, 32 + 32 + 1, 1 + 8)
dbf += b"NAME".ljust(11, b"\0") + b"C" + b"\0" * 4 + bytes([8, 0]) + b"\0" * 14 + b"\x0d"
dbf += b"".join(b" " + n.ljust(8) for n in names) + b"\x1a"

ids = [0, 1, 3, 4, 5, 6, 7, 8, 9]
qix = b"SQT" + bytes([1, 1, 0, 0, 0]) + struct.pack("<2i", 10, 1)
qix += struct.pack("<i4di", 0, 0, 0, 10, 10, len(ids)) + struct.pack("<%di" % len(ids), *ids) + struct.pack("<i", 0)

out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "navdb", "shapelib", "mapset.zip")
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for name, data in (("layer.shp", shp), ("layer.shx", shx), ("layer.dbf", dbf), ("layer.shp.qix", qix), ("layer.qix", qix)):
        z.writestr(name, data)
