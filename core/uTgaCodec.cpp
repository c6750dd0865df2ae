// The codec's small public pieces: parameter defaults, the header test, the
// run-length row encoder and the row mirror.
#include <QIODevice>
#include <algorithm>
#include <cstring>
#include <vector>

#include "uTgaCodec.h"
#include "uTgaFormat.h"

namespace tarven {

// Today's date at midnight, local time.
QDateTime TGADefaultDate() { return QDateTime(QDate::currentDate(), QTime(0, 0, 0)); }

TPackParams::TPackParams() : TGA_Date(TGADefaultDate()) {}

void TPackParams::FreeColorMap() {
  ColorMap.clear();
  ColorMapCount = 0;
}

namespace {

// Pixels of Bpp bytes (0: b bytes, known at run time) are equal when all their bytes are.
template <int Bpp>
inline bool SamePixel(const uint8_t* x, const uint8_t* y, size_t b) {
  if constexpr (Bpp == 1) return x[0] == y[0];
  if constexpr (Bpp == 3) return x[0] == y[0] && x[1] == y[1] && x[2] == y[2];
  // Bpp 0 compares the run-time size b; 1 and 3 use the shortcuts above.
  return std::memcmp(x, y, Bpp ? size_t(Bpp) : b) == 0;
}

template <int Bpp>
size_t EncodeRow(const uint8_t* row, int n, int bpp, uint8_t* out) {
  const size_t b = Bpp ? size_t(Bpp) : size_t(bpp);
  auto px = [&](int i) { return row + size_t(i) * b; };
  auto same = [&](const uint8_t* x, const uint8_t* y) { return SamePixel<Bpp>(x, y, b); };
  uint8_t* o = out;
  int p = 0;
  while (p < n) {
    const uint8_t* c = px(p);
    int count = 1;
    ++p;
    while (p < n && count < 128 && same(px(p), c)) ++p, ++count;
    if (count >= 2) {
      *o++ = uint8_t((count - 1) + 128);
      std::memcpy(o, c, b);
      o += b;
      continue;
    }
    const int s = p - 1;
    int k = 0;
    while (s + k < n - 1 && k < 127 && !same(px(s + k), px(s + k + 1))) ++k;
    // Reaching the row's end takes in the last pixel too: row A B C gives k = 3, header 2, then
    // three pixels. This is how a raw packet can reach 128.
    if (s + k == n - 1) ++k;
    *o++ = uint8_t(k - 1);
    std::memcpy(o, px(s), size_t(k) * b);
    o += size_t(k) * b;
    p = s + k;
  }
  return size_t(o - out);
}

}  // namespace

size_t EncodeTGARunLength(const uint8_t* row, int n, int bytesPerPixel, uint8_t* out) {
  switch (bytesPerPixel) {
    case 1:
      return EncodeRow<1>(row, n, 1, out);
    case 3:
      return EncodeRow<3>(row, n, 3, out);
    default:
      return EncodeRow<0>(row, n, bytesPerPixel, out);
  }
}

void MirrorTGARow(uint8_t* row, int n, int bytesPerPixel) {
  if (n < 2) return;
  if (bytesPerPixel == 0) {
    // In 1-bit rows bit x moves to bit n-1-x. The source is copied first because the bits swapped
    // in place would overlap.
    const size_t bytes = size_t(n + 7) / 8;
    std::vector<uint8_t> src(row, row + bytes);
    std::memset(row, 0, bytes);
    for (int x = 0; x < n; ++x)
      if ((src[size_t(x >> 3)] >> (7 - (x & 7))) & 1) {
        const int m = n - 1 - x;
        row[m >> 3] |= uint8_t(0x80 >> (m & 7));
      }
    return;
  }
  if (bytesPerPixel == 1) {
    std::reverse(row, row + n);
    return;
  }
  const size_t b = size_t(bytesPerPixel);
  uint8_t tmp[16];
  // Pixels swap from both ends inward, each pixel's bytes kept in order.
  for (size_t i = 0, j = size_t(n - 1); i < j; ++i, --j) {
    std::memcpy(tmp, row + i * b, b);
    std::memcpy(row + i * b, row + j * b, b);
    std::memcpy(row + j * b, tmp, b);
  }
}

bool IsTGAStream(QIODevice& stream) {
  const qint64 at = stream.pos();
  uint8_t h[kTgaHeaderSize];
  const qint64 got = stream.read(reinterpret_cast<char*>(h), kTgaHeaderSize);
  // The position is restored whether or not 18 bytes were read.
  stream.seek(at);
  return got == kTgaHeaderSize && TgaHeaderAccepted(h);
}

}  // namespace tarven
