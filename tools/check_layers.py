#!/usr/bin/env python3
"""Checks that every include between the folders of src/ points down the layers:
framework < core < items < styles < groups < store < files < groupwindow < dialogs < app;
hook/ stands alone.

usage: check_layers.py [--self-test] [src folder]
    prints each include that points up (or sideways, to a layer that is not below); exit 1 when there is
    one. With --self-test it first checks itself on a small made-up tree and fails when it misjudges it.
    A folder of src/ that is no layer, a layer list in CMakeLists.txt beside src/ that differs from
    ORDER, and includes inside one folder that go round in a circle (a header and its source taken as one
    unit: a.cpp including b.h while b.cpp includes a.h) fail too.
"""
import os
import re
import shutil
import sys
import tempfile

ORDER = ["framework", "core", "items", "styles", "groups", "store", "files", "groupwindow", "dialogs", "app"]
# Folders of src/ outside the chain: the hook library shares nothing with the program; the resources are
# seen by every layer.
APART = ["hook", "resources"]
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


def circles(src):
    """Units (a header with its source) of one folder whose includes lead back to themselves: each circle
    as (folder, sorted unit names)."""
    found = []
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        uses = {}
        for name in sorted(os.listdir(path)):
            unit = os.path.splitext(name)[0]
            with open(os.path.join(path, name), errors="replace") as handle:
                for line in handle:
                    match = INCLUDE.match(line)
                    if match and match.group(1) == folder:
                        other = os.path.splitext(match.group(2))[0]
                        if other != unit:
                            uses.setdefault(unit, set()).add(other)
        # Tarjan's strongly connected components, without recursion.
        index, low, stack, on_stack, counter = {}, {}, [], set(), [0]
        for start in sorted(uses):
            if start in index:
                continue
            work = [(start, iter(sorted(uses.get(start, ()))))]
            index[start] = low[start] = counter[0]
            counter[0] += 1
            stack.append(start)
            on_stack.add(start)
            while work:
                unit, rest = work[-1]
                step = next(rest, None)
                if step is not None:
                    if step not in index:
                        index[step] = low[step] = counter[0]
                        counter[0] += 1
                        stack.append(step)
                        on_stack.add(step)
                        work.append((step, iter(sorted(uses.get(step, ())))))
                    elif step in on_stack:
                        low[unit] = min(low[unit], index[step])
                    continue
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[unit])
                if low[unit] == index[unit]:
                    component = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        component.append(member)
                        if member == unit:
                            break
                    if len(component) > 1:
                        found.append((folder, sorted(component)))
    return found


def unknown_folders(src):
    """Folders of src/ that are neither a layer nor apart: their includes would go unchecked."""
    return sorted(name for name in os.listdir(src)
                  if os.path.isdir(os.path.join(src, name)) and name not in RANK and name not in APART)


def cmake_layers(src):
    """The layer list of CMakeLists.txt beside src/, or None when there is none."""
    path = os.path.join(src, "..", "CMakeLists.txt")
    if not os.path.isfile(path):
        return None
    with open(path, errors="replace") as handle:
        match = re.search(r"set\(TESSALY_LAYERS\s+([^)]*)\)", handle.read())
    return match.group(1).split() if match else None


def self_test():
    """Runs the check over a made-up tree whose wrong includes are known; returns what went wrong."""
    cases = {
        # (folder, file): (include, points the wrong way)
        ("groups", "Model.cpp"): [("items/Item.h", False), ("groups/Other.h", False), ("store/Records.h", True)],
        ("store", "Records.cpp"): [("groups/Group.h", False), ("files/Moves.h", True)],
        ("files", "Moves.cpp"): [("store/Records.h", False), ("groupwindow/Window.h", True)],
        ("groupwindow", "Window.cpp"): [("files/Moves.h", False), ("dialogs/Dialog.h", True),
                                        ("hook/TessalyHook.h", True)],
        ("app", "Main.cpp"): [("groupwindow/Window.h", False), ("dialogs/Dialog.h", False)],
        ("hook", "Hook.cpp"): [("core/Settings.h", True)],
    }
    problems = []
    root = tempfile.mkdtemp(prefix="check_layers_")
    try:
        src = os.path.join(root, "src")
        expected = set()
        for (folder, name), includes in cases.items():
            os.makedirs(os.path.join(src, folder), exist_ok=True)
            path = os.path.join(src, folder, name)
            with open(path, "w") as handle:
                for number, (include, wrong) in enumerate(includes, 1):
                    handle.write('#include "%s"\n' % include)
                    if wrong:
                        expected.add((path, number))
        found = {(path, number) for path, number, _ in upward_includes(src)}
        for path, number in sorted(expected - found):
            problems.append("self-test: missed %s:%d" % (os.path.relpath(path, src), number))
        for path, number in sorted(found - expected):
            problems.append("self-test: wrongly named %s:%d" % (os.path.relpath(path, src), number))
        if unknown_folders(src):
            problems.append("self-test: known folders taken for unknown: %s" % unknown_folders(src))
        if circles(src):
            problems.append("self-test: circles where there are none: %s" % circles(src))
        # A window that includes its menu, whose source includes the window again; and a chain that is
        # no circle.
        for name, include in [("Window.h", "Menu.h"), ("Menu.cpp", "Window.h"), ("Paint.cpp", "Model.h")]:
            with open(os.path.join(src, "groupwindow", name), "w") as handle:
                handle.write('#include "groupwindow/%s"\n' % include)
        if circles(src) != [("groupwindow", ["Menu", "Window"])]:
            problems.append("self-test: the circle Menu <-> Window was judged as %s" % circles(src))
        os.makedirs(os.path.join(src, "stray"))
        if unknown_folders(src) != ["stray"]:
            problems.append("self-test: a folder outside the layers went unnoticed")
    finally:
        shutil.rmtree(root, ignore_errors=True)
    return problems


def main(argv):
    args = argv[1:]
    failed = False
    if args and args[0] == "--self-test":
        args = args[1:]
        problems = self_test()
        for problem in problems:
            print(problem)
        print("self-test: %s" % ("failed" if problems else "passed"))
        failed = bool(problems)
    src = args[0] if args else os.path.join(os.path.dirname(__file__), "..", "src")
    found = upward_includes(src)
    for path, number, line in found:
        print("%s:%d: %s" % (os.path.relpath(path), number, line))
    print("%d upward include(s)" % len(found))
    for folder, units in circles(src):
        print("src/%s: the includes of %s go round in a circle" % (folder, ", ".join(units)))
        failed = True
    for name in unknown_folders(src):
        print("src/%s is no layer: add it to ORDER here and to TESSALY_LAYERS in CMakeLists.txt" % name)
        failed = True
    listed = cmake_layers(src)
    if listed is not None and listed != ORDER:
        print("CMakeLists.txt lists the layers %s, this check %s" % (" ".join(listed), " ".join(ORDER)))
        failed = True
    return 1 if found or failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
