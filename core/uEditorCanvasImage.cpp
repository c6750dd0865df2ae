// Preparing the square editor image: white, a stretched background, and the
// extrusion cross-section darkened into the background or drawn in grey.
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "uEditorCanvas.h"
#include "uEditorCanvasStretch.h"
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

// Each of blue, green and red b := Round(float32(0.8 b)). 0.8 b is never within
// 0.001 of a half, so (205 b + 102) >> 8 gives the same for every byte (checked
// for all 256); red and blue are done together in 16-bit lanes.
inline QRgb Darken(QRgb p) {
  const uint32_t rb = (((p & 0x00ff00ffu) * 205u + 0x00660066u) >> 8) & 0x00ff00ffu;
  const uint32_t g = ((((p >> 8) & 0xffu) * 205u + 102u) >> 8) & 0xffu;
  return 0xff000000u | rb | (g << 8);
}

// Darkens the pixels of `picture` under the black pixels of `mask`, whose
// top-left corner lies at `at` (the mask lies inside the picture).
TARVEN_PIXEL_LOOP void DarkenUnderMask(QImage& picture, QPoint at, const QImage& mask) {
  const int w = mask.width();
  for (int my = 0; my < mask.height(); ++my) {
    const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(my));
    auto* d = reinterpret_cast<QRgb*>(picture.scanLine(at.y() + my)) + at.x();
    for (int mx = 0; mx < w; ++mx) d[mx] = (m[mx] & 0xffu) == 0 ? Darken(d[mx]) : d[mx];
  }
}

// Box of the polygon's points widened by one pixel, within `bounds` (whose
// left and top are 0); empty when they do not meet.
QRect PolygonBox(const QPolygon& polygon, const QRect& bounds) {
  if (polygon.isEmpty()) return QRect();
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  for (const QPoint& pt : polygon) {
    left = std::min<int64_t>(left, pt.x());
    right = std::max<int64_t>(right, pt.x());
    top = std::min<int64_t>(top, pt.y());
    bottom = std::max<int64_t>(bottom, pt.y());
  }
  const int64_t x0 = std::max<int64_t>(left - 1, 0), y0 = std::max<int64_t>(top - 1, 0);
  const int64_t x1 = std::min<int64_t>(right + 1, bounds.right());
  const int64_t y1 = std::min<int64_t>(bottom + 1, bounds.bottom());
  if (x0 > x1 || y0 > y1) return QRect();
  return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1), int(y1)));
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

  // The mask covers only the polygon's box (one pixel of margin for the pen),
  // found in 64 bits: QRect arithmetic overflows on points near the int range.
  const QRect box = PolygonBox(polygon, picture.rect());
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
  DarkenUnderMask(picture, box.topLeft(), mask);
  return picture;
}

}  // namespace

int32_t PrepareEditorImage(QImage& image, bool show, const QImage& background) {
  const int32_t size = 255 * Zoom;
  if (!SizeEditorImage(image, size)) return size;
  if (show && !background.isNull())
    StretchRGB32(AsRGB32(background), image);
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
      StretchRGB32(picture, image);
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
