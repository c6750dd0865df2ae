// Shared by the profile page drawing tests: the colours of the pages and
// reading pixels of the editor image.
#pragma once

#include <QImage>
#include <QRgb>
#include <string>

namespace tarven::test {

inline constexpr QRgb kWhite = 0xffffff, kBlack = 0x000000, kShade = 0xeeeeee, kSilver = 0xc0c0c0;
inline constexpr QRgb kRed = 0xff0000, kBlue = 0x0000ff, kGrey = 0x808080, kMagenta = 0xff00ff;

// Colour of a pixel without its alpha byte.
inline QRgb Px(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xffffffu; }

inline int CountColour(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += Px(img, x, y) == colour;
  return n;
}

// Whether pixel column x holds `colour` in some row y0 .. y1: where a slanted
// line crosses a column depends on the rasteriser's rounding.
inline bool InColumn(const QImage& img, int x, int y0, int y1, QRgb colour) {
  for (int y = y0; y <= y1; ++y)
    if (Px(img, x, y) == colour) return true;
  return false;
}

// First differing pixel as text, for the failure message.
inline std::string FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return "at " + std::to_string(x) + "," + std::to_string(y);
  return "none";
}

}  // namespace tarven::test
