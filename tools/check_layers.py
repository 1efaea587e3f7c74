#!/usr/bin/env python3
"""Keeps the layer order of src/: every folder includes only the folders below it.

The order is written once, in the table of the "Map" section of
ARCHITECTURE.md (rows "| N | `folder` | ...", bottom first). Every `#include "folder/..."` of a file under src/ is checked against
it; an include of a folder above the includer's, an include that climbs out
with "..", a folder missing from the table and a cycle between folders are
errors, each named with file and line. Files directly in src/ (main.cpp)
stand above every layer. There is no list of allowed exceptions.

Usage: check_layers.py [ROOT]   (ROOT holds ARCHITECTURE.md and src/; by
default the repository this script lies in). Exit status 0 when the order
holds, 1 otherwise.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# A row of the layers table: | 3 | `platform` | ...
LAYER_ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*`([A-Za-z0-9_]+)`")


def read_order(architecture):
    """The folders of the Map section's table, bottom first."""
    order = []
    in_section = False
    with open(architecture, encoding="utf-8") as f:
        for line in f:
            if line.startswith("## "):
                in_section = line.strip() == "## Map"
                continue
            if in_section:
                m = LAYER_ROW.match(line)
                if m:
                    order.append((int(m.group(1)), m.group(2)))
    order.sort()
    return [name for _, name in order]


def source_files(src):
    for folder, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def find_cycles(edges):
    """Groups of two or more folders that include each other (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for succ in sorted(edges.get(node, ())):
            if succ not in index:
                visit(succ)
                low[node] = min(low[node], low[succ])
            elif succ in on_stack:
                low[node] = min(low[node], index[succ])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def check(root):
    """The error lines for the tree under root (empty when the order holds)."""
    architecture = os.path.join(root, "ARCHITECTURE.md")
    src = os.path.join(root, "src")
    order = read_order(architecture)
    if not order:
        return [f"{architecture}: no layers table (rows '| N | `folder` |' in its '## Map' section)"]
    rank = {name: i for i, name in enumerate(order)}
    errors = []
    for name in sorted(os.listdir(src)):
        if os.path.isdir(os.path.join(src, name)) and name not in rank:
            errors.append(f"src/{name}: folder not in the layer order of ARCHITECTURE.md")

    edges = {}  # folder -> {included folder: first "file:line"}
    for path in source_files(src):
        rel = os.path.relpath(path, src).replace(os.sep, "/")
        parts = rel.split("/")
        folder = parts[0] if len(parts) > 1 else None  # None: above every layer
        for number, target in includes(path):
            where = f"src/{rel}:{number}"
            if ".." in target.split("/"):
                errors.append(f"{where}: include \"{target}\" climbs out of its folder; "
                              "include from src/ as \"folder/...\"")
                continue
            head = target.split("/")[0] if "/" in target else None
            if head not in rank or head == folder:
                continue
            if folder is None or folder not in rank:
                continue
            edges.setdefault(folder, {}).setdefault(head, where)
            if rank[head] > rank[folder]:
                errors.append(f"{where}: {folder} includes {target}, "
                              f"but {head} is above {folder}")
    for group in find_cycles({k: set(v) for k, v in edges.items()}):
        links = []
        for a in group:
            for b in group:
                if b in edges.get(a, {}):
                    links.append(f"{a} -> {b} ({edges[a][b]})")
        errors.append("cycle between folders " + ", ".join(group) + ": " + "; ".join(links))
    return errors


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    errors = check(root)
    for e in errors:
        print(e)
    if errors:
        print(f"layer order broken: {len(errors)} error(s)")
        return 1
    print("layer order holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
