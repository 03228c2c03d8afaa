#!/usr/bin/env python3
"""Reads groups.txt for the end-to-end tests.

usage: store.py FILE check          exit 0 when the store is readable XML with a version
       store.py FILE groups         one line per group: type x y lock item-count
       store.py FILE items          every group's items: type|path|source_path|caption|target
                                    (target: idl, special or path)
       store.py FILE paths          the first group's item paths
       store.py FILE captions       the first group's item captions
       store.py FILE style          the first group's style: mode name
       store.py FILE links          every link, stack members too: caption|path|source_path
       store.py FILE stack          the captions of the members of every stack
       store.py FILE stack-paths    the members of every stack: path|source_path
       store.py FILE stacks         one line per stack: layout caption,caption,...
       store.py FILE rows           one line per group from the top down: caption,stack[member,...],...
       store.py FILE layout         one line per group from the top down: x y|type:caption,...
       store.py FILE named          one line per group, lower case: name|caption=path,...
       store.py FILE recovered      the items of the group "Recovered": path|source_path
The queries other than check and groups print nothing when the store cannot be read.
"""
import sys
import xml.etree.ElementTree as ET


def load(path):
    with open(path, "rb") as f:
        data = f.read()
    # The store holds several top-level elements; give them one root to parse.
    return ET.fromstring(b"<store>" + data + b"</store>")


def text(element, tag):
    return element.findtext(tag) or ""


def items_of(group):
    return group.find("data").find("items").findall("item")


def members_of(root):
    """The members of every stack, stack by stack."""
    for it in root.iter("item"):
        if it.get("type") == "stack" and it.find("items") is not None:
            yield it, it.find("items").findall("item")


def by_height(root, row):
    rows = []
    for g in root.findall("group"):
        rows.append((int(g.find("data").find("pos").get("y")), row(g)))
    return [r for _, r in sorted(rows, key=lambda r: r[0])]


def q_groups(root):
    for g in root.findall("group"):
        data = g.find("data")
        pos = data.find("pos")
        lock = data.find("lock_position")
        items = data.find("items")
        yield "%s %s %s %s %d" % (g.get("type"), pos.get("x"), pos.get("y"), lock.get("enable"),
                                  len(items.findall("item")) if items is not None else 0)


def q_items(root):
    for g in root.findall("group"):
        for it in items_of(g):
            target = ("idl" if it.find("idl") is not None else
                      "special" if it.find("special_folder") is not None else "path")
            yield "|".join([it.get("type") or "", text(it, "path"), text(it, "source_path"),
                            text(it, "caption"), target])


def q_paths(root):
    for it in items_of(root.find("group")):
        yield text(it, "path")


def q_captions(root):
    for it in items_of(root.find("group")):
        yield text(it, "caption")


def q_style(root):
    s = root.find("group").find("data").find("style")
    yield "%s %s" % (s.get("mode"), s.get("name"))


def q_links(root):
    for it in root.iter("item"):
        if it.get("type") == "link":
            yield "|".join([text(it, "caption"), text(it, "path"), text(it, "source_path")])


def q_stack(root):
    for _, members in members_of(root):
        for m in members:
            yield text(m, "caption")


def q_stack_paths(root):
    for _, members in members_of(root):
        for m in members:
            yield text(m, "path") + "|" + text(m, "source_path")


def q_stacks(root):
    for stack, members in members_of(root):
        yield "%s %s" % (stack.findtext("layout"), ",".join(text(m, "caption") for m in members))


def q_rows(root):
    def row(g):
        names = []
        for it in items_of(g):
            name = text(it, "caption")
            if it.get("type") == "stack":
                name += "[" + ",".join(text(m, "caption") for m in it.find("items").findall("item")) + "]"
            names.append(name)
        return ",".join(names)
    return by_height(root, row)


def q_layout(root):
    def row(g):
        pos = g.find("data").find("pos")
        items = [(it.get("type") or "") + ":" + text(it, "caption") for it in items_of(g)]
        return pos.get("x") + " " + pos.get("y") + "|" + ",".join(items)
    return by_height(root, row)


def q_named(root):
    for g in root.findall("group"):
        items = [text(it, "caption") + "=" + text(it, "path") for it in items_of(g)]
        yield (g.find("data").find("name").get("name") + "|" + ",".join(items)).lower()


def q_recovered(root):
    for g in root.findall("group"):
        data = g.find("data")
        if data.find("name").get("name") == "Recovered":
            for it in items_of(g):
                yield "%s|%s" % (text(it, "path"), text(it, "source_path"))


QUERIES = {
    "groups": q_groups, "items": q_items, "paths": q_paths, "captions": q_captions, "style": q_style,
    "links": q_links, "stack": q_stack, "stack-paths": q_stack_paths, "stacks": q_stacks,
    "rows": q_rows, "layout": q_layout, "named": q_named, "recovered": q_recovered,
}


def main():
    path, what = sys.argv[1], sys.argv[2]
    if what != "check" and what not in QUERIES:
        print("unknown query: %s" % what, file=sys.stderr)
        return 2
    try:
        root = load(path)
    except (OSError, ET.ParseError) as e:
        print("unreadable: %s" % e, file=sys.stdout if what in ("check", "groups") else sys.stderr)
        return 1
    if what == "check":
        return 0 if root.find("version") is not None else 1
    # A store caught half-way (no group yet, a group without items) answers with what it has.
    try:
        for line in QUERIES[what](root):
            print(line)
    except (AttributeError, TypeError) as e:
        print("incomplete store: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
