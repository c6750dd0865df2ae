#!/usr/bin/env python3
"""Writes the small TGA fixtures of the codec tests into this folder.

Each file is built byte by byte here so that what it holds can be read off;
tst_uTgaCodecRead.cpp checks the pixels and parameters the reader gives.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def header(image_type, depth, width, height, descriptor, id_bytes=b"", cmap_type=0,
           cmap_first=0, cmap_length=0, entry_size=0, x=0, y=0):
    return struct.pack("<BBBHHBHHHHBB", len(id_bytes), cmap_type, image_type, cmap_first,
                       cmap_length, entry_size, x, y, width, height, depth, descriptor) + id_bytes


def extension(author=b"", job=b"", date=(0, 0, 0, 0, 0, 0), key=(0, 0, 0, 0),
              aspect=(0, 0), gamma=(0, 0)):
    e = bytearray(495)
    struct.pack_into("<H", e, 0, 495)
    e[2:2 + len(author)] = author
    struct.pack_into("<6H", e, 367, *date)  # month, day, year, hour, minute, second
    e[379:379 + len(job)] = job
    e[470:474] = bytes(key)
    struct.pack_into("<4H", e, 474, *aspect, *gamma)
    return bytes(e)


def footer(ext_offset):
    return struct.pack("<II", ext_offset, 0) + b"TRUEVISION-XFILE.\0"


def with_extension(body, **kw):
    return body + extension(**kw) + footer(len(body))


def bgr(r, g, b):
    return bytes((b, g, r))


def save(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# 3 x 2, 24 bits: file rows "A B C" then "D E F", one file per origin.
ROW0 = bgr(255, 0, 0) + bgr(0, 255, 0) + bgr(0, 0, 255)
ROW1 = bgr(10, 20, 30) + bgr(40, 50, 60) + bgr(70, 80, 90)
for name, desc in (("origin_tl.tga", 0x20), ("origin_bl.tga", 0x00),
                   ("origin_tr.tga", 0x30), ("origin_br.tga", 0x10)):
    save(name, header(2, 24, 3, 2, desc) + ROW0 + ROW1)

# 2 x 2, 32 bits, bottom-left origin (descriptor 0x08): file row 0 is the bottom row.
save("bl32.tga", header(2, 32, 2, 2, 0x08) +
     bytes((1, 2, 3, 10, 4, 5, 6, 20)) + bytes((7, 8, 9, 30, 11, 12, 13, 40)))

# 4 x 2, 24 bits, run-length: a run of 6 crosses into row 1, then a raw packet of 2.
save("rle24_cross.tga", header(10, 24, 4, 2, 0x20) +
     bytes((0x85,)) + bgr(200, 100, 50) + bytes((0x01,)) + bgr(1, 2, 3) + bgr(4, 5, 6))

# 4 x 2, 24 bits, run-length: a raw packet of 6 crosses into row 1, then a run of 2.
save("rle24_raw_cross.tga", header(10, 24, 4, 2, 0x20) +
     bytes((0x05,)) + b"".join(bgr(i, i, i) for i in range(10, 16)) + bytes((0x81,)) + bgr(7, 7, 7))

# 3 x 1, 16 bits: 0x7FFF white (248), 0x8000 black, 0x7C00 red.
save("rgb16.tga", header(2, 16, 3, 1, 0x20) + struct.pack("<3H", 0x7FFF, 0x8000, 0x7C00))

# 6 x 1, 8 bits, colour map from entry 10, 5 entries of 24 bits; pixels 10..14 and 0.
cmap = b"".join(bgr(100 + i, 110 + i, 120 + i) for i in range(5))
save("cmap_first10.tga", header(1, 8, 6, 1, 0x20, cmap_type=1, cmap_first=10, cmap_length=5,
                                entry_size=24) + cmap + bytes((10, 11, 12, 13, 14, 0)))

# 4 x 1, 8 bits, run-length, colour map of 2 entries with 16-bit values: raw 2, run 2.
cmap16 = struct.pack("<2H", 0x001F, 0x03E0)  # blue, green
save("cmap16_rle8.tga", header(9, 8, 4, 1, 0x20, cmap_type=1, cmap_length=2, entry_size=16) +
     cmap16 + bytes((0x01, 0, 1, 0x81, 1)))

# 3 x 1, 8 bits, colour map of 2 entries of 32 bits (alpha 0 and 128).
save("cmap32_alpha.tga", header(1, 8, 3, 1, 0x20, cmap_type=1, cmap_length=2, entry_size=32) +
     bytes((9, 8, 7, 0, 6, 5, 4, 128)) + bytes((0, 1, 1)))

# 2 x 1, 8 bits, colour map of 3 entries of 8 bits (unusable, stepped over).
save("cmap8bit_entries.tga", header(1, 8, 2, 1, 0x20, cmap_type=1, cmap_length=3, entry_size=8) +
     bytes((0xEE, 0xEE, 0xEE)) + bytes((3, 255)))

# 2 x 2, 32 bits, all alpha 0.
save("alpha_zero.tga", header(2, 32, 2, 2, 0x28) + bytes((50, 60, 70, 0)) * 4)

# 4 x 4, 32 bits, top-left; data ends after 6 pixels and 2 bytes of the seventh.
save("truncated32.tga", header(2, 32, 4, 4, 0x28) + bytes((9, 9, 9, 9)) * 6 + bytes((1, 1)))

# Header of 65535 x 65535, 24 bits, and nothing else.
save("huge_claim.tga", header(2, 24, 65535, 65535, 0x20) + b"\0\0")

# 1 x 1, 24 bits with a TGA 2.0 extension area: author, job, date, key colour, ratios.
body = header(2, 24, 1, 1, 0x20, id_bytes=b"ID!\0", x=7, y=9) + bgr(1, 2, 3)
save("ext_full.tga", with_extension(body, author=b"Ann", job=b"Job", date=(2, 28, 2024, 13, 45, 59),
                                    key=(0, 10, 20, 30), aspect=(3, 2), gamma=(18, 10)))
# ... with month, day and year 0 and aspect and gamma 0 over 0.
save("ext_zero_date.tga", with_extension(body, author=b"Bob"))
# ... with 30 February.
save("ext_feb30.tga", with_extension(body, date=(2, 30, 2023, 0, 0, 0), aspect=(5, 0)))
# ... a footer whose extension offset is 0.
save("ext_offset0.tga", with_extension(body, author=b"Nobody")[:-26] + footer(0))
