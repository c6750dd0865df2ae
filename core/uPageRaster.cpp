#include "uPageRaster.h"

#include <algorithm>
#include <cstdlib>


namespace tarven {

namespace {

__extension__ typedef __int128 TInt128;

// Row y of a 32-bit image; the caller has checked 0 <= y < height.
QRgb* Row(QImage& image, int32_t y) {
  return reinterpret_cast<QRgb*>(image.bits() + static_cast<qsizetype>(y) * image.bytesPerLine());
}

bool Paintable(const QImage& image) { return !image.isNull() && image.depth() == 32; }

}  // namespace

void RasterFillRect(QImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, QRgb colour) {
  if (!Paintable(image)) return;
  const int32_t left = std::max(std::min(x0, x1), 0), right = std::min(std::max(x0, x1), image.width() - 1);
  const int32_t top = std::max(std::min(y0, y1), 0), bottom = std::min(std::max(y0, y1), image.height() - 1);
  if (left > right || top > bottom) return;
  colour |= 0xff000000u;
  QRgb* row = Row(image, top);
  const qsizetype stride = image.bytesPerLine() / 4;
  for (int32_t y = top; y <= bottom; ++y, row += stride) std::fill(row + left, row + right + 1, colour);
}

void RasterLine(QImage& image, QPoint a, QPoint b, QRgb colour, bool withEnd) {
  if (!Paintable(image)) return;
  const int64_t dx = int64_t{b.x()} - a.x(), dy = int64_t{b.y()} - a.y();
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  const int64_t last = withEnd ? n : n - 1;
  if (last < 0) return;
  if (dx == 0 || dy == 0) {
    const QPoint end = withEnd || n == 0 ? b : QPoint(b.x() - (dx > 0) + (dx < 0), b.y() - (dy > 0) + (dy < 0));
    RasterFillRect(image, a.x(), a.y(), end.x(), end.y(), colour);
    return;
  }
  colour |= 0xff000000u;
  // Step k along the longer axis; only the steps whose coordinate on that
  // axis lies on the image are walked, so a far-off end costs nothing.
  const bool alongX = std::llabs(dx) >= std::llabs(dy);
  const int64_t major0 = alongX ? a.x() : a.y(), majorStep = (alongX ? dx : dy) > 0 ? 1 : -1;
  const int64_t extent = alongX ? image.width() : image.height();
  int64_t k0 = 0, k1 = last;
  if (majorStep > 0) {
    k0 = std::max(k0, -major0);
    k1 = std::min(k1, extent - 1 - major0);
  } else {
    k0 = std::max(k0, major0 - (extent - 1));
    k1 = std::min(k1, major0);
  }
  const int64_t minor0 = alongX ? a.y() : a.x(), dMinor = alongX ? dy : dx;
  const int64_t minorExtent = alongX ? image.height() : image.width();
  QRgb* const bits = Row(image, 0);
  const qsizetype stride = image.bytesPerLine() / 4;
  // The nearest pixel of the other axis, halves away from a: off(k) =
  // floor((2 k |dMinor| + n) / 2n), stepped as a quotient and remainder.
  const int64_t twoN = 2 * n, step = 2 * std::llabs(dMinor), sign = dMinor > 0 ? 1 : -1;
  if (k0 > k1) return;
  const TInt128 start = TInt128{k0} * step + n;  // k0 * step may pass 2^63
  int64_t off = static_cast<int64_t>(start / twoN), rem = static_cast<int64_t>(start % twoN);
  // The pixel's index moves by one step of each axis; it is used only while
  // the other axis lies on the image.
  int64_t major = major0 + k0 * majorStep, minor = minor0 + sign * off;
  const int64_t majorIndexStep = alongX ? majorStep : majorStep * stride;
  const int64_t minorIndexStep = alongX ? sign * stride : sign;
  int64_t index = alongX ? minor * stride + major : major * stride + minor;
  for (int64_t k = k0; k <= k1; ++k) {
    if (static_cast<uint64_t>(minor) < static_cast<uint64_t>(minorExtent)) bits[index] = colour;
    index += majorIndexStep;
    rem += step;
    if (rem >= twoN) {
      rem -= twoN;
      minor += sign;
      index += minorIndexStep;
    }
  }
}

void RasterPolyline(QImage& image, const QPoint* pts, int n, QRgb colour) {
  for (int k = 0; k + 1 < n; ++k) RasterLine(image, pts[k], pts[k + 1], colour, false);
}

bool MarkOffImage(const QImage& image, QPoint c, int32_t p) {
  const int64_t reach = std::abs(int64_t{p}) + 2;
  return int64_t{c.x()} + reach < 0 || int64_t{c.y()} + reach < 0 || int64_t{c.x()} - reach >= image.width() ||
         int64_t{c.y()} - reach >= image.height();
}

}  // namespace tarven
