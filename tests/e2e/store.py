#!/usr/bin/env python3
"""Reads groups.txt for the end-to-end tests.

usage: store.py FILE check          exit 0 when the store is readable XML with a version
       store.py FILE groups         one line per group: type x y lock item-count
"""
import sys
import xml.etree.ElementTree as ET


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    # The store holds several top-level elements; give them one root to parse.
    return ET.fromstring(b"<store>" + data + b"</store>")


def main():
    path, what = sys.argv[1], sys.argv[2]
    try:
        root = load(path)
    except (OSError, ET.ParseError) as e:
        print("unreadable: %s" % e)
        return 1
    if what == "check":
        return 0 if root.find("version") is not None else 1
    for g in root.findall("group"):
        data = g.find("data")
        pos = data.find("pos")
        lock = data.find("lock_position")
        items = data.find("items")
        print(g.get("type"), pos.get("x"), pos.get("y"), lock.get("enable"),
              len(items.findall("item")) if items is not None else 0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
