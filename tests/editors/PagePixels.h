// Shared by the profile page drawing tests: the colours of the pages and
// reading pixels of the editor image.
#pragma once

#include <QImage>
#include <QRgb>
#include <array>
#include <random>
#include <string>

#include "uReg.h"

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

// A 512 x 512 picture of many colours, for a page's background.
inline QImage TestPicture() {
  QImage picture(512, 512, QImage::Format_RGB32);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) picture.setPixel(x, y, qRgb(x / 2, y / 2, (x ^ y) & 255));
  return picture;
}

// The view settings of round `round` of a random drawing test: Zoom 1 .. 8
// in turn, then a random level of detail, snap grid and pointer size.
inline void RandomViewSettings(std::mt19937& rng, int round) {
  std::uniform_int_distribution<int> pick(0, 99);
  Zoom = 1 + round % 8;
  ViewLevel = std::array{1, 1, 2, 4, 3}[static_cast<size_t>(pick(rng) % 5)];
  SnapGrid = std::array{0, 0, 1, 4, 8, 3}[static_cast<size_t>(pick(rng) % 6)];
  PointerSize = 1 + pick(rng) % 20;
}

}  // namespace tarven::test
