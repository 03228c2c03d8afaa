"""The loose pictures beside the executable and the application emblem.

unknown.png        fallback picture of an item whose icon cannot be found (64 x 64)
arrow_down.png     sign drawn over a dragged item above a stack (48 x 48)
disappearance.png  puff played where an item is dropped out of every group: a vertical strip of
                   square frames (64 wide, 8 frames)
stand_line.png     first background of the line kind before the chosen style is applied
stand_circle.png   the same for the circle kind
style_ctrl.png     backdrop behind the single-style preview
logo_tb.png        the logo of the about box
"""

import math
import random

from raster import (Img, RoundRect, Ellipse, Polygon, Circle, Union, Intersect, Grow, Band, Stroke, Noise, clamp,
                    mix, mix_c, ramp, hexc)
from shapes3d import Rect, lit_rim, inner_rim, DiscGeometry, disc


def rgba(h, a=1.0):
    return hexc(h, a)


def vgrad(y0, y1, stops):
    return lambda x, y: ramp(stops, clamp((y - y0) / float(y1 - y0)))


# ------------------------------------------------------------------ unknown.png

def unknown():
    img = Img(64, 64)
    fold = 13.0
    x0, y0, x1, y1 = 12.5, 5.5, 51.5, 59.0
    page = Grow(Polygon([(x0 + 1.5, y0 + 1.5), (x1 - fold + 0.6, y0 + 1.5), (x1 - 1.5, y0 + fold - 0.6),
                         (x1 - 1.5, y1 - 1.5), (x0 + 1.5, y1 - 1.5)]), 1.5)
    img.paint(page, vgrad(y0, y1, [(0.0, rgba('#ffffff')), (0.6, rgba('#f1f4f7')), (1.0, rgba('#dde3ea'))]))
    # Faint lines of text.
    for i, (a, b) in enumerate([(19, 38), (19, 45), (19, 45), (19, 41), (19, 45), (19, 33)]):
        yy = 24.5 + i * 5.5
        img.paint(Stroke(a, yy, b, yy, 1.7), (0.62, 0.68, 0.75, 0.75))
    img.paint(Band(page, 1.0), (0.42, 0.47, 0.53, 0.75))
    # The turned-down corner with its own small shadow on the page.
    flap = Polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)])
    img.shadow_over(Intersect(Grow(flap, -0.5), page), 1.6, dx=-1.2, dy=1.4, alpha=0.35)
    img.paint(Grow(Polygon([(x1 - fold + 0.8, y0 + 0.8), (x1 - fold + 0.8, y0 + fold - 0.8),
                            (x1 - 0.8, y0 + fold - 0.8)]), 0.8),
              lambda x, y: mix_c(rgba('#ffffff'), rgba('#c9d2dc'), clamp((x - (x1 - fold)) / fold)))
    img.paint(Band(Grow(flap, -0.2), 1.0), (0.42, 0.47, 0.53, 0.6))
    img.shadow(page, 2.2, dy=1.6, alpha=0.45)
    return img


# ------------------------------------------------------------------ arrow_down.png

def arrow():
    img = Img(48, 48)
    shaft = RoundRect(17.5, 4, 30.5, 26, 3.5)
    head = Grow(Polygon([(9.5, 23), (38.5, 23), (24, 40.5)]), 1.8)
    shape = Union(shaft, head)
    img.paint(shape, vgrad(4, 42, [(0.0, rgba('#b6f7a9')), (0.45, rgba('#4fcf5f')), (1.0, rgba('#1b8a37'))]))
    img.paint(Intersect(Grow(shape, -1.5), Rect(0, 0, 24, 48)), (1, 1, 1, 0.22))
    img.paint(inner_rim(shape, 2.0), lit_rim(shape, 2.0, (1, 1, 1, 0.7), (0.0, 0.3, 0.05, 0.4)))
    img.paint(Band(Grow(shape, 0.9), 1.8), (1, 1, 1, 0.95))
    img.shadow(Grow(shape, 1.8), 1.8, dy=1.5, alpha=0.5)
    return img


# ------------------------------------------------------------------ disappearance.png

def disappearance(frame=64, frames=8):
    strip = Img(frame, frame * frames)
    rnd = random.Random(4)
    puffs = [(k * 2 * math.pi / 9 + rnd.uniform(-0.25, 0.25), rnd.uniform(0.75, 1.0), rnd.uniform(0.75, 1.1))
             for k in range(9)]
    puffs += [(k * 2 * math.pi / 4 + 0.5, rnd.uniform(0.15, 0.35), rnd.uniform(0.9, 1.2)) for k in range(4)]
    sparks = [(i * 2 * math.pi / 6 + rnd.uniform(-0.3, 0.3), rnd.uniform(0.8, 1.1)) for i in range(6)]
    c = frame / 2.0
    for i in range(frames):
        t = i / float(frames - 1)
        f = Img(frame, frame)
        spread = 5 + 17 * (1 - (1 - t) ** 2)
        size = 7 + 6 * t
        fade = (1 - t) ** 1.3
        # Back to front so the lower, darker puffs are covered by the lit ones above them.
        for ang, dist, sz in sorted(puffs, key=lambda p: math.sin(p[0]) * p[1]):
            cx = c + math.cos(ang) * spread * dist
            cy = c + math.sin(ang) * spread * dist * 0.8 - 4 * t
            r = size * sz
            soft = 0.8 + 2.2 * t

            def paint(x, y, cx=cx, cy=cy, r=r):
                # A soft ball of smoke lit from the upper left.
                lx, ly = (x - cx) / r, (y - cy) / r
                light = clamp(0.75 - 0.35 * (lx * 0.6 + ly * 0.8))
                v = mix(0.72, 1.0, light)
                return v * 0.97, v * 0.98, v, 0.8 * fade
            blob = Circle(cx, cy, r)
            m = f.mask(blob, soft)
            for y in range(frame):
                for x in range(frame):
                    o = y * frame + x
                    cov = m[o]
                    if cov <= 0.002:
                        continue
                    cr, cg, cb, ca = paint(x + 0.5, y + 0.5)
                    a = cov * ca
                    k = 1 - a
                    f.r[o] = cr * a + f.r[o] * k
                    f.g[o] = cg * a + f.g[o] * k
                    f.b[o] = cb * a + f.b[o] * k
                    f.a[o] = a + f.a[o] * k
        # A few glints thrown outwards, gone before the cloud.
        for ang, dist in sparks:
            rr = (8 + 22 * t) * dist
            sx, sy = c + math.cos(ang) * rr, c + math.sin(ang) * rr
            a = clamp(1.3 * (1 - t) ** 2.2)
            if a <= 0.02:
                continue
            glow = Circle(sx, sy, 3.2)
            f.paint(glow, lambda x, y, sx=sx, sy=sy: (1, 0.97, 0.85, a * 0.5 * clamp(1 - math.hypot(x - sx, y - sy) / 3.2)))
            l = 3.6 * (1 - 0.4 * t)
            f.paint(Union(Stroke(sx - l, sy, sx + l, sy, 0.7), Stroke(sx, sy - l, sx, sy + l, 0.7)), (1, 1, 1, a))
        strip.composite(f, 0, i * frame)
    return strip


# ------------------------------------------------------------------ stands

def stand_line():
    img = Img(200, 60)
    body = Ellipse(100, 30, 94, 20)
    img.paint(body, lambda x, y: (1, 1, 1, 0.18 + 0.32 * clamp(1 - math.hypot((x - 100) / 94, (y - 30) / 20))))
    img.paint(Band(Grow(body, -0.6), 1.2), lambda x, y: (1, 1, 1, mix(0.35, 0.9, clamp((y - 10) / 40))))
    img.shadow(body, 3.0, dy=3, alpha=0.35)
    return img


def stand_circle():
    g = DiscGeometry(W=200, H=110, cx=100, cy=65, rx=88, ry=34, thick=6)
    return disc(g, lambda x, y: (1, 1, 1, 0.2 + 0.25 * clamp(1 - g.polar(x, y)[0])),
                lambda x, y: (1, 1, 1, 0.55), rim=(1, 1, 1, 0.9), back_rim=(1, 1, 1, 0.4), edge=(0, 0, 0, 0.25),
                shadow=0.35)


# ------------------------------------------------------------------ style_ctrl.png

def style_ctrl():
    w, h = 300, 160
    img = Img(w, h)
    nz = Noise(19)
    sky = [(0.0, rgba('#2c4f7c')), (0.55, rgba('#5c86ad')), (0.78, rgba('#9cb3bf')), (1.0, rgba('#6a7f77'))]
    for y in range(h):
        for x in range(w):
            t = y / float(h) + (nz.fbm(x / 70.0, y / 40.0, 3) - 0.5) * 0.1
            cr, cg, cb, _ = ramp(sky, t)
            # A soft light from the upper left and a gentle vignette.
            glow = 0.18 * math.exp(-(((x - 80) / 120.0) ** 2 + ((y - 30) / 70.0) ** 2))
            vig = 1 - 0.28 * (((x - w / 2) / (w / 2)) ** 2 * 0.6 + ((y - h / 2) / (h / 2)) ** 2 * 0.4)
            o = y * w + x
            img.r[o] = clamp((cr + glow) * vig)
            img.g[o] = clamp((cg + glow) * vig)
            img.b[o] = clamp((cb + glow * 0.8) * vig)
            img.a[o] = 1.0
    # A faint glass edge so the control reads as a little window onto a desktop.
    frame = RoundRect(0.5, 0.5, w - 0.5, h - 0.5, 0.0)
    img.paint(inner_rim(frame, 3.0), lit_rim(frame, 3.0, (1, 1, 1, 0.35), (0, 0, 0, 0.25)))
    return img


# ------------------------------------------------------------------ emblem (logo and application icon)

def tile(img, x0, y0, s, top, bottom, u, glyph, small):
    r = s * 0.22
    body = RoundRect(x0, y0, x0 + s, y0 + s, r)
    img.shadow_over(body, max(0.6, 3.0 * u), dy=2.0 * u, alpha=0.45)
    img.paint(body, vgrad(y0, y0 + s, [(0.0, rgba(top)), (1.0, rgba(bottom))]))
    if not small:
        img.paint(Intersect(Grow(body, -1.0 * u - 0.3), Rect(x0, y0, x0 + s, y0 + s * 0.48)),
                  lambda x, y: (1, 1, 1, 0.42 * (1 - clamp((y - y0) / (s * 0.48)))))
    rim = max(0.8, 1.6 * u)
    img.paint(inner_rim(body, rim), lit_rim(body, rim, (1, 1, 1, 0.8), (0, 0, 0, 0.25)))
    if glyph and s > 9:
        cx, cy = x0 + s / 2.0, y0 + s * 0.54
        fr = RoundRect(cx - s * 0.27, cy - s * 0.2, cx + s * 0.27, cy + s * 0.2, s * 0.05)
        img.paint(fr, (1, 1, 1, 0.95))
        if s > 14:
            # A small picture with a hill and a sun: "an item", not any particular program.
            inner = Grow(fr, -max(1.0, s * 0.045))
            img.paint(inner, vgrad(cy - s * 0.2, cy + s * 0.2, [(0, rgba('#bfe6ff')), (1, rgba('#6fb8f2'))]))
            img.paint(Intersect(inner, Ellipse(cx - s * 0.06, cy + s * 0.28, s * 0.3, s * 0.22)), rgba('#3aa55a'))
            img.paint(Circle(cx + s * 0.12, cy - s * 0.06, s * 0.06), rgba('#ffe27a'))
    return body


def emblem(size, panel_top=112, side=60, big=98, floor=196):
    """Glass panel holding a row of tiles, the middle one magnified as under the pointer.
    Coordinates are given for a 256 box and scaled to the size."""
    img = Img(size, size)
    u = size / 256.0
    small = size <= 32
    bottom = 230
    panel = RoundRect(6 * u, panel_top * u, 250 * u, bottom * u, 28 * u)
    img.paint(panel, vgrad(panel_top * u, bottom * u, [(0.0, rgba('#58b9ee', 0.96)), (0.55, rgba('#2a73c4', 0.96)),
                                                       (1.0, rgba('#163a82', 0.98))]))
    # Floor of the panel in front of the tiles, with a bright front edge.
    fy = (floor + 8) * u
    img.paint(Intersect(Grow(panel, -1.0 * u), Rect(0, fy, size, size)), (0.02, 0.08, 0.25, 0.35))
    line = max(0.6 * u, 0.5)
    img.paint(Intersect(Grow(panel, -2.5 * u), Rect(0, fy - line, size, fy + line)), (1, 1, 1, 0.75))
    if not small:
        gh = (floor - panel_top) * 0.6
        img.paint(Intersect(Grow(panel, -1.5 * u), Rect(0, panel_top * u, size, (panel_top + gh) * u)),
                  lambda x, y: (1, 1, 1, 0.3 * (1 - clamp((y - panel_top * u) / (gh * u)))))
    rim = max(1.0, 2.0 * u)
    img.paint(inner_rim(panel, rim), lit_rim(panel, rim, (1, 1, 1, 0.9), (1, 1, 1, 0.25)))
    img.paint(Band(Grow(panel, 0.5), max(0.8, 1.2 * u)), (0.03, 0.1, 0.3, 0.6))
    img.shadow(panel, max(0.8, 5 * u), dy=4 * u, alpha=0.45)
    gap = (244 - 2 * side - big) / 4.0
    tiles = [(6 + gap, side, '#ffd56a', '#ef7f16'), (250 - gap - side, side, '#93f0a6', '#23a04c'),
             (128 - big / 2.0, big, '#8fd3ff', '#1f63d6')]
    for x0, s, top, bot in tiles:
        magnified = s == big
        ss = s * u
        x = x0 * u
        base = (floor + (4 if magnified else 0)) * u  # the magnified tile comes forward a little
        y = base - ss
        if not small:
            # Mirror image on the floor, fading downwards, kept inside the panel.
            ref = Img(size, size)
            tile(ref, x, y, ss, top, bot, u, magnified, small)
            limit = min(size, int((bottom - 4) * u))
            for yy in range(int(base), min(limit, int(base + ss * 0.45))):
                src = int(2 * base - yy - 1)
                k = 0.32 * (1 - (yy - base) / (ss * 0.45))
                for xx in range(max(0, int(x) - 1), min(size, int(x + ss + 2))):
                    o, so = yy * size + xx, src * size + xx
                    a = ref.a[so] * k
                    if a <= 0:
                        continue
                    img.r[o] = ref.r[so] * k + img.r[o] * (1 - a)
                    img.g[o] = ref.g[so] * k + img.g[o] * (1 - a)
                    img.b[o] = ref.b[so] * k + img.b[o] * (1 - a)
                    img.a[o] = a + img.a[o] * (1 - a)
        tile(img, x, y, ss, top, bot, u, magnified, small)
    return img


def app_icon(size):
    """The program's icon: the emblem drawn taller so that it fills the square."""
    art = emblem(size, panel_top=104, side=54, big=118, floor=198)
    # Centre the drawing in the square: it stands in the lower part of the emblem box.
    out = Img(size, size)
    out.composite(art, 0, -int(round(34 * size / 256.0)))
    return out


def logo():
    # The about box stretches the logo over a box of about 160 x 166 pixels, so the picture has
    # that shape; it is drawn larger to stay sharp when scaled down.
    w, h = 248, 256
    out = Img(w, h)
    halo = Ellipse(w / 2.0, 118, 118, 80)
    out.paint(halo, lambda x, y: (0.55, 0.8, 1.0, 0.28 * clamp(1 - math.hypot((x - w / 2.0) / 118, (y - 118) / 80.0)) ** 1.5))
    art = emblem(w, panel_top=108, side=58, big=96, floor=192)
    dy = -50
    out.composite(art, 0, dy)
    # A faint reflection of the panel on an imagined glossy desk below it.
    mirror_at = int(round(226 * w / 256.0)) + dy + 6
    for y in range(mirror_at, h):
        src = 2 * mirror_at - y - dy
        if not 0 <= src < art.h:
            continue
        k = 0.22 * (1 - (y - mirror_at) / 60.0)
        if k <= 0:
            continue
        for x in range(w):
            o, so = y * w + x, src * w + x
            a = art.a[so] * k
            if a <= 0:
                continue
            out.r[o] = art.r[so] * k + out.r[o] * (1 - a)
            out.g[o] = art.g[so] * k + out.g[o] * (1 - a)
            out.b[o] = art.b[so] * k + out.b[o] * (1 - a)
            out.a[o] = a + out.a[o] * (1 - a)
    return out


ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def write_icon_pngs(folder):
    import os
    names = []
    for s in ICON_SIZES:
        path = os.path.join(folder, 'icon%d.png' % s)
        app_icon(s).save(path)
        names.append(path)
    return names


PICTURES = [
    ('unknown.png', unknown),
    ('arrow_down.png', arrow),
    ('disappearance.png', disappearance),
    ('stand_line.png', stand_line),
    ('stand_circle.png', stand_circle),
    ('style_ctrl.png', style_ctrl),
    ('logo_tb.png', logo),
]


if __name__ == '__main__':
    import sys
    # Used by tools/make_icon.sh: writes icon<size>.png for every icon size into a folder.
    print('\n'.join(write_icon_pngs(sys.argv[1])))
