#!/usr/bin/env python3
"""Regenerates every picture the program ships in data/: the group skins with their style.ini
files and the loose pictures beside the executable. Deterministic: running it twice gives the
same bytes.

    python3 tools/art/make_art.py            everything
    python3 tools/art/make_art.py Theme11    only the named styles or pictures (e.g. unknown.png)
"""

import multiprocessing
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, HERE)

import pictures  # noqa: E402
import styles  # noqa: E402

DATA = os.path.normpath(os.path.join(HERE, '..', '..', 'data'))
IMAGE = 'background.png'


def build_style(entry):
    kind, name, group, builder, numbers = entry
    folder = os.path.join(DATA, 'styles', kind, name)
    os.makedirs(folder, exist_ok=True)
    builder().save(os.path.join(folder, IMAGE))
    with open(os.path.join(folder, 'style.ini'), 'w', newline='') as f:
        f.write(styles.ini_text(group, IMAGE, numbers))
    return '%s/%s' % (kind, name)


def build_picture(entry):
    name, builder = entry
    builder().save(os.path.join(DATA, name))
    return name


def run(job):
    what, entry = job
    return build_style(entry) if what == 'style' else build_picture(entry)


def main(argv):
    wanted = set(argv)
    jobs = [('style', e) for e in styles.STYLES if not wanted or e[1] in wanted]
    jobs += [('picture', e) for e in pictures.PICTURES if not wanted or e[0] in wanted]
    with multiprocessing.Pool(min(2, os.cpu_count() or 1)) as pool:
        for done in pool.imap_unordered(run, jobs):
            print('wrote', done)


if __name__ == '__main__':
    main(sys.argv[1:])
