"""A small anti-aliased software rasteriser for the shipped artwork.

Only the Python standard library is used, so the art can be regenerated on any build machine.
Shapes are signed distance fields (negative inside); a pixel's coverage is taken from the
distance at its centre, which gives a one-pixel smooth edge without supersampling. Pictures hold
premultiplied RGBA floats in 0..1 and are written as straight-alpha 8-bit PNG files.
"""

import math
import random
import struct
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return a + (b - a) * t


def mix_c(c0, c1, t):
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(len(c0)))


def hexc(s, a=1.0):
    s = s.lstrip('#')
    return (int(s[0:2], 16) / 255.0, int(s[2:4], 16) / 255.0, int(s[4:6], 16) / 255.0, a)


def ramp(stops, t):
    """Colour at t of a gradient given as [(position, (r, g, b, a)), ...] sorted by position."""
    if t <= stops[0][0]:
        return stops[0][1]
    for i in range(1, len(stops)):
        p1, c1 = stops[i]
        if t <= p1:
            p0, c0 = stops[i - 1]
            u = (t - p0) / (p1 - p0) if p1 > p0 else 1.0
            return mix_c(c0, c1, u)
    return stops[-1][1]


# ---------------------------------------------------------------- shapes (signed distances)

class Shape:
    bbox = (-1e9, -1e9, 1e9, 1e9)

    def sdf(self, x, y):
        raise NotImplementedError

    def coverage(self, x, y):
        return clamp(0.5 - self.sdf(x, y))

    def normal(self, x, y):
        e = 0.5
        dx = self.sdf(x + e, y) - self.sdf(x - e, y)
        dy = self.sdf(x, y + e) - self.sdf(x, y - e)
        n = math.hypot(dx, dy) or 1.0
        return dx / n, dy / n


class RoundRect(Shape):
    def __init__(self, x0, y0, x1, y1, r):
        self.cx, self.cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
        self.hx, self.hy = (x1 - x0) / 2.0, (y1 - y0) / 2.0
        self.r = min(r, self.hx, self.hy)
        self.bbox = (x0 - 1, y0 - 1, x1 + 1, y1 + 1)

    def sdf(self, x, y):
        qx = abs(x - self.cx) - self.hx + self.r
        qy = abs(y - self.cy) - self.hy + self.r
        out = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return out + min(max(qx, qy), 0.0) - self.r


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.bbox = (cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1)

    def sdf(self, x, y):
        px, py = (x - self.cx), (y - self.cy)
        k0 = math.hypot(px / self.rx, py / self.ry)
        k1 = math.hypot(px / (self.rx * self.rx), py / (self.ry * self.ry))
        if k1 == 0.0:
            return -min(self.rx, self.ry)
        return k0 * (k0 - 1.0) / k1


class Polygon(Shape):
    def __init__(self, pts):
        self.p = [(float(a), float(b)) for a, b in pts]
        xs = [a for a, _ in self.p]
        ys = [b for _, b in self.p]
        self.bbox = (min(xs) - 1, min(ys) - 1, max(xs) + 1, max(ys) + 1)

    def sdf(self, x, y):
        p = self.p
        n = len(p)
        d = 1e18
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = p[i]
            vjx, vjy = p[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            ee = ex * ex + ey * ey
            t = clamp((wx * ex + wy * ey) / ee) if ee else 0.0
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)


class Circle(Ellipse):
    def __init__(self, cx, cy, r):
        Ellipse.__init__(self, cx, cy, r, r)

    def sdf(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.rx


class Union(Shape):
    def __init__(self, *shapes):
        self.s = shapes
        self.bbox = (min(a.bbox[0] for a in shapes), min(a.bbox[1] for a in shapes),
                     max(a.bbox[2] for a in shapes), max(a.bbox[3] for a in shapes))

    def sdf(self, x, y):
        return min(a.sdf(x, y) for a in self.s)


class Intersect(Shape):
    def __init__(self, *shapes):
        self.s = shapes
        self.bbox = (max(a.bbox[0] for a in shapes), max(a.bbox[1] for a in shapes),
                     min(a.bbox[2] for a in shapes), min(a.bbox[3] for a in shapes))

    def sdf(self, x, y):
        return max(a.sdf(x, y) for a in self.s)


class Subtract(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.bbox = a.bbox

    def sdf(self, x, y):
        return max(self.a.sdf(x, y), -self.b.sdf(x, y))


class Grow(Shape):
    """The shape moved outwards by d pixels (inwards for negative d)."""

    def __init__(self, a, d):
        self.a, self.d = a, d
        b = a.bbox
        self.bbox = (b[0] - d, b[1] - d, b[2] + d, b[3] + d)

    def sdf(self, x, y):
        return self.a.sdf(x, y) - self.d


class Band(Shape):
    """Ring of the given width centred on the outline of a shape."""

    def __init__(self, a, width):
        self.a, self.w = a, width / 2.0
        b = a.bbox
        self.bbox = (b[0] - width, b[1] - width, b[2] + width, b[3] + width)

    def sdf(self, x, y):
        return abs(self.a.sdf(x, y)) - self.w


class Stroke(Shape):
    """A line segment with round caps."""

    def __init__(self, x0, y0, x1, y1, width):
        self.a = (x0, y0)
        self.b = (x1, y1)
        self.r = width / 2.0
        self.bbox = (min(x0, x1) - width, min(y0, y1) - width, max(x0, x1) + width, max(y0, y1) + width)

    def sdf(self, x, y):
        ax, ay = self.a
        bx, by = self.b
        ex, ey = bx - ax, by - ay
        ee = ex * ex + ey * ey
        t = clamp(((x - ax) * ex + (y - ay) * ey) / ee) if ee else 0.0
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - self.r


# ---------------------------------------------------------------- noise

class Noise:
    """Smooth value noise on a hashed lattice, deterministic for a seed."""

    def __init__(self, seed):
        rnd = random.Random(seed)
        self.perm = list(range(512))
        rnd.shuffle(self.perm)
        self.perm += self.perm
        self.val = [rnd.random() for _ in range(512)]

    def at(self, x, y):
        xi, yi = math.floor(x), math.floor(y)
        fx, fy = x - xi, y - yi
        xi &= 511
        yi &= 511
        p, v = self.perm, self.val
        a = v[p[p[xi] + yi]]
        b = v[p[p[(xi + 1) & 511] + yi]]
        c = v[p[p[xi] + ((yi + 1) & 511)]]
        d = v[p[p[(xi + 1) & 511] + ((yi + 1) & 511)]]
        ux = fx * fx * (3 - 2 * fx)
        uy = fy * fy * (3 - 2 * fy)
        return mix(mix(a, b, ux), mix(c, d, ux), uy)

    def fbm(self, x, y, octaves=4):
        s, amp, tot = 0.0, 1.0, 0.0
        for _ in range(octaves):
            s += self.at(x, y) * amp
            tot += amp
            x, y, amp = x * 2.03 + 17.1, y * 2.03 + 5.3, amp * 0.5
        return s / tot


# ---------------------------------------------------------------- pictures

class Img:
    def __init__(self, w, h):
        self.w, self.h = w, h
        n = w * h
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def _span(self, bbox):
        x0 = max(0, int(math.floor(bbox[0])))
        y0 = max(0, int(math.floor(bbox[1])))
        x1 = min(self.w, int(math.ceil(bbox[2])) + 1)
        y1 = min(self.h, int(math.ceil(bbox[3])) + 1)
        return x0, y0, x1, y1

    def paint(self, shape, paint, opacity=1.0, mode='over'):
        """Composite paint(x, y) -> (r, g, b, a) (straight alpha) through the shape's coverage.

        mode 'over' draws on top, 'under' behind what is there, 'erase' removes coverage * a.
        """
        x0, y0, x1, y1 = self._span(shape.bbox)
        R, G, B, A, w = self.r, self.g, self.b, self.a, self.w
        const = paint if isinstance(paint, tuple) else None
        for y in range(y0, y1):
            py = y + 0.5
            row = y * w
            for x in range(x0, x1):
                px = x + 0.5
                cov = shape.coverage(px, py)
                if cov <= 0.0:
                    continue
                cr, cg, cb, ca = const if const else paint(px, py)
                sa = ca * cov * opacity
                if sa <= 0.0:
                    continue
                i = row + x
                if mode == 'over':
                    k = 1.0 - sa
                    R[i] = cr * sa + R[i] * k
                    G[i] = cg * sa + G[i] * k
                    B[i] = cb * sa + B[i] * k
                    A[i] = sa + A[i] * k
                elif mode == 'under':
                    k = 1.0 - A[i]
                    R[i] += cr * sa * k
                    G[i] += cg * sa * k
                    B[i] += cb * sa * k
                    A[i] += sa * k
                elif mode == 'erase':
                    k = 1.0 - sa
                    R[i] *= k
                    G[i] *= k
                    B[i] *= k
                    A[i] *= k
                elif mode == 'add':
                    R[i] = min(1.0, R[i] + cr * sa)
                    G[i] = min(1.0, G[i] + cg * sa)
                    B[i] = min(1.0, B[i] + cb * sa)
                elif mode == 'atop':
                    # Only where there is already paint; keeps the existing alpha.
                    da = A[i]
                    k = 1.0 - sa
                    R[i] = cr * sa * da + R[i] * k
                    G[i] = cg * sa * da + G[i] * k
                    B[i] = cb * sa * da + B[i] * k

    def mask(self, shape, blur=0.0, dx=0.0, dy=0.0):
        """Coverage of a shape as a float list, optionally offset and softened."""
        m = [0.0] * (self.w * self.h)
        x0, y0, x1, y1 = self._span((shape.bbox[0] + dx, shape.bbox[1] + dy, shape.bbox[2] + dx, shape.bbox[3] + dy))
        w = self.w
        for y in range(y0, y1):
            for x in range(x0, x1):
                m[y * w + x] = shape.coverage(x + 0.5 - dx, y + 0.5 - dy)
        if blur > 0:
            gauss(m, self.w, self.h, blur)
        return m

    def paint_mask(self, m, colour, opacity=1.0, mode='over'):
        cr, cg, cb, ca = colour
        R, G, B, A = self.r, self.g, self.b, self.a
        for i, c in enumerate(m):
            sa = c * ca * opacity
            if sa <= 0.0:
                continue
            if mode == 'over':
                k = 1.0 - sa
                R[i] = cr * sa + R[i] * k
                G[i] = cg * sa + G[i] * k
                B[i] = cb * sa + B[i] * k
                A[i] = sa + A[i] * k
            else:  # under
                k = 1.0 - A[i]
                R[i] += cr * sa * k
                G[i] += cg * sa * k
                B[i] += cb * sa * k
                A[i] += sa * k

    def shadow(self, shape, blur, dy=0.0, dx=0.0, alpha=0.5, colour=(0, 0, 0)):
        """A soft shadow of the shape put behind everything drawn so far."""
        m = self.mask(shape, blur, dx, dy)
        self.paint_mask(m, colour + (alpha,), mode='under')

    def shadow_over(self, shape, blur, dy=0.0, dx=0.0, alpha=0.5, colour=(0, 0, 0)):
        m = self.mask(shape, blur, dx, dy)
        self.paint_mask(m, colour + (alpha,), mode='over')

    def composite(self, other, ox=0, oy=0, opacity=1.0):
        for y in range(other.h):
            ty = y + oy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + ox
                if tx < 0 or tx >= self.w:
                    continue
                j = y * other.w + x
                sa = other.a[j] * opacity
                if sa <= 0:
                    continue
                i = ty * self.w + tx
                k = 1.0 - sa
                self.r[i] = other.r[j] * opacity + self.r[i] * k
                self.g[i] = other.g[j] * opacity + self.g[i] * k
                self.b[i] = other.b[j] * opacity + self.b[i] * k
                self.a[i] = sa + self.a[i] * k

    def get(self, x, y):
        i = y * self.w + x
        return self.r[i], self.g[i], self.b[i], self.a[i]

    def multiply_alpha(self, fn):
        """Scale every pixel by fn(x, y) (used for fades)."""
        for y in range(self.h):
            for x in range(self.w):
                f = fn(x + 0.5, y + 0.5)
                i = y * self.w + x
                self.r[i] *= f
                self.g[i] *= f
                self.b[i] *= f
                self.a[i] *= f

    def save(self, path):
        write_png(path, self.w, self.h, self.rgba_bytes())

    def rgba_bytes(self):
        out = bytearray(self.w * self.h * 4)
        for i in range(self.w * self.h):
            a = self.a[i]
            if a <= 0.0:
                continue
            if a > 1.0:
                a = 1.0
            o = i * 4
            out[o] = int(clamp(self.r[i] / a) * 255 + 0.5)
            out[o + 1] = int(clamp(self.g[i] / a) * 255 + 0.5)
            out[o + 2] = int(clamp(self.b[i] / a) * 255 + 0.5)
            out[o + 3] = int(a * 255 + 0.5)
        return out


def box_blur_1d(src, dst, n, stride, count, start, r):
    """Running-box blur along one line, edges clamped."""
    if r <= 0:
        for k in range(count):
            dst[start + k * stride] = src[start + k * stride]
        return
    win = 2 * r + 1
    acc = src[start] * (r + 1)
    for k in range(1, r + 1):
        acc += src[start + min(k, count - 1) * stride]
    for k in range(count):
        dst[start + k * stride] = acc / win
        a = k + r + 1
        b = k - r
        acc += src[start + min(a, count - 1) * stride] - src[start + max(b, 0) * stride]


def gauss(m, w, h, sigma):
    """Approximate Gaussian blur of a float list in place (three box passes)."""
    # Box sizes for three passes approximating the given sigma.
    wi = math.sqrt(12.0 * sigma * sigma / 3 + 1)
    wl = int(math.floor(wi))
    if wl % 2 == 0:
        wl -= 1
    wu = wl + 2
    mm = (12 * sigma * sigma - 3 * wl * wl - 4 * 3 * wl - 3 * 3) / (-4 * wl - 4)
    mm = int(round(mm))
    sizes = [wl if i < mm else wu for i in range(3)]
    tmp = [0.0] * (w * h)
    for s in sizes:
        r = max(0, (s - 1) // 2)
        for y in range(h):
            box_blur_1d(m, tmp, w, 1, w, y * w, r)
        for x in range(w):
            box_blur_1d(tmp, m, h, w, h, x, r)


def blur_img(img, sigma):
    for ch in (img.r, img.g, img.b, img.a):
        gauss(ch, img.w, img.h, sigma)


# ---------------------------------------------------------------- resampling

def sample_bilinear(img, x, y):
    """Premultiplied colour at a real position (pixel centres at +0.5), clamped at the edges."""
    x -= 0.5
    y -= 0.5
    x0 = int(math.floor(x))
    y0 = int(math.floor(y))
    fx, fy = x - x0, y - y0
    w, h = img.w, img.h
    xa = min(max(x0, 0), w - 1)
    xb = min(max(x0 + 1, 0), w - 1)
    ya = min(max(y0, 0), h - 1)
    yb = min(max(y0 + 1, 0), h - 1)
    out = []
    for ch in (img.r, img.g, img.b, img.a):
        top = ch[ya * w + xa] * (1 - fx) + ch[ya * w + xb] * fx
        bot = ch[yb * w + xa] * (1 - fx) + ch[yb * w + xb] * fx
        out.append(top * (1 - fy) + bot * fy)
    return out


def resize(img, nw, nh):
    """Area-averaging resize for shrinking, bilinear for growing."""
    out = Img(nw, nh)
    sx = img.w / float(nw)
    sy = img.h / float(nh)
    taps_x = max(1, int(math.ceil(sx)))
    taps_y = max(1, int(math.ceil(sy)))
    for y in range(nh):
        for x in range(nw):
            acc = [0.0, 0.0, 0.0, 0.0]
            for j in range(taps_y):
                for i in range(taps_x):
                    px = (x + (i + 0.5) / taps_x) * sx
                    py = (y + (j + 0.5) / taps_y) * sy
                    c = sample_bilinear(img, px, py)
                    for k in range(4):
                        acc[k] += c[k]
            n = taps_x * taps_y
            o = y * nw + x
            out.r[o], out.g[o], out.b[o], out.a[o] = acc[0] / n, acc[1] / n, acc[2] / n, acc[3] / n
    return out


# ---------------------------------------------------------------- PNG

def write_png(path, w, h, rgba):
    raw = bytearray()
    stride = w * 4
    for y in range(h):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(tag, data):
        c = struct.pack('>I', len(data)) + tag + data
        return c + struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def read_png(path):
    """Reads the 8-bit RGBA (or RGB) non-interlaced PNG files this package writes."""
    with open(path, 'rb') as f:
        data = f.read()
    pos = 8
    idat = b''
    w = h = 0
    ctype = 6
    while pos < len(data):
        n = struct.unpack('>I', data[pos:pos + 4])[0]
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if tag == b'IHDR':
            w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
        elif tag == b'IDAT':
            idat += body
        pos += 12 + n
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = w * bpp
    prev = bytearray(stride)
    img = Img(w, h)
    p = 0
    for y in range(h):
        ft = raw[p]
        line = bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ft == 1:
                line[i] = (line[i] + a) & 255
            elif ft == 2:
                line[i] = (line[i] + b) & 255
            elif ft == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ft == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pr = a if pa <= pb and pa <= pc else b if pb <= pc else c
                line[i] = (line[i] + pr) & 255
        for x in range(w):
            o = x * bpp
            al = line[o + 3] / 255.0 if bpp == 4 else 1.0
            i = y * w + x
            img.r[i] = line[o] / 255.0 * al
            img.g[i] = line[o + 1] / 255.0 * al
            img.b[i] = line[o + 2] / 255.0 * al
            img.a[i] = al
        prev = line
    return img
