#!/usr/bin/env python3
"""Checks OCR output against expected lines, in order, tolerating OCR's small misreadings.

usage: match_lines.py EXPECTED_FILE [ENCODING] < ocr.txt
Each expected line must match a later OCR line closely (similarity >= 0.75); prints what it saw.
"""
import difflib
import sys


def norm(s):
    return "".join(ch for ch in s.lower() if ch.isalnum())


def main():
    encoding = sys.argv[2] if len(sys.argv) > 2 else "utf-8"
    with open(sys.argv[1], encoding=encoding) as f:
        expected = [l.strip() for l in f if l.strip()]
    seen = [l.strip() for l in sys.stdin.read().splitlines() if l.strip()]
    pos = 0
    for want in expected:
        for i in range(pos, len(seen)):
            if difflib.SequenceMatcher(None, norm(want), norm(seen[i])).ratio() >= 0.75:
                pos = i + 1
                break
        else:
            print("missing or out of order: %r\nOCR saw:\n  %s" % (want, "\n  ".join(seen)))
            return 1
    if len(seen) != len(expected):
        print("expected %d entries, OCR saw %d:\n  %s" % (len(expected), len(seen), "\n  ".join(seen)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
