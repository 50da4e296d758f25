#!/usr/bin/env python3
"""Checks the include rules of docs/ARCHITECTURE.md over Classes/.

A room is a folder of Classes/. Prints which rooms each room includes, then every include that
breaks a rule: the shell including more than Platform and the data room, a room including the
assembly room (Classes/app), or an include circle between rooms. Exits 1 when a rule is broken.

    tools/check_rooms.py [SOURCE_ROOT]
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# What each room may include besides Platform (and itself); rooms not named here are free of
# this rule but still may not include the assembly or close a circle.
ALLOWED = {
    "database": set(),
    "shell": {"database"},
    "editors": {"database", "shell"},
}


def read_includes(classes):
    files = {}
    for folder, _, names in os.walk(classes):
        for name in names:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                with open(path, errors="ignore") as source:
                    files[os.path.relpath(path, classes)] = [m.group(1) for line in source if (m := INCLUDE.match(line))]
    return files


def room_of(path):
    return path.split(os.sep)[0]


def resolve(files, source, include):
    for candidate in (include, include.removeprefix("Classes/"),
                      os.path.normpath(os.path.join(os.path.dirname(source), include))):
        if candidate in files:
            return candidate
    return None  # Platform, the standard library or a package


def room_circles(arrows):
    """The groups of rooms that reach each other (strongly connected, more than one room)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(room):
        index[room] = low[room] = len(index)
        stack.append(room)
        on_stack.add(room)
        for other in sorted(arrows.get(room, ())):
            if other not in index:
                visit(other)
                low[room] = min(low[room], low[other])
            elif other in on_stack:
                low[room] = min(low[room], index[other])
        if low[room] == index[room]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == room:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for room in sorted(arrows):
        if room not in index:
            visit(room)
    return groups


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    files = read_includes(os.path.join(root, "Classes"))
    arrows = collections.defaultdict(set)
    broken = []
    for source, includes in sorted(files.items()):
        for include in includes:
            target = resolve(files, source, include)
            if not target or room_of(target) == room_of(source):
                continue
            a, b = room_of(source), room_of(target)
            arrows[a].add(b)
            if b == "app":
                broken.append(f"{source} includes the assembly: {include}")
            elif a in ALLOWED and b not in ALLOWED[a]:
                broken.append(f"{source} reaches above its layer: {include}")
    for room in sorted(arrows):
        print(f"{room} -> {' '.join(sorted(arrows[room]))}")
    for circle in room_circles(arrows):
        broken.append("include circle through " + " ".join(circle))
    for line in broken:
        print("broken:", line)
    print("include rules hold" if not broken else f"{len(broken)} broken")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
