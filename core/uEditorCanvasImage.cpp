// Preparing the square editor image: white, a stretched background, and the
// extrusion cross-section darkened into the background or drawn in grey.
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "uEditorCanvas.h"
#include "uReg.h"

namespace tarven {

namespace {

constexpr QRgb kWhite = 0xffffffffu;

// Sizes the image without copying old pixels: a shared or differently sized
// image is replaced, one of the right size is reused (every pixel is
// overwritten by the caller).
bool SizeEditorImage(QImage& image, int32_t size) {
  if (size <= 0) {
    image = QImage();
    return false;
  }
  if (image.width() != size || image.height() != size || image.format() != QImage::Format_RGB32 ||
      !image.isDetached())
    image = QImage(size, size, QImage::Format_RGB32);
  return !image.isNull();
}

QImage AsRGB32(const QImage& src) {
  if (src.format() == QImage::Format_RGB32) return src;
  return src.convertToFormat(QImage::Format_RGB32);
}

// Nearest-neighbour stretch of a whole RGB32 picture over the whole RGB32
// image; each target pixel takes the source pixel under its centre. Target
// rows that take the same source row are copies of the row above.
void StretchOnto(const QImage& src, QImage& dst) {
  const int sw = src.width(), sh = src.height();
  const int dw = dst.width(), dh = dst.height();
  std::vector<int> xmap(static_cast<size_t>(dw));
  for (int x = 0; x < dw; ++x)
    xmap[static_cast<size_t>(x)] = static_cast<int>((int64_t{2} * x + 1) * sw / (int64_t{2} * dw));
  // Runs of target pixels that take one source column: (source column, length).
  std::vector<std::pair<int, int>> runs;
  runs.reserve(static_cast<size_t>(std::min(sw, dw)));
  for (int x = 0, start = 0; x < dw; ++x) {
    if (x + 1 == dw || xmap[static_cast<size_t>(x + 1)] != xmap[static_cast<size_t>(x)]) {
      runs.emplace_back(xmap[static_cast<size_t>(x)], x + 1 - start);
      start = x + 1;
    }
  }
  const size_t rowBytes = static_cast<size_t>(dw) * sizeof(QRgb);
  int prevSy = -1;
  for (int y = 0; y < dh; ++y) {
    const int sy = static_cast<int>((int64_t{2} * y + 1) * sh / (int64_t{2} * dh));
    auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
    if (sy == prevSy) {
      std::memcpy(d, dst.constScanLine(y - 1), rowBytes);
      continue;
    }
    prevSy = sy;
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
    for (const auto& [sx, n] : runs) {
      const QRgb v = s[sx];
      for (int k = 0; k < n; ++k) *d++ = v;
    }
  }
}

// Round(float32(0.8 b)), halves to even, for every byte value.
std::array<uint8_t, 256> MakeDarkenTable() {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b)
    t[static_cast<size_t>(b)] = static_cast<uint8_t>(std::nearbyint(static_cast<float>(0.8 * b)));
  return t;
}

// The 512 x 512 work picture: white, the background unscaled at (0, 0), and
// every pixel inside or on the polygon darkened.
QImage DarkenedBackground(const QImage& background, const QPolygon& polygon) {
  QImage picture(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
  if (picture.isNull()) return picture;
  const QImage bg = AsRGB32(background);
  const int copyW = std::min(bg.width(), kBackgroundSize);
  const int copyH = std::min(bg.height(), kBackgroundSize);
  for (int y = 0; y < kBackgroundSize; ++y) {
    auto* d = reinterpret_cast<QRgb*>(picture.scanLine(y));
    int x = 0;
    if (y < copyH) {
      std::memcpy(d, bg.constScanLine(y), static_cast<size_t>(copyW) * sizeof(QRgb));
      x = copyW;
    }
    std::fill(d + x, d + kBackgroundSize, kWhite);
  }
  if (polygon.isEmpty()) return picture;

  // The mask covers only the polygon's box (one pixel of margin for the pen).
  const QRect box = polygon.boundingRect().adjusted(-1, -1, 1, 1).intersected(picture.rect());
  if (box.isEmpty()) return picture;
  QImage mask(box.size(), QImage::Format_RGB32);
  if (mask.isNull()) return picture;
  mask.fill(kWhite);
  {
    QPainter p(&mask);
    p.translate(-box.topLeft());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    p.drawPolygon(polygon, Qt::OddEvenFill);
  }
  static const std::array<uint8_t, 256> dark = MakeDarkenTable();
  for (int my = 0; my < box.height(); ++my) {
    const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(my));
    auto* d = reinterpret_cast<QRgb*>(picture.scanLine(box.top() + my)) + box.left();
    for (int mx = 0; mx < box.width(); ++mx) {
      if (qBlue(m[mx]) != 0) continue;
      const QRgb v = d[mx];
      d[mx] = qRgb(dark[static_cast<size_t>(qRed(v))], dark[static_cast<size_t>(qGreen(v))],
                   dark[static_cast<size_t>(qBlue(v))]);
    }
  }
  return picture;
}

}  // namespace

int32_t PrepareEditorImage(QImage& image, bool show, const QImage& background) {
  const int32_t size = 255 * Zoom;
  if (!SizeEditorImage(image, size)) return size;
  if (show && !background.isNull())
    StretchOnto(AsRGB32(background), image);
  else
    image.fill(kWhite);
  return size;
}

int32_t PrepareEditorImagePoly(QImage& image, bool show, const QImage& background, const QPolygon& polygon) {
  const int32_t size = 255 * Zoom;
  if (!SizeEditorImage(image, size)) return size;
  if (show) {
    const QImage picture = DarkenedBackground(background, polygon);
    if (!picture.isNull()) {
      StretchOnto(picture, image);
      return size;
    }
  }
  image.fill(kWhite);
  if (show || polygon.isEmpty()) return size;
  QPainter p(&image);
  const QColor grey(204, 204, 204);
  p.setPen(QPen(grey, 1));
  p.setBrush(QBrush(grey, Qt::SolidPattern));
  p.drawPolygon(polygon, Qt::OddEvenFill);
  return size;
}

}  // namespace tarven
