#!/usr/bin/env python3
"""Lays out the seed corpus of every fuzz target (fuzz/seeds.txt) in a folder:
<out>/<target>/seed-<n>, from the project's own test data."""
import argparse
import codecs
import os
import sys

SEPARATOR = b"\0ZVPART\0"  # between the parts of one input (fuzz_shapefiles)
LIMIT = 4096

def source_bytes(root, source):
    if source.startswith("text:"):
        return codecs.escape_decode(source[5:].encode("utf-8"))[0]
    parts = []
    for name in source.split("+"):
        if name.startswith("text:"):
            parts.append(source_bytes(root, name))
            continue
        path = os.path.join(root, name[5:]) if name.startswith("repo/") else os.path.join(root, "tests", "data", name)
        with open(path, "rb") as f:
            parts.append(f.read(LIMIT))
    return SEPARATOR.join(parts)

def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("out", help="folder of the corpora")
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = parser.parse_args()
    counts = {}
    with open(os.path.join(args.root, "fuzz", "seeds.txt"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            target, first, source = line.split(" ", 2)
            try:
                data = source_bytes(args.root, source)
            except OSError as e:
                sys.exit(f"seeds.txt:{number}: {e}")
            if first != "-":
                data = bytes([int(first, 16)]) + data
            folder = os.path.join(args.out, target)
            os.makedirs(folder, exist_ok=True)
            counts[target] = counts.get(target, 0) + 1
            with open(os.path.join(folder, f"seed-{counts[target]}"), "wb") as out:
                out.write(data)
    return 0

if __name__ == "__main__":
    sys.exit(main())
