#!/usr/bin/env python3
"""Writes tests/data/navdb/airspace/_Airspaces.zip: one OpenAir file,
zipped.txt, with a single class C square, for reading airspace files from an
archive named after their folder."""
import os
import zipfile

TEXT = """AC C
AN ZIPPED
AL 1000M
AH 3000M
DP 46:00:00 N 007:00:00 E
DP 46:06:00 N 007:00:00 E
DP 46:06:00 N 007:06:00 E
DP 46:00:00 N 007:06:00 E
"""

out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "navdb", "airspace", "_Airspaces.zip")
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("zipped.txt", TEXT)
