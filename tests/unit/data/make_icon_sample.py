#!/usr/bin/env python3
"""Writes icon_sample.ico: three images whose sizes and depths the icon tests know.

  1. 16 x 16, 32 bits, green
  2. 48 x 48,  8 bits, red (palette)
  3. 48 x 48, 32 bits, blue

Every image is fully opaque. Run it again only when the images must change; the .ico is kept in the tree.
"""
import os
import struct


def bitmap_header(w, h, bits, image_bytes):
    # The height counts the colour rows and the mask rows.
    return struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, bits, 0, image_bytes, 0, 0, 0, 0)


def mask_rows(w, h):
    stride = ((w + 31) // 32) * 4
    return b'\0' * (stride * h)  # all zero: every pixel shows


def image_32(w, h, bgr):
    pixels = bytes([bgr[0], bgr[1], bgr[2], 255]) * (w * h)
    mask = mask_rows(w, h)
    return bitmap_header(w, h, 32, len(pixels) + len(mask)) + pixels + mask


def image_8(w, h, bgr):
    palette = bytes([0, 0, 0, 0]) + bytes([bgr[0], bgr[1], bgr[2], 0]) + b'\0' * (254 * 4)
    stride = ((w + 3) // 4) * 4
    rows = (b'\x01' * w + b'\0' * (stride - w)) * h
    mask = mask_rows(w, h)
    return bitmap_header(w, h, 8, len(rows) + len(mask)) + palette + rows + mask


def main():
    images = [
        (16, 16, 32, image_32(16, 16, (0, 200, 0))),
        (48, 48, 8, image_8(48, 48, (0, 0, 220))),
        (48, 48, 32, image_32(48, 48, (220, 0, 0))),
    ]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for w, h, bits, data in images:
        out += struct.pack('<BBBBHHII', w, h, 0, 0, 1, bits, len(data), offset)
        offset += len(data)
    for _, _, _, data in images:
        out += data
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, 'icon_sample.ico'), 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
