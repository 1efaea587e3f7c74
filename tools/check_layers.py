#!/usr/bin/env python3
"""Keeps the layer order of src/: every folder includes only the folders below it.

The order is written once, in the table of the "Map" section of
ARCHITECTURE.md (rows "| N | `folder` | ...", bottom first). Every `#include "folder/..."` of a file under src/ is checked against
it; an include of a folder above the includer's, an include that climbs out
with "..", a folder missing from the table and a cycle between folders are
errors, each named with file and line. Files directly in src/ (main.cpp)
stand above every layer. There is no list of allowed exceptions.

Calls keep no such order by themselves: a function declared below and
defined above (a hook) is found only in the built objects. With --hooks
OBJDIR (the library's object folder, one subfolder per source folder) every
symbol an object of one folder uses and only a folder above it defines must
be named in the "hooks" column of the Hooks table of ARCHITECTURE.md, in the
row whose "defined in" column names that folder; an unlisted hook, a hook
defined outside its row's folders and a listed name that the library
defines nowhere are errors. The symbols come from nm (--nm NM, default
"nm"); a function is named without its parameters, a class whose virtual
members are defined above by its own name.

Usage: check_layers.py [--hooks OBJDIR [--nm NM]] [ROOT]   (ROOT holds
ARCHITECTURE.md and src/; by default the repository this script lies in).
Exit status 0 when the order holds, 1 otherwise.
"""

import os
import re
import subprocess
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


# A row of the hooks table: | `declared` | `defined` | `hook`, ... | what |
HOOK_ROW = re.compile(r"^\|([^|]*)\|([^|]*)\|([^|]*)\|")
TICKED = re.compile(r"`([^`]+)`")


def read_hooks(architecture):
    """{hook name: set of folders its row says define it} from the Hooks table."""
    hooks = {}
    in_section = False
    with open(architecture, encoding="utf-8") as f:
        for line in f:
            if line.startswith("#"):
                in_section = line.strip() == "### Hooks"
                continue
            m = HOOK_ROW.match(line) if in_section else None
            if not m:
                continue
            folders, folder = set(), None
            for path in TICKED.findall(m.group(2)):
                # "dialogs/a.cpp", "b.cpp": a bare file is in the folder before it
                folder = path.split("/")[0] if "/" in path else (folder or path)
                folders.add(folder)
            for name in TICKED.findall(m.group(3)):
                hooks.setdefault(name, set()).update(folders)
    return hooks


def symbol_key(name):
    """The name a hook is listed by: a function without its parameters, a
    class for its vtable and type information."""
    for prefix in ("vtable for ", "typeinfo for ", "typeinfo name for "):
        if name.startswith(prefix):
            return name[len(prefix):]
    return name.split("(")[0]


def object_symbols(objdir, nm):
    """(folder, object, type, demangled name) of every symbol of the objects."""
    paths = []
    for folder, dirs, files in os.walk(objdir):
        dirs.sort()
        paths += [os.path.join(folder, name) for name in sorted(files) if name.endswith(".o")]
    if not paths:
        return
    out = subprocess.run([nm, "-A", "-C", "-P"] + paths, capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        # "object: name type [value [size]]"; a demangled name holds blanks
        path, _, rest = line.partition(": ")
        top = os.path.relpath(path, objdir).replace(os.sep, "/").split("/")[0]
        words = rest.rstrip().split(" ")
        for back in (3, 2, 1):
            if (len(words) > back and len(words[-back]) == 1 and words[-back].isalpha()
                    and all(re.fullmatch("[0-9a-f]+", w) for w in words[len(words) - back + 1:])):
                yield top, path, words[-back], " ".join(words[:-back])
                break


def check_hooks(root, objdir, nm):
    """The error lines for the hooks of the objects under objdir."""
    order = read_order(os.path.join(root, "ARCHITECTURE.md"))
    rank = {name: i for i, name in enumerate(order)}
    listed = read_hooks(os.path.join(root, "ARCHITECTURE.md"))
    defined, used = {}, {}
    for folder, path, kind, name in object_symbols(objdir, nm):
        if kind == "U":
            used.setdefault(name, set()).add((folder, os.path.relpath(path, objdir)))
        elif kind not in "Nn":
            defined.setdefault(name, set()).add(folder)
    errors = []
    seen = set()
    for name in sorted(used):
        definers = defined.get(name, set())
        if not definers or any(f not in rank for f in definers):
            continue
        for folder, where in sorted(used[name]):
            if folder not in rank or not all(rank[f] > rank[folder] for f in definers):
                continue
            key = symbol_key(name)
            if key not in listed:
                if (key, folder) not in seen:
                    errors.append(f"{where}: {folder} uses {key}, defined above in "
                                  f"{', '.join(sorted(definers))}: a hook missing from the Hooks table")
            elif not definers <= listed[key]:
                if (key, folder) not in seen:
                    errors.append(f"{key}: defined in {', '.join(sorted(definers))}, "
                                  f"not where its row of the Hooks table says")
            seen.add((key, folder))
    keys = {symbol_key(n) for n in defined}
    for key in sorted(set(listed) - keys):
        errors.append(f"{key}: named in the Hooks table, defined nowhere in the library")
    return errors


def main(argv):
    args = argv[1:]
    objdir, nm = None, "nm"
    while args and args[0].startswith("--"):
        option = args.pop(0)
        if option == "--hooks" and args:
            objdir = args.pop(0)
        elif option == "--nm" and args:
            nm = args.pop(0)
        else:
            print(f"unknown option {option}")
            return 2
    root = args[0] if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    errors = check(root) if objdir is None else check_hooks(root, objdir, nm)
    if objdir is not None:
        for e in errors:
            print(e)
        if errors:
            print(f"hooks unlisted: {len(errors)} error(s)")
            return 1
        print("every hook is listed")
        return 0
    for e in errors:
        print(e)
    if errors:
        print(f"layer order broken: {len(errors)} error(s)")
        return 1
    print("layer order holds")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
