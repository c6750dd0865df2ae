#!/usr/bin/env python3
"""Writes the golden profile text files of tests/editors/tst_uSculptedUSave.cpp.

A second writer of the three formats, kept apart from the program's own: the
model is GoldenModel() of the test, the output one file per format and aspect
ratio in golden/. Run it from any folder: python3 make_golden.py
"""
import math
import os
import struct
from decimal import Decimal, ROUND_HALF_UP, getcontext

getcontext().prec = 1200
COLS = [33, 65, 129, 257, 17, 9, 5]
RATIOS = [0, 1, 3, 6]


def f32(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def grid(ar):
    cols = COLS[ar]
    rows = 1024 // (cols - 1) + 1
    cap = min(8, (rows - 1) // 2 - 2)
    return cols, rows, (cols - 1) // 2, max(1, cap)


def model(cols, rows):
    """The test's GoldenModel: every used point from its indices, with a few
    rows near the poles whose units need the power-of-ten form."""
    cp = [[None] * rows for _ in range(cols)]
    for c in range(cols):
        for r in range(rows):
            cp[c][r] = [f32(((c * 37 + r * 11) % 255 - 127) / 127.0),
                        f32(((c * 53 + r * 7) % 255 - 127) / 131.0),
                        f32(((c * 19 + r * 29) % 255 - 127) / 127.0)]
    cp[0][rows - 1] = [0.0, 0.0, f32(1.0 - 2.0 ** -24)]
    cp[0][0] = [f32(1.0 - 2.0 ** -24), 0.0, f32(-1.0 + 2.0 ** -24)]
    cp[0][1][2] = f32(1.0 - 1e-7)
    return cp


def general(v):
    """15 significant digits, halves away from zero, no trailing zeros; the
    power-of-ten form below 1E-5 and from 1E15 on."""
    if v == 0:
        return '0'
    d = abs(Decimal(v))
    e = d.adjusted()
    q = d.scaleb(-e).quantize(Decimal('1.' + '0' * 14), rounding=ROUND_HALF_UP)
    if q >= 10:
        q = (q / 10).quantize(Decimal('1.' + '0' * 14))
        e += 1
    digits = str(q).replace('.', '').rstrip('0') or '0'
    sign = '-' if v < 0 else ''
    if e < -5 or e >= 15:
        return sign + digits[0] + ('.' + digits[1:] if len(digits) > 1 else '') + 'E' + str(e)
    if e < 0:
        return sign + '0.' + '0' * (-e - 1) + digits
    whole, frac = digits[:e + 1].ljust(e + 1, '0'), digits[e + 1:]
    return sign + whole + ('.' + frac if frac else '')


def line(*values):
    return '\t'.join(general(v) for v in values)


def flipped(v):
    return f32(127.0 - 127.0 * v)


def bend(v):
    return f32(127.0 + 127.0 * v)


def lathe(cp, cols, rows, half, cap):
    out = ['--TARVEN DATA V3']
    for k in range(rows):
        x, y, z = cp[0][rows - 1 - k]
        out.append(line(f32(127.0 * math.sqrt(x * x + y * y)), flipped(z)))
    return out + ['--END OF TARVEN DATA V3']


def extrusion(cp, cols, rows, half, cap):
    out = ['--MIRVOSTAN DATA V3']
    for r in range(cap, 0, -1):
        for i in range(cols - 1):
            out.append(line(flipped(cp[i][r][0]), flipped(cp[i][r][1])))
    out.append(line(flipped(cp[0][0][0]), flipped(cp[0][0][1])))
    return out + ['--END OF MIRVOSTAN DATA V3']


def zelk(cp, cols, rows, half, cap):
    top, bottom = cp[0][rows - 1], cp[0][0]
    out = ['--ZELK DATA V1', line(bend(top[0]), bend(top[2]))]
    for j in range(rows - 2, 0, -1):
        a, h = cp[0][j], cp[half][j]
        out.append(line(bend(a[0]), bend(a[2]), bend(h[0]), bend(h[2])))
    out.append(line(bend(bottom[0]), bend(bottom[2])))
    return out + ['--END OF ZELK DATA V1']


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'golden')
    os.makedirs(folder, exist_ok=True)
    for ar in RATIOS:
        g = grid(ar)
        cp = model(g[0], g[1])
        for name, writer in (('lathe', lathe), ('extrusion', extrusion), ('bend', zelk)):
            text = ''.join(l + '\r\n' for l in writer(cp, *g))
            with open(os.path.join(folder, f'{name}_ar{ar}.txt'), 'wb') as f:
                f.write(text.encode('ascii'))


if __name__ == '__main__':
    main()
