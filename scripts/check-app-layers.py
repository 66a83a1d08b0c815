#!/usr/bin/env python3
"""Checks that the folders of app/ depend one way: a file may include only folders on a lower floor
(and its own folder); and that each file of app/routines/ stands in the subfolder of the part it
serves, named as that part's folder. Usage: check-app-layers.py [root]; exits 1 and lists every upward or
unplaced include otherwise."""
import pathlib
import re
import sys

# Bottom first. Folders on one floor do not include each other.
FLOORS = [
    ["model"],
    ["setup"],
    ["mainwindow"],
    ["views"],
    ["logic", "tools", "acquisition"],
    ["files"],
    ["routines"],
    ["startup"],
]
FLOOR = {folder: level for level, folders in enumerate(FLOORS) for folder in folders}
# The parts whose cross-window routines app/routines/ holds, one subfolder each.
ROUTINE_PARTS = {folder for folders in FLOORS[:FLOOR["routines"]] for folder in folders}
INCLUDE = re.compile(r'\s*#\s*include\s*"app/([^/"]+)/')


def upward_includes(root):
    app = pathlib.Path(root) / "app"
    faults = []
    for path in sorted(app.rglob("*")):
        if path.suffix not in (".h", ".cpp") or path.parent == app:
            continue  # app/main.cpp is the program's entry, above every floor
        parts = path.relative_to(app).parts
        folder = parts[0]
        if folder == "routines" and (len(parts) != 3 or parts[1] not in ROUTINE_PARTS):
            faults.append(f"{path}: not in a part's subfolder of routines/")
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(1) == folder:
                continue
            target = match.group(1)
            if folder not in FLOOR or target not in FLOOR:
                faults.append(f"{path}:{number}: folder not on a floor: {line.strip()}")
            elif FLOOR[target] >= FLOOR[folder]:
                faults.append(f"{path}:{number}: {folder} includes {target}: {line.strip()}")
    return faults


def main():
    faults = upward_includes(sys.argv[1] if len(sys.argv) > 1 else ".")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
