// Sizes and byte helpers of the TGA file layout, shared by the writer and the reader.
#pragma once

#include <cstdint>

namespace tarven {

inline constexpr int kTgaHeaderSize = 18;
inline constexpr int kTgaExtensionSize = 495;
inline constexpr int kTgaFooterSize = 26;
inline constexpr int kTgaMaxDescriptor = 254;  // the ID length byte holds its length plus 1
// The footer's signature, its terminating zero byte included (18 bytes).
inline constexpr char kTgaSignature[18] = "TRUEVISION-XFILE.";

// Little-endian words and longs.
inline void PutWord(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutLong(uint8_t* p, uint32_t v) {
  PutWord(p, uint16_t(v));
  PutWord(p + 2, uint16_t(v >> 16));
}
inline uint16_t GetWord(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetLong(const uint8_t* p) { return GetWord(p) | (uint32_t(GetWord(p + 2)) << 16); }

// Whether the 18 header bytes describe an image the reader takes: image type
// 1, 2, 3, 9, 10 or 11, depth 1, 4, 8, 16, 24 or 32, colour map type 0 or 1,
// width and height non-zero. IsTGAStream and the reader both ask this.
inline bool TgaHeaderAccepted(const uint8_t* h) {
  const int t = h[2], d = h[16];
  return (t == 1 || t == 2 || t == 3 || t == 9 || t == 10 || t == 11) &&
         (d == 1 || d == 4 || d == 8 || d == 16 || d == 24 || d == 32) && h[1] <= 1 && GetWord(h + 12) != 0 &&
         GetWord(h + 14) != 0;
}

}  // namespace tarven
