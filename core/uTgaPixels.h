// Pixel loops of the TGA codec that move most bytes: 24-bit colour plus an
// 8-bit alpha plane to and from 32-bit pixels (blue, green, red, alpha).
#pragma once

#include <cstdint>

namespace tarven {

// n pixels: bgr (3 bytes each) and alpha (1 byte each; null: 255) into bgra.
void InterleaveBgrAlpha(const uint8_t* bgr, const uint8_t* alpha, int n, uint8_t* bgra);

// n pixels: bgra into bgr and alpha (null: the alpha bytes are dropped).
void SplitBgra(const uint8_t* bgra, int n, uint8_t* bgr, uint8_t* alpha);

}  // namespace tarven
