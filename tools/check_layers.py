#!/usr/bin/env python3
"""Checks that every include between the folders of src/ points down the layers:
framework < core < items < styles < groups < dialogs < app; hook/ stands alone.

usage: check_layers.py [src folder]      prints each upward include; exit 1 when there is one
"""
import os
import re
import sys

ORDER = ["framework", "core", "items", "styles", "groups", "dialogs", "app"]
RANK = {name: i for i, name in enumerate(ORDER)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"(\w+)/([^"]+)"')


def upward_includes(src):
    found = []
    for root, _, files in os.walk(src):
        rel = os.path.relpath(root, src).split(os.sep)
        layer = rel[0]
        for name in sorted(files):
            path = os.path.join(root, name)
            with open(path, errors="replace") as handle:
                for number, line in enumerate(handle, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = match.group(1)
                    if target == layer or target not in RANK and target != "hook":
                        continue
                    # The hook library shares nothing with the program, either way.
                    standalone = "hook" in (layer, target)
                    if standalone or (layer in RANK and RANK[target] > RANK[layer]):
                        found.append((path, number, line.strip()))
    return found


def main(argv):
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    found = upward_includes(src)
    for path, number, line in found:
        print("%s:%d: %s" % (os.path.relpath(path), number, line))
    print("%d upward include(s)" % len(found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
