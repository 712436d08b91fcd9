#!/usr/bin/env python3
"""Literal big-integer model of the fixed-point number, written from its algorithms.

Computes the three tables with mpmath (an independent big-float route from the build's
quad-precision generator), prints their SHA-256 (little-endian int64 entries), and writes test
vectors (raw in, raw out) as a C++ include:

    tools/fixedpoint_model/model.py tests/data/fixedpoint/FixedPointVectors.inc
"""
import hashlib
import random
import struct
import sys

import mpmath

M64 = (1 << 64) - 1
MAX_VALUE = (1 << 63) - 1
MIN_VALUE = -(1 << 63)
ONE = 1 << 32
HALF = 1 << 31
PI_TIMES_2 = 26986075409
PI = 13493037704
PI_OVER_2 = 6746518852
LUT_SIZE = PI_OVER_2 >> 15
LAST = LUT_SIZE - 1
MAXV = MAX_VALUE - 1  # MaxValue
MINV = MIN_VALUE + 2  # MinValue


def w(x):
    """Wrap to signed 64 bits."""
    x &= M64
    return x - (1 << 64) if x >> 63 else x


def u(x):
    return x & M64


def fast_mul(x, y):
    xl, yl = u(x) & 0xFFFFFFFF, u(y) & 0xFFFFFFFF
    xh, yh = x >> 32, y >> 32
    return w((xl * yl >> 32) + xl * yh + xh * yl + ((xh * yh) << 32))


def add_overflow(x, y, flag):
    s = w(x + y)
    if (x < 0) == (y < 0) and (s < 0) != (x < 0):
        flag[0] = True
    return s


def overflow_mul(x, y):
    xlo, ylo = u(x) & 0xFFFFFFFF, u(y) & 0xFFFFFFFF
    xhi, yhi = x >> 32, y >> 32
    lolo = xlo * ylo
    lohi = w(xlo * yhi)
    hilo = w(xhi * ylo)
    hihi = xhi * yhi
    flag = [False]
    s = add_overflow(lolo >> 32, lohi, flag)
    s = add_overflow(s, hilo, flag)
    s = add_overflow(s, w(hihi << 32), flag)
    equal = (x < 0) == (y < 0)
    if equal:
        if s < 0 or (flag[0] and x > 0):
            return MAXV
    elif s > 0:
        return MINV
    top = hihi >> 32
    if top not in (0, -1):
        return MAXV if equal else MINV
    if not equal:
        pos, neg = (x, y) if x > y else (y, x)
        if s > neg and neg < -ONE and pos > ONE:
            return MINV
    return s


def clz(x):
    n = 0
    while x & 0xF000000000000000 == 0:
        n += 4
        x = (x << 4) & M64
    while x & 0x8000000000000000 == 0:
        n += 1
        x = (x << 1) & M64
    return n


def div(x, y):
    if y == 0:
        return -ONE
    rem, d = abs(x) & M64, abs(y) & M64
    q, bit = 0, 33
    while d & 0xF == 0 and bit >= 4:
        d >>= 4
        bit -= 4
    equal = (x < 0) == (y < 0)
    while rem != 0 and bit >= 0:
        sh = min(clz(rem), bit)
        rem = (rem << sh) & M64
        bit -= sh
        dv, rem = rem // d, rem % d
        q = (q + (dv << bit)) & M64
        if dv & ~(M64 >> bit) & M64:
            return MAXV if equal else MINV
        rem = (rem << 1) & M64
        bit -= 1
    r = (q + 1) >> 1
    return w(r if equal else -r)


def mod(x, y):
    if y == -1:
        return 0
    if y == 0:
        return x
    r = abs(x) % abs(y)
    return -r if x < 0 else r


def oadd(x, y):
    s = w(x + y)
    if (x < 0) == (y < 0) and (s < 0) != (x < 0):
        return MAX_VALUE if x > 0 else MIN_VALUE
    return s


def osub(x, y):
    d = w(x - y)
    if (x < 0) != (y < 0) and (d < 0) != (x < 0):
        return MAX_VALUE if x >= 0 else MIN_VALUE
    return d


def floor(x):
    return w(u(x) & 0xFFFFFFFF00000000)


def rnd(x):
    f = u(x) & 0xFFFFFFFF
    i = floor(x)
    if f < HALF:
        return i
    if f > HALF:
        return w(i + ONE)
    return i if i & ONE == 0 else w(i + ONE)


def neg(x):
    return MAXV if x == MIN_VALUE else -x


def absf(x):
    return MAXV if x == MIN_VALUE else abs(x)


def sign(x):
    return (x > 0) - (x < 0)


def sqrt(x):
    num, res, bit = x, 0, 1 << 62
    while bit > num:
        bit >>= 2
    for p in range(2):
        while bit:
            if num >= res + bit:
                num -= res + bit
                res = (res >> 1) + bit
            else:
                res >>= 1
            bit >>= 2
        if p == 0:
            if num > (1 << 32) - 1:
                num = (((num - res) << 32) - 0x80000000) & M64
                res = ((res << 32) + 0x80000000) & M64
            else:
                num = (num << 32) & M64
                res = (res << 32) & M64
            bit = 1 << 30
    if num > res:
        res += 1
    return w(res)


def trunc(v):
    """v toward zero; a value within 2^-100 of an integer is that integer (exact cases such as
    tan(pi/4) = 1, where a rounded pi lands a hair below)."""
    n = int(mpmath.nint(v))
    if abs(v - n) < mpmath.mpf(2) ** -100:
        return n
    return int(v)


def tables():
    mpmath.mp.prec = 256
    h = mpmath.pi / 2 / LAST
    scale = mpmath.mpf(2) ** 32
    sin_t, tan_t, acos_t = [], [], []
    for i in range(LUT_SIZE):
        a = h * i
        sin_t.append(trunc(mpmath.sin(a) * scale))
        if i == LAST:
            tan_t.append(MAXV)
        else:
            v = mpmath.tan(a) * scale
            tan_t.append(MAXV if v >= MAXV else trunc(v))
        acos_t.append(trunc(mpmath.acos(mpmath.mpf(i) / LAST) * scale))
    return sin_t, tan_t, acos_t


def sha(t):
    return hashlib.sha256(b"".join(struct.pack("<q", v) for v in t)).hexdigest()


def clamp_index(i):
    return 0 if i < 0 else LAST if i > LAST else i


LUT_INTERVAL = div(LAST << 32, PI_OVER_2)


def clamp_sin(a):
    c2 = mod(a, PI_TIMES_2)
    if a < 0:
        c2 += PI_TIMES_2
    fv = c2 >= PI
    c = c2
    while c >= PI:
        c -= PI
    fh = c >= PI_OVER_2
    if c >= PI_OVER_2:
        c -= PI_OVER_2
    return c, fh, fv


def sin(x, S):
    c, fh, fv = clamp_sin(x)
    i = clamp_index(rnd(fast_mul(c, LUT_INTERVAL)) >> 32)
    if fh:
        i = LAST - i
    v = S[i]
    return w(-v) if fv else v


def fast_sin(x, S):
    c, fh, fv = clamp_sin(x)
    i = clamp_index(c >> 15)
    if fh:
        i = LAST - i
    v = S[i]
    return w(-v) if fv else v


def cos(x, S):
    return sin(w(x - (PI + PI_OVER_2)) if x > 0 else w(x + PI_OVER_2), S)


def tan(x, T):
    c = mod(x, PI)
    flip = False
    if c < 0:
        c, flip = -c, True
    if c > PI_OVER_2:
        flip, c = not flip, PI - c
    ri = fast_mul(c, LUT_INTERVAL)
    r = rnd(ri)
    e = w(ri - r)
    i = clamp_index(r >> 32)
    n = T[i]
    s = T[clamp_index(i + sign(e))]
    d = fast_mul(e, abs(w(n - s)) if w(n - s) != MIN_VALUE else MIN_VALUE)
    v = w(n + d)
    return w(-v) if flip else v


def acos(x, A):
    if x == 0:
        return PI_OVER_2
    ri = fast_mul(absf(x), LUT_SIZE << 32)
    r = rnd(ri)
    if r > (LAST << 32):
        r = LAST << 32
    f = w(ri - r)
    i = clamp_index(r >> 32)
    n = A[i]
    nb = A[clamp_index(i + sign(f))]
    dd = w(n - nb)
    v = w(n - fast_mul(f, abs(dd) if dd != MIN_VALUE else MIN_VALUE))
    return v if x > 0 else w(PI - v)


EN2 = div(ONE, 100 << 32)


def atan2(y, x):
    if x == 0:
        return PI_OVER_2 if y > 0 else 0 if y == 0 else neg(PI_OVER_2)
    z = div(y, x)
    k = fast_mul(EN2, 28 << 32)
    q = fast_mul(fast_mul(k, z), z)
    if w(ONE + q) == MAXV:
        return neg(PI_OVER_2) if y < 0 else PI_OVER_2
    if absf(z) < ONE:
        a = div(z, w(ONE + q))
        if x < 0:
            return w(a - PI) if y < 0 else w(a + PI)
        return a
    a = w(PI_OVER_2 - div(z, w(fast_mul(z, z) + k)))
    return w(a - PI) if y < 0 else a


def operands():
    rng = random.Random(20261230)
    vals = [0, 1, -1, ONE, -ONE, 2 * ONE, -2 * ONE, 3 * ONE, HALF, -HALF, MAX_VALUE, MIN_VALUE, MAXV, MINV,
            MIN_VALUE + 1, PI, -PI, PI_OVER_2, PI_TIMES_2, 10 * ONE, (5 << 31), -(5 << 31), (7 << 31),
            1 << 62, -(1 << 62), 0xFFFFFFFF, -0xFFFFFFFF, 123456789 << 32]
    for bits in (8, 20, 32, 40, 48, 56, 63):
        for _ in range(3):
            v = rng.getrandbits(bits)
            vals.append(v if rng.random() < 0.5 else -v)
    return vals


def main():
    out = sys.argv[1]
    S, T, A = tables()
    print("SinLut", sha(S))
    print("TanLut", sha(T))
    print("AcosLut", sha(A))
    vals = operands()
    lines = []
    for a in vals:
        for b in vals:
            for op, f in (("Mul", fast_mul), ("OverflowMul", overflow_mul), ("Div", div), ("Mod", mod),
                          ("OverflowAdd", oadd), ("OverflowSub", osub), ("Atan2", atan2)):
                lines.append("{Op::%s, %dLL, %dLL, %dLL}," % (op, a, b, f(a, b)))
    unary = (("Round", rnd), ("Floor", floor), ("Neg", neg), ("Abs", absf),
             ("Sin", lambda x: sin(x, S)), ("FastSin", lambda x: fast_sin(x, S)), ("Cos", lambda x: cos(x, S)),
             ("Tan", lambda x: tan(x, T)), ("Acos", lambda x: acos(x, A)))
    rng = random.Random(7)
    angles = vals + [rng.randrange(-4 * PI_TIMES_2, 4 * PI_TIMES_2) for _ in range(200)]
    cosines = [rng.randrange(-ONE - 5, ONE + 5) for _ in range(200)]
    for a in angles + cosines:
        for op, f in unary:
            lines.append("{Op::%s, %dLL, 0, %dLL}," % (op, a, f(a)))
        if a >= 0:
            lines.append("{Op::Sqrt, %dLL, 0, %dLL}," % (a, sqrt(a)))
    with open(out, "w") as fh:
        fh.write("// Generated by tools/fixedpoint_model/model.py. Do not edit.\n")
        fh.write("// SinLut %s\n// TanLut %s\n// AcosLut %s\n" % (sha(S), sha(T), sha(A)))
        fh.write("\n".join(x.replace("-9223372036854775808LL", "INT64_MIN") for x in lines) + "\n")


if __name__ == "__main__":
    main()
