#!/usr/bin/env python3
"""Says, per build, what the screen tour found that tests/tour/tour_pending.txt
does not list, and which listed lines it did not see.

The tour writes, for each size and part, the failures it found as
build/<b>/tour/<size>/part<k>/pending.txt (the list's own line format). Each
part fails on its own differences; this gathers those of every part at the
end of the test command's long output.

Usage: tour_summary.py BUILD_DIR [PENDING_LIST]
"""

import glob
import os
import sys


def keys(path):
    out = set()
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            fields = line.rstrip("\n").split("\t")
            out.add("\t".join(fields[:4]))
    return out


def main(argv):
    build = argv[1]
    listed_file = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "tests", "tour",
                                                            "tour_pending.txt")
    found_files = sorted(glob.glob(os.path.join(build, "tour", "*", "part*", "pending.txt")))
    if not found_files:
        print(f"==== screen tour of {build}: not run")
        return 0
    listed = keys(listed_file)
    found = set()
    for path in found_files:
        found |= keys(path)
    sizes = {os.path.relpath(p, os.path.join(build, "tour")).split(os.sep)[0] for p in found_files}
    new = sorted(found - listed)
    unseen = sorted(k for k in listed - found if k.split("\t")[0].split("/")[0] in sizes)
    print(f"==== screen tour of {build}: {len(found)} kinds of legibility failure, "
          f"{len(new)} NOT in tour_pending.txt, {len(unseen)} listed but not seen")
    for k in new:
        print("  new:  " + k.replace("\t", " | "))
    for k in unseen:
        print("  gone: " + k.replace("\t", " | "))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
