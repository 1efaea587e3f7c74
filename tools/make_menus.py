#!/usr/bin/env python3
"""Writes the shipped menu files of data/system/_System from data/menus.

The six files hold three menus: the glider's (also the default file and the
"other" category's), the paraglider's and the general-aviation one (also the
car's). data/menus/base.txt is the glider menu; paraglider.txt and ga.txt
hold only their changes to it, as records of the menu file itself: a record
with the key of a base record (its mode with its type and data, or its mode
and button location) replaces it, one whose only other line is "drop"
removes it, any other record is added after the last base record of its
mode. A fix to a shared record is then made once.

Usage: make_menus.py [--check] [ROOT]   (--check writes nothing and fails,
naming the file, when a shipped file differs from what it would write).
"""

import os
import sys
import textwrap

# Shipped file: (changes to the base or None, the aircraft named in its header)
MENUS = {
    "DEFAULT_MENU.TXT": (None, "any aircraft whose own file is missing"),
    "MENU_GLIDER.TXT": (None, "glider"),
    "MENU_OTHER.TXT": (None, "other"),
    "MENU_PARAGLIDER.TXT": ("paraglider.txt", "paraglider"),
    "MENU_GA.TXT": ("ga.txt", "ga"),
    "MENU_CAR.TXT": ("ga.txt", "car"),
}
KEY_FIELDS = ("mode=", "type=", "data=", "location=")


def records(text):
    """The records of a menu text, each a list of lines (comments kept with
    the record they precede; a block of comments alone is the source's own
    note and is left out)."""
    out = []
    for block in text.strip("\n").split("\n\n"):
        lines = block.split("\n")
        if any(line.strip() and not line.startswith("#") for line in lines):
            out.append(lines)
    return out


def key(record):
    fields = tuple(line for line in record if line.startswith(KEY_FIELDS))
    return fields if any(f.startswith(("type=", "location=")) for f in fields) else None


def mode(record):
    return next((line for line in record if line.startswith("mode=")), None)


def apply(base, changes):
    out = [list(r) for r in base]
    index = {key(r): i for i, r in enumerate(out) if key(r)}
    dropped, added = set(), []
    for r in changes:
        k = key(r)
        if k is None:
            raise SystemExit(f"make_menus: a change without a key: {r}")
        if "drop" in r:
            if k not in index:
                raise SystemExit(f"make_menus: nothing to drop for {k}")
            dropped.add(index[k])
        elif k in index:
            out[index[k]] = r
        else:
            added.append(r)
    result = [r for i, r in enumerate(out) if i not in dropped]
    for r in added:
        last = max((i for i, b in enumerate(result) if mode(b) == mode(r)), default=len(result) - 1)
        result.insert(last + 1, r)
    return result


def header(aircraft):
    text = (f"ZEVARO menu ({aircraft}). Records end at an empty line; the event lines of a record run "
            "from the last to the first. Buttons: landscape 1-4 right edge, 5-9 bottom, 10-13 top, "
            "14-16 left; portrait 1-4 bottom, 5-9 right edge.")
    lines = ["#CLEAR the built-in menu: this file defines every mode itself.",
             "# Written by tools/make_menus.py from data/menus: change those files, not this one."]
    lines += ["# " + line for line in textwrap.wrap(text, 76)]
    return lines


def build(root):
    folder = os.path.join(root, "data", "menus")
    with open(os.path.join(folder, "base.txt"), encoding="utf-8") as f:
        base = records(f.read())
    files = {}
    for name, (changes, aircraft) in MENUS.items():
        rs = base
        if changes:
            with open(os.path.join(folder, changes), encoding="utf-8") as f:
                rs = apply(base, records(f.read()))
        # The last record ends at an empty line too.
        files[name] = "\n".join(header(aircraft)) + "\n\n" + "\n\n".join("\n".join(r) for r in rs) + "\n\n"
    return files


def main(argv):
    args = argv[1:]
    check = "--check" in args
    args = [a for a in args if a != "--check"]
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    stale = []
    for name, text in build(root).items():
        path = os.path.join(root, "data", "system", "_System", name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if check:
            stale.append(name)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for name in stale:
        print(f"data/system/_System/{name} is not what data/menus gives: run tools/make_menus.py")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
