#!/usr/bin/env python3
"""Writes default64.tga: the sculpt map of the default 33 x 33 can at TgaSize 64.

Built from the file layout and colour rules alone (no code of the editor):
  default can of radius and half height 96/127, 8 cap rows, in float32
  R = 127 - 127y, G = 127x + 127, B = 127z + 127, each rounded to float32, then
  to the nearest integer with halves to even (Python's round)
  2 x 2 blocks, image column i = grid column 32 - i, pixel (x, y) in block
  ((x + 1) // 2, (y + 1) // 2); alpha 255
  32-bit uncompressed TGA, top-left origin, extension area with author
  "VEXAM PROJECT" and job name "default64"; the date fields are left 0 (the
  test compares them with the day of the save).

Run once: python3 make_default_map.py
"""
import math
import struct

COLS = ROWS = 33
K = 8
R = 96.0 / 127.0


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def point(c, j):
    theta = 2.0 * math.pi * c / (COLS - 1)
    if j < K:
        rho, z = j * R / K, -R
    elif j <= ROWS - K - 1:
        rho, z = R, (j - K) / (ROWS - 1 - 2 * K) * 2.0 * R - R
    else:
        rho, z = (ROWS - 1 - j) * R / K, R
    return f32(rho * math.cos(theta)), f32(rho * math.sin(theta)), f32(z)


def channel(v):
    return round(f32(v)) & 0xFF


def main():
    size = 64
    pixels = bytearray()
    for y in range(size):
        for x in range(size):
            i, b = (x + 1) // 2, (y + 1) // 2
            px, py, pz = point(COLS - 1 - i, b)
            red = channel(127.0 - 127.0 * py)
            green = channel(127.0 * px + 127.0)
            blue = channel(127.0 * pz + 127.0)
            pixels += bytes((blue, green, red, 255))

    header = struct.pack("<BBBHHBHHHHBB", 1, 0, 2, 0, 0, 0, 0, 0, size, size, 32, 0x28)
    ext = bytearray(495)
    struct.pack_into("<H", ext, 0, 495)
    ext[2:2 + 13] = b"VEXAM PROJECT"
    ext[379:379 + 9] = b"default64"
    struct.pack_into("<HHHH", ext, 474, 10000, 10000, 22000, 10000)
    body = header + b"\0" + pixels
    footer = struct.pack("<II", len(body), 0) + b"TRUEVISION-XFILE.\0"
    with open("default64.tga", "wb") as f:
        f.write(body + ext + footer)


if __name__ == "__main__":
    main()
