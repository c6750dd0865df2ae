// Helpers of the TGA codec tests: writing to and reading from memory, fixtures,
// little-endian fields of a written file.
#pragma once

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <cstdint>
#include <string>

#include "uTgaCodec.h"

namespace tgatest {

using namespace tarven;

inline QByteArray WriteTga(const QImage& bitmap, TPackParams& params, const QImage& mask = QImage(),
                           TPackProgress* progress = nullptr) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  TPackProgress local;
  WriteTGAStream(buf, bitmap, params, progress ? *progress : local, mask);
  return bytes;
}

struct TRead {
  QImage bitmap;
  QImage mask;
  TPackParams params;
  bool aborted = false;
};

// Reads bytes into r as it stands (its bitmap, mask and parameters as given).
inline void ReadTgaInto(TRead& r, const QByteArray& bytes, bool headerOnly = false, bool noAlpha = false) {
  QBuffer buf;
  buf.setData(bytes);
  buf.open(QIODevice::ReadOnly);
  TPackProgress progress;
  ReadTGAStream(buf, r.bitmap, r.params, progress, headerOnly, r.mask, noAlpha);
  r.aborted = progress.Aborting;
}

inline TRead ReadTga(const QByteArray& bytes, bool headerOnly = false, bool noAlpha = false) {
  TRead r;
  ReadTgaInto(r, bytes, headerOnly, noAlpha);
  return r;
}

inline QByteArray Fixture(const std::string& name) {
  QFile f(QString::fromStdString(std::string(TARVEN_TEST_DATA) + "/tga/" + name));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

inline int Byte(const QByteArray& b, qsizetype at) { return uint8_t(b.at(at)); }
inline int Word(const QByteArray& b, qsizetype at) { return Byte(b, at) | (Byte(b, at + 1) << 8); }
inline uint32_t Long(const QByteArray& b, qsizetype at) {
  return uint32_t(Word(b, at)) | (uint32_t(Word(b, at + 2)) << 16);
}

// A pixel of a Format_BGR888 image as blue, green, red.
struct TBgr {
  int b, g, r;
  friend bool operator==(const TBgr&, const TBgr&) = default;
};
inline TBgr PixelOf(const QImage& img, int x, int y) {
  const uint8_t* p = img.constScanLine(y) + 3 * x;
  return TBgr{p[0], p[1], p[2]};
}
inline void SetPixel(QImage& img, int x, int y, TBgr c) {
  uint8_t* p = img.scanLine(y) + 3 * x;
  p[0] = uint8_t(c.b), p[1] = uint8_t(c.g), p[2] = uint8_t(c.r);
}
inline std::ostream& operator<<(std::ostream& os, const TBgr& c) {
  return os << "(b " << c.b << ", g " << c.g << ", r " << c.r << ")";
}

// A width x height Format_BGR888 image drawn from colours of a small table, so
// that a palette depth can hold them exactly.
inline QImage PatternImage(int width, int height, int colors) {
  QImage img(width, height, QImage::Format_BGR888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int k = (x * 7 + y * 3 + (x / 5)) % colors;
      SetPixel(img, x, y, TBgr{(k * 37) & 255, (k * 91 + 13) & 255, (k * 53 + 200) & 255});
    }
  return img;
}

}  // namespace tgatest
