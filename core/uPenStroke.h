// The raster painter's one-pixel cosmetic pen (no transform, no
// antialiasing, no clip), written straight into a 32-bit image pixel for
// pixel as the painter sets it: the outline of a polygon.
// Nothing is allocated.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cstdint>

namespace tarven {

// The pixels of a 32-bit image, each write clipped to it.
struct TPixels {
  QRgb* bits = nullptr;
  qsizetype stride = 0;  // in pixels
  int32_t width = 0;
  int32_t height = 0;

  explicit TPixels(QImage& image) {
    if (image.isNull() || image.depth() != 32) return;
    bits = reinterpret_cast<QRgb*>(image.bits());
    stride = image.bytesPerLine() / 4;
    width = image.width();
    height = image.height();
  }
  void Put(int64_t x, int64_t y, QRgb colour) const {
    if (x >= 0 && y >= 0 && x < width && y < height) bits[y * stride + x] = colour;
  }
};

// The outline the painter's drawPolygon strokes with a solid one-pixel pen
// around the n points, closed back to the first: each side cut in double at
// one pixel around the image and then stepped along its longer axis in fixed
// point, as the painter does.
void StrokePenPolygon(QImage& image, const QPoint* pts, int n, QRgb colour);

}  // namespace tarven
