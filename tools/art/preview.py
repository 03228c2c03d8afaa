#!/usr/bin/env python3
"""Contact sheet of the shipped group styles, drawn the way the program places them.

Each style is shown as sample groups (line, circle or vertical layout, several icon sizes, one
magnified item, reflections clipped like the program clips them, a name caption) over a flat
mid-grey and over a photo-like wallpaper, so a skin can be judged before it ships.

    python3 tools/art/preview.py [output.png]      (default /tmp/tessaly_styles.png)
"""

import configparser
import math
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import (Img, RoundRect, Ellipse, Intersect, Polygon, Circle, Noise, clamp, mix_c, ramp, hexc,  # noqa: E402
                    read_png, sample_bilinear)

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', '..', 'data')


def scaled(v, S):
    return int(math.floor((S + 10) * (v / 34.0) + 0.5))


def rnd(v):
    return int(math.floor(v + 0.5))


class Style:
    def __init__(self, folder):
        cp = configparser.ConfigParser(interpolation=None, strict=False)
        cp.optionxform = str.lower
        with open(os.path.join(folder, 'style.ini'), encoding='latin-1') as f:
            cp.read_string(f.read())

        def geti(sec, key):
            for s in cp.sections():
                if s.lower() == sec.lower() and cp.has_option(s, key):
                    v = cp.get(s, key).strip()
                    return int(v) if v else 0
            return 0

        def gets(sec, key):
            for s in cp.sections():
                if s.lower() == sec.lower() and cp.has_option(s, key):
                    return cp.get(s, key)
            return ''
        self.name = os.path.basename(folder.rstrip('/'))
        self.img = read_png(os.path.join(folder, gets('background', 'image')))
        self.off = [geti('background', k) for k in ('left_offset', 'top_offset', 'right_offset', 'bottom_offset')]
        self.brd = [geti('background', k) for k in ('left_width', 'top_height', 'right_width', 'bottom_height')]
        self.clip = gets('reflection', 'clip_path')
        self.caption = geti('Name', 'bottom_offset')

    def clip_shape(self, R, s):
        text = self.clip.replace(' ', '')
        shape = None
        if 'polyline' in text:
            nums = [int(p) if p.strip('-') else 0 for p in text.replace('polyline', '').replace('ellipse', '').split(',')]
            if len(nums) % 2:
                nums.append(0)
            if len(nums) >= 6:
                pts = []
                for i in range(0, len(nums), 2):
                    x, y = nums[i], nums[i + 1]
                    pts.append((rnd(x * s) + (R[2] if x < 0 else R[0]), rnd(y * s) + (R[3] if y < 0 else R[1])))
                shape = Polygon(pts)
        if 'ellipse' in text:
            nums = [int(p) if p.strip('-') else 0 for p in text.split('ellipse')[1].split(',')]
            if len(nums) >= 4:
                l, t, r, b = nums[:4]
                x0, y0 = R[0] + rnd(l * s), R[1] + rnd(t * s)
                x1, y1 = R[2] - rnd(r * s), R[3] - rnd(b * s)
                shape = Ellipse((x0 + x1) / 2.0, (y0 + y1) / 2.0, (x1 - x0) / 2.0, (y1 - y0) / 2.0)
        return shape


def draw_piece(dst, src, drect, srect):
    dl, dt, dr, db = drect
    sx, sy, sw, sh = srect
    if dr <= dl or db <= dt or sw <= 0 or sh <= 0:
        return
    fx = sw / float(dr - dl)
    fy = sh / float(db - dt)
    taps_x = max(1, int(math.ceil(fx)))
    taps_y = max(1, int(math.ceil(fy)))
    for y in range(max(0, dt), min(dst.h, db)):
        for x in range(max(0, dl), min(dst.w, dr)):
            acc = [0.0] * 4
            for j in range(taps_y):
                for i in range(taps_x):
                    u = sx + (x - dl + (i + 0.5) / taps_x) * fx
                    v = sy + (y - dt + (j + 0.5) / taps_y) * fy
                    u = min(max(u, sx + 0.5), sx + sw - 0.5)
                    v = min(max(v, sy + 0.5), sy + sh - 0.5)
                    c = sample_bilinear(src, u, v)
                    for k in range(4):
                        acc[k] += c[k]
            n = taps_x * taps_y
            sa = acc[3] / n
            if sa <= 0:
                continue
            o = y * dst.w + x
            k = 1 - sa
            dst.r[o] = acc[0] / n + dst.r[o] * k
            dst.g[o] = acc[1] / n + dst.g[o] * k
            dst.b[o] = acc[2] / n + dst.b[o] * k
            dst.a[o] = sa + dst.a[o] * k


def nine_slice(dst, style, rect, S):
    img = style.img
    IW, IH = img.w, img.h
    LW, TH, RW, BH = style.brd
    o = [scaled(v, S) for v in style.off]
    Fl, Ft, Fr, Fb = rect[0] + o[0], rect[1] + o[1], rect[2] - o[2], rect[3] - o[3]
    pieces = [
        ((Fl + LW, Ft + TH, Fr - RW, Fb - BH), (LW, TH, IW - LW - RW - 1, IH - TH - BH)),
        ((Fl, Ft + TH, Fl + LW, Fb - BH), (0, TH, LW, IH - TH - BH)),
        ((Fr - RW, Ft + TH, Fr, Fb - BH), (IW - RW, TH, RW, IH - TH - BH)),
        ((Fl + LW, Ft, Fr - RW, Ft + TH), (LW, 0, IW - LW - RW - 1, TH)),
        ((Fl + LW, Fb - BH, Fr - RW, Fb), (LW, IH - BH, IW - LW - RW - 1, BH)),
        ((Fl, Ft, Fl + LW, Ft + TH), (0, 0, LW, TH)),
        ((Fr - RW, Ft, Fr, Ft + TH), (IW - RW, 0, RW, TH)),
        ((Fr - RW, Fb - BH, Fr, Fb), (IW - RW, IH - BH, RW, BH)),
        ((Fl, Fb - BH, Fl + LW, Fb), (0, IH - BH, LW, BH)),
    ]
    for d, s in pieces:
        draw_piece(dst, img, d, s)


# ------------------------------------------------------------------ stand-in icons

ICON_COLOURS = [('#5fb8ff', '#1660c8'), ('#ffd36b', '#e8781a'), ('#8ef0a0', '#22994a'),
                ('#ff8a9a', '#c8243e'), ('#c6a6ff', '#6a3cc8'), ('#7ff0ea', '#129a9a'),
                ('#f4f4f4', '#9aa4b0'), ('#ffb070', '#b04a10')]
_icon_cache = {}


def icon(size, k):
    key = (size, k % len(ICON_COLOURS))
    if key in _icon_cache:
        return _icon_cache[key]
    img = Img(size, size)
    top, bot = ICON_COLOURS[k % len(ICON_COLOURS)]
    t0, t1 = hexc(top), hexc(bot)
    m = size * 0.08
    body = RoundRect(m, m, size - m, size - m, size * 0.2)
    img.paint(body, lambda x, y: mix_c(t0, t1, clamp((y - m) / (size - 2 * m))))
    glyph = Circle(size / 2.0, size / 2.0 + size * 0.04, size * 0.2)
    img.paint(glyph, (1, 1, 1, 0.85))
    gloss = Intersect(body, Ellipse(size / 2.0, m + size * 0.12, size * 0.36, size * 0.2))
    img.paint(gloss, lambda x, y: (1, 1, 1, 0.45 * clamp(1 - (y - m) / (size * 0.3))))
    _icon_cache[key] = img
    return img


def place(dst, src, x, y, clip_mask=None):
    for j in range(src.h):
        ty = y + j
        if ty < 0 or ty >= dst.h:
            continue
        for i in range(src.w):
            tx = x + i
            if tx < 0 or tx >= dst.w:
                continue
            s = j * src.w + i
            sa = src.a[s]
            if sa <= 0:
                continue
            o = ty * dst.w + tx
            f = clip_mask[o] if clip_mask is not None else 1.0
            if f <= 0:
                continue
            k = 1 - sa * f
            dst.r[o] = src.r[s] * f + dst.r[o] * k
            dst.g[o] = src.g[s] * f + dst.g[o] * k
            dst.b[o] = src.b[s] * f + dst.b[o] * k
            dst.a[o] = sa * f + dst.a[o] * k


def reflection(src, full):
    h = src.h
    out = Img(src.w, h)
    for y in range(h):
        if full:
            sy = h - 1 - y
            f = 1.0 if h == 1 else 1.0 - y / float(h - 1)
        else:
            n = h // 2 + 1
            if y >= h // 2:
                continue
            sy = h - 1 - y
            f = 1.0 - y / float(n)
        for x in range(src.w):
            s = sy * src.w + x
            o = y * src.w + x
            out.r[o], out.g[o], out.b[o], out.a[o] = src.r[s] * f, src.g[s] * f, src.b[s] * f, src.a[s] * f
    return out


def mask_of(dst, shape):
    if shape is None:
        return None
    m = [0.0] * (dst.w * dst.h)
    for y in range(dst.h):
        for x in range(dst.w):
            m[y * dst.w + x] = shape.coverage(x + 0.5, y + 0.5)
    return m


_caption_cache = {}


def caption(text):
    if text in _caption_cache:
        return _caption_cache[text]
    out = '/tmp/_tessaly_caption_%d.png' % abs(hash(text))
    font = '/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf'
    subprocess.run(['/usr/bin/convert', '-background', 'none', '-fill', 'white', '-font', font, '-pointsize', '14',
                    'label:' + text, '(', '+clone', '-background', 'black', '-shadow', '90x1.2+1+1', ')', '+swap',
                    '-background', 'none', '-layers', 'merge', '+repage', 'PNG32:' + out],
                   check=True)
    img = read_png(out)
    _caption_cache[text] = img
    return img


# ------------------------------------------------------------------ the three layouts

def line_group(style, S, n, name='', hover=None):
    C = S + 10
    H = int(C * 15 / 17)
    M = int(math.floor(C * 1.7 + 0.5))
    Wr = n * C + (n - 1) * 5
    PL, PT = M // 4, 3 * M // 4
    PR, PB = max(Wr, 100) + M // 4 + M // 2, H + 3 * M // 4
    band = 19 if name else 0
    W, Hh = (PR - PL) + M // 2, H + M + band
    pic = Img(W, Hh)
    R = (0, 0, W, Hh - band)
    nine_slice(pic, style, R, S)
    off = ((PR - PL) - Wr) // 2
    items = []
    x = 0
    for i in range(n):
        cx = PL + off + x + C / 2.0
        x += C + 5
        cy = PT + (PB - PT) / 2.0 - C / 2.0 - 2
        items.append([cx, cy, C])
    if hover is not None:
        px, py = items[hover][0], items[hover][1]
        for it in items:
            d = max(0.0, math.hypot(it[0] - px, it[1] - py) - 7)
            s = it[2]
            L, Rr = s * M / float(C), 0.7 * C
            if d < Rr:
                v = min(L + (s - L) * d / Rr, L)
                v = int(math.floor(v + 0.5))
                it[2] = (v // 2) * 2
    clip = mask_of(pic, style.clip_shape(R, C / 34.0))
    for k, (cx, cy, s) in sorted(enumerate(items), key=lambda e: e[1][2]):
        ic = icon(int(s) + 1, k)
        place(pic, ic, int(math.floor(cx - s / 2.0)), int(math.floor(cy - s / 2.0)))
        if style.clip:
            place(pic, reflection(ic, False), int(math.floor(cx - s / 2.0)), int(math.floor(cy + s / 2.0)), clip)
    if name:
        cap = caption(name)
        place(pic, cap, (W - cap.w) // 2, Hh - 19 - style.caption)
    return pic


def circle_group(style, S, n, name='', hover=None):
    x_ = S + 10
    N = lambda v: int(math.floor(v + 0.5))  # noqa: E731
    W = N(x_ * 100 / 17)
    Eh = int(math.floor(x_ * 25 / 17))
    smin, smax, m = N(x_ * 14 / 17), N(x_ * 20 / 17), N(x_ * 24 / 17)
    band = 19 if name else 0
    Hh = m // 4 + Eh + m + band
    pic = Img(W, Hh)
    El, Er = m // 4, W - m // 4
    Eb = Hh - m // 4 - m // 8 - band
    Et = Eb - Eh
    R = (0, 0, W, Hh - band)
    nine_slice(pic, style, R, S)
    c = (Er - El) / 2.0
    rx = (Er - El) / 2.0 - smax // 2
    ry = Eh / 2.0
    k = (smax - smin) / float(Eh)
    d = 2 * math.pi / n
    a = 3 * math.pi / 2
    items = []
    for i in range(n):
        x, y = rx * math.cos(a), ry * math.sin(a)
        size = smax - k * abs(ry + y)
        items.append([El + c + x, Et + (Eb - Et) - ry - (y + size / 2 + 3), size, i])
        a -= d
    if hover is not None:
        px, py = items[hover][0], items[hover][1]
        for it in items:
            dd = math.hypot(it[0] - px, it[1] - py)
            s = it[2]
            L, Rr = s * m / float(smin), 0.7 * smax
            if dd < Rr:
                v = min(L + (s - L) * dd / Rr, L)
                it[2] = (int(math.floor(v + 0.5)) // 2) * 2
    clip = mask_of(pic, style.clip_shape(R, x_ / 34.0))
    for cx, cy, s, i in sorted(items, key=lambda e: (e[1], e[0])):
        ic = icon(int(s) + 1, i)
        if style.clip:
            place(pic, reflection(ic, True), N(cx - s / 2), N(cy + s / 2 + 1), clip)
        place(pic, ic, N(cx - s / 2), N(cy - s / 2))
    if name:
        cap = caption(name)
        place(pic, cap, (W - cap.w) // 2, Hh - 19 - style.caption)
    return pic


def vertical_group(style, S, n, hover=None):
    C = S + 10
    M = int(math.floor(C * 1.7 + 0.5))
    Lc = n * C + (n - 1) * 5
    W = M + 20
    Hh = max(Lc + (M - C) + 20, 5 + 2 * C + (M - C) + 20)
    pic = Img(W, Hh)
    nine_slice(pic, style, (0, 0, W, Hh), S)
    off = (Hh - Lc) // 2
    items = []
    y = 0
    for i in range(n):
        items.append([W / 2.0, off + y + C / 2.0, C])
        y += C + 5
    if hover is not None:
        px, py = items[hover][0], items[hover][1]
        for it in items:
            d = max(0.0, math.hypot(it[0] - px, it[1] - py) - 7)
            s = it[2]
            L, Rr = s * M / float(C), 0.7 * C
            if d < Rr:
                it[2] = (int(math.floor(min(L + (s - L) * d / Rr, L) + 0.5)) // 2) * 2
    for k, (cx, cy, s) in sorted(enumerate(items), key=lambda e: e[1][2]):
        place(pic, icon(int(s) + 1, k + 3), int(math.floor(cx - s / 2.0)), int(math.floor(cy - s / 2.0)))
    return pic


# ------------------------------------------------------------------ backdrops and sheet

def wallpaper(w, h):
    img = Img(w, h)
    nz = Noise(7)
    sky = [(0.0, hexc('#1d3b6e')), (0.45, hexc('#5d8fc4')), (0.62, hexc('#f0b27a')), (0.7, hexc('#c9743e')),
           (0.85, hexc('#3b4f2c')), (1.0, hexc('#1c2616'))]
    for y in range(h):
        for x in range(w):
            t = (y % 900) / 900.0 + (nz.fbm(x / 90.0, y / 60.0) - 0.5) * 0.12
            c = ramp(sky, t)
            o = y * w + x
            img.r[o], img.g[o], img.b[o], img.a[o] = c[0], c[1], c[2], 1.0
    import random
    r = random.Random(3)
    for _ in range(int(w * h / 30000)):
        cx, cy, rr = r.uniform(0, w), r.uniform(0, h * 0.55), r.uniform(8, 30)
        img.paint(Circle(cx, cy, rr), (1, 0.95, 0.85, 0.07))
    return img


def flat(w, h, grey):
    img = Img(w, h)
    for o in range(w * h):
        img.r[o] = img.g[o] = img.b[o] = grey
        img.a[o] = 1.0
    return img


def style_dirs(kind):
    root = os.path.join(DATA, 'styles', kind)
    return sorted(os.path.join(root, d) for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)))


def samples(kind, style):
    if kind == 'line':
        return [line_group(style, 24, 4, style.name, hover=1), line_group(style, 16, 6),
                line_group(style, 48, 3, 'Large', hover=2)]
    if kind == 'circle':
        return [circle_group(style, 24, 6, style.name), circle_group(style, 16, 4),
                circle_group(style, 40, 5, 'Large', hover=0)]
    return [vertical_group(style, 24, 4, hover=2), vertical_group(style, 16, 3), vertical_group(style, 48, 3)]


def build_sheet(out, kinds=('line', 'circle', 'vertical'), only=None):
    rows = []
    for kind in kinds:
        for d in style_dirs(kind):
            if only and os.path.basename(d) not in only:
                continue
            st = Style(d)
            rows.append(samples(kind, st))
            print('rendered', kind, st.name, file=sys.stderr)
    gap = 14
    half_w = max(sum(p.w for p in r) + gap * (len(r) + 1) for r in rows)
    total_h = sum(max(p.h for p in r) + gap for r in rows) + gap
    sheet = Img(half_w * 2, total_h)
    sheet.composite(flat(half_w, total_h, 0.5), 0, 0)
    sheet.composite(wallpaper(half_w, total_h), half_w, 0)
    y = gap
    for r in rows:
        for base in (0, half_w):
            x = base + gap
            for p in r:
                sheet.composite(p, x, y)
                x += p.w + gap
        y += max(p.h for p in r) + gap
    sheet.save(out)
    print('wrote', out, file=sys.stderr)


if __name__ == '__main__':
    args = sys.argv[1:]
    target = args[0] if args else '/tmp/tessaly_styles.png'
    kinds = tuple(args[1].split(',')) if len(args) > 1 else ('line', 'circle', 'vertical')
    only = args[2].split(',') if len(args) > 2 else None
    build_sheet(target, kinds, only)
