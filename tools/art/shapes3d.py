"""Builders for the three kinds of group backgrounds: a shelf seen in perspective, a flat rounded
panel, a round platform (for the carousel) and a narrow column.

Every builder takes material callbacks so one geometry serves glass, metal, smoke, wood and ice.
A material callback gets (x, y) and returns a straight-alpha colour (r, g, b, a).
"""

import math

from raster import (Img, RoundRect, Ellipse, Polygon, Union, Subtract, Grow, Stroke, Band, Intersect,
                    clamp, smoothstep, mix_c)


class Rect(RoundRect):
    def __init__(self, x0, y0, x1, y1):
        RoundRect.__init__(self, x0, y0, x1, y1, 0.0)


def lit_rim(shape, width, top, bottom, power=1.0):
    """Paint for an inner rim whose colour follows the outline's facing: top-facing parts take the
    first colour, bottom-facing parts the second (a light from above)."""
    def paint(x, y):
        d = -shape.sdf(x, y)
        f = clamp(1.0 - d / width) if d >= 0 else 1.0
        nx, ny = shape.normal(x, y)
        t = clamp((ny + 1.0) / 2.0) ** power
        c = mix_c(top, bottom, t)
        return c[0], c[1], c[2], c[3] * f
    return paint


def inner_rim(shape, width):
    return Subtract(shape, Grow(shape, -width))


# ------------------------------------------------------------------ line: shelf in perspective

class ShelfGeometry:
    def __init__(self, W=200, H=52, back=8, front=36, face=6, inset_back=16, inset_front=4):
        self.W, self.H = W, H
        self.back, self.front, self.face = back, front, face
        self.ib, self.inf = inset_back, inset_front
        self.floor = Polygon([(inset_back, back), (W - inset_back, back), (W - inset_front, front),
                              (inset_front, front)])
        self.face_shape = Union(Rect(inset_front, front - 0.5, W - inset_front, front + face - 1.5),
                                RoundRect(inset_front, front, W - inset_front, front + face, 1.6))
        self.whole = Union(self.floor, self.face_shape)

    def depth(self, y):
        """0 at the back edge of the floor, 1 at its front edge."""
        return clamp((y - self.back) / float(self.front - self.back))


def shelf(g, floor_paint, face_paint, back_rim=(1, 1, 1, 0.55), side_rim=(1, 1, 1, 0.35),
          front_rim=(1, 1, 1, 0.95), face_bottom=(0, 0, 0, 0.35), shadow=0.45, floor_shadow=0.0,
          extra=None):
    img = Img(g.W, g.H)
    img.paint(g.floor, floor_paint)
    img.paint(g.face_shape, face_paint)
    if extra:
        extra(img)
    # Edges: the back rim catches the light thinly, the front edge strongly.
    img.paint(Stroke(g.ib + 0.5, g.back + 0.5, g.W - g.ib - 0.5, g.back + 0.5, 1.0), back_rim)
    for sx in (1, -1):
        x0 = g.ib + 0.5 if sx > 0 else g.W - g.ib - 0.5
        x1 = g.inf + 0.5 if sx > 0 else g.W - g.inf - 0.5
        img.paint(Stroke(x0, g.back + 0.5, x1, g.front - 0.2, 1.0),
                  lambda x, y, c=side_rim: (c[0], c[1], c[2], c[3] * (0.4 + 0.6 * g.depth(y))))
    img.paint(Stroke(g.inf + 1.2, g.front + 0.6, g.W - g.inf - 1.2, g.front + 0.6, 1.1), front_rim)
    img.paint(Stroke(g.inf + 1.5, g.front + g.face - 0.6, g.W - g.inf - 1.5, g.front + g.face - 0.6, 1.0),
              face_bottom)
    if floor_shadow:
        img.shadow(g.floor, 3.0, dy=3.0, alpha=floor_shadow)
    img.shadow(g.face_shape, 2.2, dy=2.5, alpha=shadow)
    img.shadow(Rect(g.inf + 4, g.front + g.face - 2, g.W - g.inf - 4, g.front + g.face + 1), 4.0, dy=2.0,
               alpha=shadow * 0.5)
    return img


# ------------------------------------------------------------------ line and vertical: rounded panel

class PanelGeometry:
    def __init__(self, W, H, left=4, top=3, right=4, bottom=6, radius=12):
        self.W, self.H = W, H
        self.x0, self.y0, self.x1, self.y1 = left, top, W - right, H - bottom
        self.body = RoundRect(left, top, W - right, H - bottom, radius)
        self.radius = radius

    def v(self, y):
        return clamp((y - self.y0) / float(self.y1 - self.y0))

    def u(self, x):
        return clamp((x - self.x0) / float(self.x1 - self.x0))


def panel(g, body_paint, rim_top=(1, 1, 1, 0.6), rim_bottom=(1, 1, 1, 0.12), rim_width=1.2,
          outline=(0, 0, 0, 0.45), gloss=0.18, gloss_height=0.48, shadow=0.4, shadow_blur=3.0,
          shadow_dy=2.5, extra=None, inner_glow=None):
    img = Img(g.W, g.H)
    img.paint(g.body, body_paint)
    if inner_glow:
        colour, width = inner_glow
        img.paint(inner_rim(g.body, width), lambda x, y: (colour[0], colour[1], colour[2],
                                                          colour[3] * clamp(1 + g.body.sdf(x, y) / width) ** 2))
    if extra:
        extra(img)
    if gloss:
        # A soft sheen across the upper part, kept inside the body by a slightly smaller shape.
        inner = Grow(g.body, -1.5)
        top = g.y0
        hh = (g.y1 - g.y0) * gloss_height

        def sheen(x, y):
            t = (y - top) / hh
            a = gloss * (1.0 - smoothstep(0.0, 1.0, t))
            return 1, 1, 1, a
        img.paint(Intersect(inner, Rect(g.x0, g.y0, g.x1, g.y0 + hh + 1)), sheen)
    img.paint(inner_rim(g.body, rim_width), lit_rim(g.body, rim_width, rim_top, rim_bottom, 1.5))
    if outline:
        img.paint(Band(Grow(g.body, 0.5), 1.0), outline)
    if shadow:
        img.shadow(g.body, shadow_blur, dy=shadow_dy, alpha=shadow)
    return img


# ------------------------------------------------------------------ circle: round platform

class DiscGeometry:
    def __init__(self, W=300, H=165, cx=150.0, cy=97.5, rx=133.0, ry=52.0, thick=9.0):
        self.W, self.H = W, H
        self.cx, self.cy, self.rx, self.ry, self.t = cx, cy, rx, ry, thick
        self.top = Ellipse(cx, cy, rx, ry)
        self.side = Union(Ellipse(cx, cy + thick, rx, ry), Rect(cx - rx, cy, cx + rx, cy + thick))
        self.whole = Union(self.top, self.side)

    def polar(self, x, y):
        """Normalised radius (0 centre, 1 rim) and angle on the top face."""
        px, py = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        return math.hypot(px, py), math.atan2(py, px)


def disc(g, top_paint, side_paint, rim=(1, 1, 1, 0.85), back_rim=(1, 1, 1, 0.35), edge=(0, 0, 0, 0.4),
         shadow=0.45, extra=None):
    img = Img(g.W, g.H)
    img.paint(g.side, side_paint)
    img.paint(g.top, top_paint)
    if extra:
        extra(img)

    # Thin lit rim on the top face: bright at the front edge, fainter at the back.
    def rim_paint(x, y):
        r, a = g.polar(x, y)
        front = clamp(math.sin(a))  # 1 at the front (screen bottom), 0 at the back half
        c = mix_c(back_rim, rim, front ** 0.7)
        return c
    img.paint(Band(Grow(g.top, -0.6), 1.2), rim_paint)
    # Lower edge of the side.
    bottom = Ellipse(g.cx, g.cy + g.t, g.rx, g.ry)
    img.paint(Intersect(Band(Grow(bottom, -0.6), 1.2), Rect(0, g.cy + g.t, g.W, g.H)), edge)
    img.shadow(g.whole, 4.0, dy=3.5, alpha=shadow)
    return img
