#!/usr/bin/env python3
"""Writes lanczos3_fixture.txt: small pictures and their Lanczos-3 resamplings.

A plain two-dimensional sum per output pixel (no weight tables), so that it
shares no code or shortcuts with the resampler under test:
  source position of output pixel i: (i + 0.5) * src / dst - 0.5
  kernel L(t) = sinc(t) * sinc(t / 3) for |t| < 3, widened by src/dst when shrinking
  weights normalised per axis, positions outside the picture taken from the edge pixel
  result rounded to the nearest integer and clamped to 0..255

Run once: python3 make_lanczos_fixture.py > lanczos3_fixture.txt
"""
import math


def sinc(x):
    if x == 0.0:
        return 1.0
    return math.sin(math.pi * x) / (math.pi * x)


def kernel(t):
    if abs(t) >= 3.0:
        return 0.0
    return sinc(t) * sinc(t / 3.0)


def axis(src, dst):
    """For each output index: list of (source index, weight), weights summing to 1."""
    scale = src / dst
    stretch = max(scale, 1.0)
    result = []
    for i in range(dst):
        centre = (i + 0.5) * scale - 0.5
        taps = []
        j = math.floor(centre - 3.0 * stretch) - 1
        while j <= math.ceil(centre + 3.0 * stretch) + 1:
            w = kernel((j - centre) / stretch)
            if w != 0.0:
                taps.append((min(max(j, 0), src - 1), w))
            j += 1
        total = sum(w for _, w in taps)
        result.append([(k, w / total) for k, w in taps])
    return result


def resample(pixels, channels, sw, sh, dw, dh):
    ax = axis(sw, dw)
    ay = axis(sh, dh)
    out = []
    for y in range(dh):
        for x in range(dw):
            for c in range(channels):
                s = 0.0
                for j, wy in ay[y]:
                    for i, wx in ax[x]:
                        s += wy * wx * pixels[(j * sw + i) * channels + c]
                out.append(min(255, max(0, int(math.floor(s + 0.5)))))
    return out


def picture(seed, channels, w, h):
    """A gradient with a pseudo-random texture, deterministic."""
    state = seed
    px = []
    for y in range(h):
        for x in range(w):
            for c in range(channels):
                state = (state * 1103515245 + 12345) % (1 << 31)
                noise = (state >> 16) % 96
                px.append((x * 160 // max(w - 1, 1) + y * 40 // max(h - 1, 1) + c * 30 + noise) % 256)
    return px


CASES = [
    # name, channels, source size, target size
    ("grey_up", 1, 7, 5, 13, 9),
    ("grey_down", 1, 16, 12, 5, 7),
    ("grey_mixed", 1, 20, 3, 7, 8),
    ("grey_one_pixel", 1, 1, 1, 3, 2),
    ("bgr_down", 3, 9, 6, 4, 3),
    ("bgr_up", 3, 5, 4, 11, 10),
    ("bgr_strong_down", 3, 40, 30, 6, 4),
]

if __name__ == "__main__":
    print("# Lanczos-3 reference: case name channels sw sh dw dh, then src and dst byte lists")
    for n, (name, ch, sw, sh, dw, dh) in enumerate(CASES):
        src = picture(1000 + n, ch, sw, sh)
        dst = resample(src, ch, sw, sh, dw, dh)
        print("case", name, ch, sw, sh, dw, dh)
        print("src", " ".join(map(str, src)))
        print("dst", " ".join(map(str, dst)))
