// Colour reduction for the palette and black-and-white depths of the TGA writer.
#pragma once

#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

#include "uTgaCodec.h"

namespace tarven {

// The pack's grey weights: (21 red + 71 green + 8 blue) div 100.
inline uint8_t PackGreyLevel(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint8_t>((21 * red + 71 * green + 8 * blue) / 100);
}

// Median-cut quantizer of a Format_BGR888 image. When the image has no more
// distinct colours than asked for, the palette holds exactly those colours
// (sorted), so such an image maps back without loss. Otherwise the colours are
// counted in a 5-5-5 bit histogram, the box with the largest product of pixel
// count and longest side is split at the median of that side until there are
// as many boxes as colours, and each entry is the mean colour of its box.
// Pixels are matched to the nearest entry (squared distance in RGB), through a
// cache keyed by the exact colour.
class TColorQuantizer {
 public:
  TColorQuantizer(const QImage& bitmap, int maxColors);

  // maxColors entries; those not needed are black.
  const std::vector<TPackRGB>& Palette() const { return palette_; }
  uint8_t Index(uint8_t blue, uint8_t green, uint8_t red);
  // n pixels of blue, green, red to n palette indexes.
  void MapRow(const uint8_t* bgr, int n, uint8_t* indexes);

 private:
  void BuildExact(const std::vector<uint32_t>& colors);
  void BuildMedianCut(const QImage& bitmap);
  uint8_t Nearest(uint32_t rgb) const;

  std::vector<TPackRGB> palette_;
  int used_ = 0;  // entries that take part in matching
  static constexpr int kCacheBits = 16;
  std::vector<uint32_t> cacheKey_;  // colour + 1 << 24 when filled
  std::vector<uint8_t> cacheIndex_;
};

// Black-and-white copy of a Format_BGR888 image: Format_Mono, colour 0 black,
// 1 white; a pixel is white when its grey level is 128 or more.
QImage ToBlackAndWhite(const QImage& bitmap);

}  // namespace tarven
