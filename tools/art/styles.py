"""The group skins delivered with the program: their pictures and their style.ini numbers.

Offsets and clip coordinates are in reference pixels (icon size 24, where a line group is
88 pixels high and a circle group 200 x 110); border sizes are pixels of the picture.
"""

import math

from raster import Noise, clamp, smoothstep, mix, mix_c, ramp, hexc, Ellipse, Grow, Band, Intersect
from shapes3d import (ShelfGeometry, shelf, PanelGeometry, panel, DiscGeometry, disc, Rect, inner_rim,
                      lit_rim)


def rgba(h, a=1.0):
    return hexc(h, a)


# ================================================================== shared materials

def brushed(nz, x, y, along_x=True):
    """Fine anisotropic streaks of brushed metal, 0..1 around 0.5: every pixel row (or column) has
    its own tone that drifts slowly along the stroke."""
    u, v = (x, y) if along_x else (y, x)
    row = int(math.floor(v))
    h = ((row * 73856093) ^ 19349663) & 0xFFFF
    tone = (h % 1000) / 1000.0
    drift = nz.at(u / 160.0, v * 0.9 + 31.0)
    fine = nz.at(u / 45.0, v * 2.7 + 7.0)
    return clamp(0.45 * tone + 0.35 * drift + 0.2 * fine)


def wood_grain(nz, u, v, scale=1.0):
    """Warm grain along u; v runs across the grain. Returns 0 (dark late wood) .. 1 (light early wood)."""
    warp = nz.fbm(u / (120.0 * scale), v / (14.0 * scale), 3)
    rings = 0.5 + 0.5 * math.sin((v / scale) * 0.8 + warp * 9.0)
    late = smoothstep(0.78, 0.98, rings)
    fibre = nz.at(u / 30.0, v * 2.2 / scale)
    return clamp(0.72 - 0.42 * late + 0.2 * (fibre - 0.5) + 0.12 * (warp - 0.5))


def amber(t, a=1.0):
    return ramp([(0.0, rgba('#5a2a0c', a)), (0.55, rgba('#a35a1e', a)), (1.0, rgba('#e0a65a', a))], t)


# ================================================================== line: shelves

def line_glass_shelf():
    g = ShelfGeometry()

    def floor(x, y):
        t = g.depth(y)
        c = mix_c(rgba('#a9cbe8', 0.30), rgba('#e6f2ff', 0.52), t ** 1.3)
        # A brighter band where the floor meets the front edge, like light caught in the glass.
        glow = smoothstep(0.72, 1.0, t) * 0.22
        return mix(c[0], 1, glow), mix(c[1], 1, glow), mix(c[2], 1, glow), c[3] + glow * 0.5

    def face(x, y):
        t = clamp((y - g.front) / float(g.face))
        return ramp([(0.0, rgba('#ffffff', 0.95)), (0.25, rgba('#c7e2f7', 0.75)), (0.7, rgba('#5d88ad', 0.7)),
                     (1.0, rgba('#27445f', 0.8))], t)
    return shelf(g, floor, face, back_rim=(1, 1, 1, 0.7), side_rim=(1, 1, 1, 0.55), shadow=0.5)


def line_metal_shelf():
    g = ShelfGeometry(back=8, front=35, face=7)
    nz = Noise(11)

    def floor(x, y):
        t = g.depth(y)
        v = ramp([(0.0, (0.84,) * 4), (0.6, (0.70,) * 4), (1.0, (0.8,) * 4)], t)[0] + (brushed(nz, x, y) - 0.5) * 0.13
        tint = (v * 0.98, v * 0.99, v * 1.02)
        return tint[0], tint[1], tint[2], 0.96

    def face(x, y):
        t = clamp((y - g.front) / float(g.face))
        c = ramp([(0.0, rgba('#ffffff')), (0.18, rgba('#e9edf1')), (0.55, rgba('#9aa3ad')),
                  (1.0, rgba('#4e555d'))], t)
        s = (brushed(nz, x, y * 0.3 + 200) - 0.5) * 0.08
        return c[0] + s, c[1] + s, c[2] + s, 1.0
    return shelf(g, floor, face, back_rim=(1, 1, 1, 0.9), side_rim=(1, 1, 1, 0.6), front_rim=(1, 1, 1, 1.0),
                 face_bottom=(0.1, 0.1, 0.12, 0.6), shadow=0.55)


def line_amber_shelf():
    g = ShelfGeometry(back=8, front=35, face=7)
    nz = Noise(23)

    def floor(x, y):
        t = g.depth(y)
        grain = wood_grain(nz, x, (y - g.back) * 1.4 + 3)
        c = amber(grain * 0.8 + 0.2 * t, 0.97)
        lac = smoothstep(0.55, 1.0, t) * 0.18
        return mix(c[0], 1.0, lac), mix(c[1], 0.93, lac), mix(c[2], 0.8, lac), c[3]

    def face(x, y):
        t = clamp((y - g.front) / float(g.face))
        grain = wood_grain(nz, x, y * 2.0 + 60, 0.6)
        c = amber(grain * 0.55, 1.0)
        shade = ramp([(0.0, (1.25, 1.1, 0.9, 1)), (0.3, (1.0, 1.0, 1.0, 1)), (1.0, (0.55, 0.5, 0.45, 1))], t)
        return c[0] * shade[0], c[1] * shade[1], c[2] * shade[2], 1.0
    return shelf(g, floor, face, back_rim=(1, 0.85, 0.6, 0.55), side_rim=(1, 0.85, 0.6, 0.45),
                 front_rim=(1, 0.93, 0.78, 0.95), face_bottom=(0.15, 0.06, 0.0, 0.7), shadow=0.55)


# ================================================================== line: panels

PANEL_W, PANEL_H = 200, 74


def line_smoke_panel():
    g = PanelGeometry(PANEL_W, PANEL_H, radius=12)

    def body(x, y):
        v = g.v(y)
        return ramp([(0.0, rgba('#3a414c', 0.5)), (0.5, rgba('#1b1f25', 0.58)), (1.0, rgba('#07080a', 0.72))], v)

    def floor_line(img):
        # A faint lit floor behind the lower half, where the items' reflections fall.
        img.paint(Intersect(Grow(g.body, -2), Rect(0, 30, g.W, g.H)),
                  lambda x, y: (0.55, 0.65, 0.8, 0.10 * smoothstep(30, 44, y) * (1 - smoothstep(44, 68, y))))
    return panel(g, body, rim_top=(1, 1, 1, 0.55), rim_bottom=(1, 1, 1, 0.1), gloss=0.12,
                 outline=(0, 0, 0, 0.55), shadow=0.45, extra=floor_line)


def line_light_panel():
    g = PanelGeometry(PANEL_W, PANEL_H, radius=14)

    def body(x, y):
        v = g.v(y)
        return ramp([(0.0, rgba('#ffffff', 0.62)), (0.55, rgba('#f6f3ee', 0.45)), (1.0, rgba('#e9e4dc', 0.55))], v)
    return panel(g, body, rim_top=(1, 1, 1, 0.95), rim_bottom=(1, 1, 1, 0.6), rim_width=1.6,
                 outline=(0.3, 0.28, 0.25, 0.22), gloss=0.35, gloss_height=0.45, shadow=0.22, shadow_blur=3.5,
                 inner_glow=((1, 1, 1, 0.55), 6.0))


def line_ice_panel():
    g = PanelGeometry(PANEL_W, PANEL_H, radius=10)
    nz = Noise(5)

    def body(x, y):
        v = g.v(y)
        c = ramp([(0.0, rgba('#e3f4ff', 0.5)), (0.5, rgba('#b9e0f7', 0.36)), (1.0, rgba('#97cdee', 0.5))], v)
        # Frost creeps in from the rim and thins out towards the middle; the grain is drawn out
        # along the row so that a stretched centre still looks natural.
        rim = 1.0 - smoothstep(0.0, 11.0, -g.body.sdf(x, y))
        grain = nz.fbm(x / 40.0, y / 2.2, 3)
        frost = clamp(rim ** 1.5 * 0.8 + (grain - 0.5) * 0.35 + 0.12)
        return (mix(c[0], 1.0, frost * 0.8), mix(c[1], 1.0, frost * 0.7), mix(c[2], 1.0, frost * 0.5),
                clamp(c[3] + frost * 0.35))

    def crystals(img):
        # Cold inner edge: cyan to the bottom, white to the top.
        img.paint(inner_rim(g.body, 3.0), lit_rim(g.body, 3.0, (1, 1, 1, 0.5), (0.55, 0.85, 1.0, 0.55)))
    return panel(g, body, rim_top=(1, 1, 1, 1.0), rim_bottom=(0.75, 0.93, 1.0, 0.8), rim_width=1.3,
                 outline=(0.1, 0.3, 0.45, 0.45), gloss=0.28, gloss_height=0.42, shadow=0.3, extra=crystals)


def line_aurora_panel():
    g = PanelGeometry(PANEL_W, PANEL_H, radius=12)
    nz = Noise(9)

    def body(x, y):
        u, v = g.u(x), g.v(y)
        base = ramp([(0.0, rgba('#0d1b3a', 0.72)), (1.0, rgba('#04070f', 0.82))], v)
        hue = ramp([(0.0, rgba('#27d3b0')), (0.5, rgba('#2f7bea')), (1.0, rgba('#9a4ee8'))], u)
        glow = (1 - smoothstep(0.25, 1.0, v)) * 0.35 * (0.8 + 0.4 * nz.at(u * 6, 3.0))
        return (mix(base[0], hue[0], glow), mix(base[1], hue[1], glow), mix(base[2], hue[2], glow), base[3])
    return panel(g, body, rim_top=(0.8, 0.95, 1, 0.7), rim_bottom=(0.6, 0.7, 1, 0.15), gloss=0.14,
                 outline=(0, 0, 0.05, 0.55), shadow=0.45)


# ================================================================== circle: platforms

def circle_glass():
    g = DiscGeometry()

    def top(x, y):
        r, a = g.polar(x, y)
        c = mix_c(rgba('#b8d6f0', 0.30), rgba('#e9f4ff', 0.5), clamp((y - (g.cy - g.ry)) / (2 * g.ry)) ** 1.2)
        ring = smoothstep(0.8, 1.0, r) * 0.18
        return mix(c[0], 1, ring), mix(c[1], 1, ring), mix(c[2], 1, ring), c[3] + ring * 0.4

    def side(x, y):
        t = clamp((y - g.cy) / (g.ry + g.t))
        ends = abs((x - g.cx) / g.rx) ** 4
        c = ramp([(0.0, rgba('#dceeff', 0.85)), (0.55, rgba('#6f98bd', 0.7)), (1.0, rgba('#27435e', 0.8))], t)
        return mix(c[0], 0.1, ends * 0.4), mix(c[1], 0.15, ends * 0.4), mix(c[2], 0.25, ends * 0.4), c[3]
    return disc(g, top, side, rim=(1, 1, 1, 0.95), back_rim=(1, 1, 1, 0.45), shadow=0.5)


def circle_metal():
    g = DiscGeometry()
    nz = Noise(31)

    def top(x, y):
        r, a = g.polar(x, y)
        # Turned metal: streaks run around the centre; two broad lights sweep across.
        s = 0.6 * nz.at(r * 55.0, a * 0.8) + 0.4 * nz.at(r * 140.0, a * 2.5 + 9)
        sweep = 0.5 + 0.5 * math.cos(2 * (a + 0.6))
        v = 0.58 + 0.25 * sweep ** 2 + (s - 0.5) * 0.14
        return v * 0.98, v * 0.99, v * 1.02, 0.97

    def side(x, y):
        t = clamp((y - g.cy) / (g.ry + g.t))
        u = (x - g.cx) / g.rx
        v = ramp([(0.0, (0.98, 0.98, 0.98, 1)), (0.5, (0.62, 0.65, 0.69, 1)), (1.0, (0.3, 0.32, 0.35, 1))], t)
        k = 1.0 - 0.45 * abs(u) ** 3
        return v[0] * k, v[1] * k, v[2] * k, 1.0

    def groove(img):
        inner = Ellipse(g.cx, g.cy, g.rx * 0.84, g.ry * 0.84)
        img.paint(Band(inner, 1.0), lambda x, y: (0, 0, 0, 0.18) if y < g.cy else (1, 1, 1, 0.3))
    return disc(g, top, side, rim=(1, 1, 1, 1.0), back_rim=(1, 1, 1, 0.7), edge=(0, 0, 0, 0.55), shadow=0.55,
                extra=groove)


def circle_smoke():
    g = DiscGeometry()

    def top(x, y):
        r, a = g.polar(x, y)
        v = clamp((y - (g.cy - g.ry)) / (2 * g.ry))
        c = ramp([(0.0, rgba('#2a3039', 0.62)), (1.0, rgba('#0c0e12', 0.75))], v)
        glow = (1 - smoothstep(0.0, 0.9, r)) * 0.12
        return mix(c[0], 0.6, glow), mix(c[1], 0.7, glow), mix(c[2], 0.85, glow), c[3]

    def side(x, y):
        t = clamp((y - g.cy) / (g.ry + g.t))
        return ramp([(0.0, rgba('#5a6470', 0.85)), (1.0, rgba('#050607', 0.9))], t)
    return disc(g, top, side, rim=(1, 1, 1, 0.7), back_rim=(1, 1, 1, 0.25), edge=(0, 0, 0, 0.6), shadow=0.45)


def circle_ice():
    g = DiscGeometry()
    nz = Noise(17)

    def top(x, y):
        r, a = g.polar(x, y)
        v = clamp((y - (g.cy - g.ry)) / (2 * g.ry))
        c = ramp([(0.0, rgba('#e4f6ff', 0.55)), (1.0, rgba('#a9d8f2', 0.5))], v)
        f = (nz.fbm(x / 9.0, y / 6.0, 3) - 0.5) * 0.3
        edge = smoothstep(0.75, 1.0, r) * 0.35
        return (clamp(c[0] + f * 0.3 + edge * 0.2), clamp(c[1] + f * 0.25 + edge * 0.1), clamp(c[2] + f * 0.2),
                clamp(c[3] + f * 0.3 + edge * 0.3))

    def side(x, y):
        t = clamp((y - g.cy) / (g.ry + g.t))
        return ramp([(0.0, rgba('#ffffff', 0.9)), (0.45, rgba('#9fd6f5', 0.75)), (1.0, rgba('#3b86b8', 0.8))], t)
    return disc(g, top, side, rim=(1, 1, 1, 1.0), back_rim=(0.85, 0.97, 1, 0.6), edge=(0.05, 0.25, 0.4, 0.5),
                shadow=0.35)


def circle_amber():
    g = DiscGeometry()
    nz = Noise(41)

    def top(x, y):
        r, a = g.polar(x, y)
        # A slice of a trunk: growth rings, slightly wobbly, around the centre.
        wob = nz.fbm(math.cos(a) * 2 + 5, math.sin(a) * 2 + 5, 3) * 0.1
        rr = (r + wob) * 8.5
        ring = 0.5 + 0.5 * math.cos(rr * 2 * math.pi)
        late = smoothstep(0.8, 0.98, ring)
        fine = nz.at(r * 70, a * 10)
        t = clamp(0.8 - 0.3 * late + 0.16 * (fine - 0.5) - 0.12 * r)
        c = amber(t, 0.97)
        # Lacquer catching the light towards the front.
        sheen = smoothstep(0.4, 1.0, clamp((y - g.cy) / g.ry)) * 0.15
        return mix(c[0], 1, sheen), mix(c[1], 0.9, sheen), mix(c[2], 0.75, sheen), c[3]

    def side(x, y):
        t = clamp((y - g.cy) / (g.ry + g.t))
        u = (x - g.cx) / g.rx
        bark = wood_grain(nz, y * 3.0, x * 0.9, 0.7)
        c = mix_c(rgba('#4a2409'), rgba('#8f5120'), bark * 0.6 + 0.2)
        k = (1.15 - 0.6 * t) * (1.0 - 0.45 * abs(u) ** 3)
        return c[0] * k, c[1] * k, c[2] * k, 1.0
    return disc(g, top, side, rim=(1, 0.9, 0.7, 0.9), back_rim=(1, 0.85, 0.6, 0.35), edge=(0.1, 0.03, 0, 0.6),
                shadow=0.55)


# ================================================================== vertical: columns

COL_W, COL_H = 72, 150


def vertical_frost():
    g = PanelGeometry(COL_W, COL_H, left=3, top=2, right=3, bottom=5, radius=12)

    def body(x, y):
        u = g.u(x)
        c = ramp([(0.0, rgba('#f2f8ff', 0.55)), (0.5, rgba('#d8e8f6', 0.38)), (1.0, rgba('#c3d8ec', 0.5))], u)
        return c
    return panel(g, body, rim_top=(1, 1, 1, 0.95), rim_bottom=(1, 1, 1, 0.35), rim_width=1.4,
                 outline=(0.15, 0.2, 0.3, 0.35), gloss=0.0, shadow=0.3,
                 extra=lambda img: img.paint(Intersect(Grow(g.body, -2), Rect(0, 0, g.W * 0.42, g.H)),
                                             lambda x, y: (1, 1, 1, 0.22 * (1 - smoothstep(4, g.W * 0.42, x)))))


def vertical_titanium():
    g = PanelGeometry(COL_W, COL_H, left=3, top=2, right=3, bottom=5, radius=10)
    nz = Noise(13)

    def body(x, y):
        u = g.u(x)
        # Brushed along the column; light falls from the left.
        v = mix(0.78, 0.56, u) + (brushed(nz, x, y, along_x=False) - 0.5) * 0.16
        return v * 0.97, v * 0.99, v * 1.03, 0.97

    def bevel(img):
        img.paint(inner_rim(g.body, 3.0), lit_rim(g.body, 3.0, (1, 1, 1, 0.7), (0, 0, 0, 0.35)))
    return panel(g, body, rim_top=(1, 1, 1, 1.0), rim_bottom=(0.2, 0.22, 0.25, 0.6), rim_width=1.0,
                 outline=(0.05, 0.05, 0.06, 0.6), gloss=0.0, shadow=0.5, extra=bevel)


def vertical_smoke():
    g = PanelGeometry(COL_W, COL_H, left=3, top=2, right=3, bottom=5, radius=12)

    def body(x, y):
        u = g.u(x)
        return ramp([(0.0, rgba('#2f353f', 0.66)), (0.5, rgba('#171a20', 0.72)), (1.0, rgba('#0a0b0e', 0.78))], u)

    def sheen(img):
        img.paint(Intersect(Grow(g.body, -1.5), Rect(0, 0, g.W * 0.5, g.H)),
                  lambda x, y: (1, 1, 1, 0.12 * (1 - smoothstep(3, g.W * 0.5, x))))
    return panel(g, body, rim_top=(1, 1, 1, 0.55), rim_bottom=(1, 1, 1, 0.12), gloss=0.0,
                 outline=(0, 0, 0, 0.55), shadow=0.45, extra=sheen)


# ================================================================== catalogue

SHELF_INI = dict(offsets=(2, 36, 2, 0), borders=(20, 10, 20, 17),
                 clip='polyline 16,44, -16,44, -5,-15, 5,-15', caption=1)
SHELF_INI_2 = dict(offsets=(2, 36, 2, 0), borders=(20, 10, 20, 17),
                   clip='polyline 16,44, -16,44, -5,-16, 5,-16', caption=1)
PANEL_INI = dict(offsets=(6, 12, 6, 2), borders=(22, 22, 22, 24),
                 clip='polyline 12,16, -12,16, -12,-11, 12,-11', caption=2)
DISC_INI = dict(offsets=(0, 0, 0, 0), borders=(4, 4, 4, 4), clip='ellipse 14,33,14,13', caption=0)
COLUMN_INI = dict(offsets=(3, 3, 3, 3), borders=(22, 24, 22, 24), clip='', caption=0)

STYLES = [
    # kind, name, picker order, builder, numbers
    ('line', 'Theme11', 1, line_glass_shelf, SHELF_INI),
    ('line', 'Theme12', 2, line_smoke_panel, PANEL_INI),
    ('line', 'Theme13', 3, line_metal_shelf, SHELF_INI_2),
    ('line', 'Theme14', 4, line_light_panel, PANEL_INI),
    ('line', 'Theme15', 5, line_ice_panel, PANEL_INI),
    ('line', 'Theme16', 6, line_amber_shelf, SHELF_INI_2),
    ('line', 'Theme17', 7, line_aurora_panel, PANEL_INI),
    ('circle', 'Theme6', 1, circle_glass, DISC_INI),
    ('circle', 'Theme7', 2, circle_metal, DISC_INI),
    ('circle', 'Theme8', 3, circle_smoke, DISC_INI),
    ('circle', 'Theme9', 4, circle_ice, DISC_INI),
    ('circle', 'Theme10', 5, circle_amber, DISC_INI),
    ('vertical', 'Theme1', 1, vertical_frost, COLUMN_INI),
    ('vertical', 'Theme2', 2, vertical_titanium, COLUMN_INI),
    ('vertical', 'Theme3', 3, vertical_smoke, COLUMN_INI),
]


def ini_text(group, image, numbers):
    lo, to, ro, bo = numbers['offsets']
    lw, th, rw, bh = numbers['borders']
    lines = ['[StyleGroup]', 'group=%d' % group, '',
             '[background]', 'image=%s' % image,
             'left_offset=%d' % lo, 'top_offset=%d' % to, 'right_offset=%d' % ro, 'bottom_offset=%d' % bo,
             'left_width=%d' % lw, 'top_height=%d' % th, 'right_width=%d' % rw, 'bottom_height=%d' % bh, '']
    if numbers['clip']:
        lines += ['[reflection]', 'clip_path=%s' % numbers['clip'], '']
    lines += ['[Name]', 'bottom_offset=%d' % numbers['caption'], '']
    return '\r\n'.join(lines)
