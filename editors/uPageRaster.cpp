/*
 * Writes opaque pixels straight into the rows of a 32-bit QImage: clipped filled rectangles, lines
 * stepped along their longer axis with nearest-pixel rounding, polylines built from those lines,
 * and point marks that are squares for even rows and inscribed circles for odd ones. Each drawing
 * function first makes sure the image is not null and has a depth of 32. Every pixel write is
 * clipped to the image. Axis-aligned lines and square marks are drawn through RasterFillRect, and
 * every colour has its alpha forced to 0xff.
 */
#include "uPageRaster.h"

#include <algorithm>
#include <cstdlib>

#include "uEditorCanvas.h"
#include "uReg.h"

namespace tarven {

namespace {

// Needed for the line's first offset, whose product can overflow 64 bits.
__extension__ typedef __int128 TInt128;

// Row y of a 32-bit image; the caller has checked 0 <= y < height.
QRgb* Row(QImage& image, int32_t y) {
  // y is widened to qsizetype before the multiply, so a tall image's byte offset is not computed
  // in int.
  return reinterpret_cast<QRgb*>(image.bits() + static_cast<qsizetype>(y) * image.bytesPerLine());
}

bool Paintable(const QImage& image) { return !image.isNull() && image.depth() == 32; }

// Clips one pixel at a time; the coordinates are 64-bit so callers can pass values that lie beyond
// int32.
void Put(QImage& image, int64_t x, int64_t y, QRgb colour) {
  if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
    Row(image, static_cast<int32_t>(y))[x] = colour;
}

}  // namespace

// The corners may come in any order and are inclusive; both axes are clamped to the image.
// Example: x0 = 5, x1 = -3 on a width of 4 gives columns 0..3.
void RasterFillRect(QImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, QRgb colour) {
  if (!Paintable(image)) return;
  const int32_t left = std::max(std::min(x0, x1), 0), right = std::min(std::max(x0, x1), image.width() - 1);
  const int32_t top = std::max(std::min(y0, y1), 0), bottom = std::min(std::max(y0, y1), image.height() - 1);
  if (left > right || top > bottom) return;
  colour |= 0xff000000u;
  QRgb* row = Row(image, top);
  // Stride in pixels rather than bytes.
  const qsizetype stride = image.bytesPerLine() / 4;
  for (int32_t y = top; y <= bottom; ++y, row += stride) std::fill(row + left, row + right + 1, colour);
}

void RasterLine(QImage& image, QPoint a, QPoint b, QRgb colour, bool withEnd) {
  if (!Paintable(image)) return;
  // 64-bit differences, so spans such as INT32_MAX - INT32_MIN fit.
  const int64_t dx = int64_t{b.x()} - a.x(), dy = int64_t{b.y()} - a.y();
  const int64_t n = std::max(std::llabs(dx), std::llabs(dy));
  // Without the end, b is dropped; when a == b, last is -1 and nothing is drawn.
  const int64_t last = withEnd ? n : n - 1;
  if (last < 0) return;
  if (dx == 0 || dy == 0) {
    // A horizontal or vertical line becomes a one-pixel rectangle, with b pulled one pixel back
    // toward a when the end is left out. Example: a = (2,5), b = (6,5) gives pixels 2..5.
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
  // The k range is cut to the steps whose major coordinate lies on the image. Example: major0 =
  // -3, a step of +1, width 10 and last = 20 give k = 3..12, that is, columns 0..9.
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
  // off and rem are the quotient and remainder of k*step + n by 2n; each step adds step to rem and
  // carries into off. Example: dx = 4, dy = 1 gives the offsets 0,0,1,1,1, so the exact half at k
  // = 2 rounds away from a.
  const TInt128 start = TInt128{k0} * step + n;  // k0 * step may pass 2^63
  int64_t off = static_cast<int64_t>(start / twoN), rem = static_cast<int64_t>(start % twoN);
  for (int64_t k = k0; k <= k1; ++k) {
    const int64_t major = major0 + k * majorStep, minor = minor0 + sign * off;
    // The minor axis is clipped per pixel, because the line can leave the image sideways.
    if (minor >= 0 && minor < minorExtent) (alongX ? bits[minor * stride + major] : bits[major * stride + minor]) = colour;
    rem += step;
    if (rem >= twoN) {
      rem -= twoN;
      ++off;
    }
  }
}

// Each segment is drawn without its end, so a shared vertex is written once; the final point is
// never drawn, and n < 2 draws nothing.
void RasterPolyline(QImage& image, const QPoint* pts, int n, QRgb colour) {
  for (int k = 0; k + 1 < n; ++k) RasterLine(image, pts[k], pts[k + 1], colour, false);
}

// True only when the box around c, widened by two pixels, lies wholly past one side of the image.
bool MarkOffImage(const QImage& image, QPoint c, int32_t p) {
  const int64_t reach = std::abs(int64_t{p}) + 2;
  return int64_t{c.x()} + reach < 0 || int64_t{c.y()} + reach < 0 || int64_t{c.x()} - reach >= image.width() ||
         int64_t{c.y()} - reach >= image.height();
}

void RasterPointMark(QImage& image, QPoint c, int32_t row, bool selected) {
  const int32_t p = PointerSize;
  if (p <= 0 || !Paintable(image) || MarkOffImage(image, c, p)) return;
  const QRgb colour = GridPenColor(row, 1).rgb();
  const int32_t x0 = c.x() - p, y0 = c.y() - p, x1 = c.x() + p - 1, y1 = c.y() + p - 1;
  // Even rows: a filled box, or four one-pixel edges from x0..x1 by y0..y1.
  if (row % 2 == 0) {
    if (selected) {
      RasterFillRect(image, x0, y0, x1, y1, colour);
    } else {
      RasterFillRect(image, x0, y0, x1, y0, colour);
      RasterFillRect(image, x0, y1, x1, y1, colour);
      RasterFillRect(image, x0, y0, x0, y1, colour);
      RasterFillRect(image, x1, y0, x1, y1, colour);
    }
    return;
  }
  // The circle inscribed in the box: pixel centres within radius P of the
  // box's centre, in half-pixel units. Its rim: inside pixels with a
  // neighbour outside.
  const int64_t r2 = 4 * int64_t{p} * p;
  auto inside = [&](int32_t i, int32_t j) {
    const int64_t u = 2 * (int64_t{i} - x0) + 1 - 2 * p, v = 2 * (int64_t{j} - y0) + 1 - 2 * p;
    // Points outside the box count as outside, so the box's edge pixels form part of the rim.
    return i >= x0 && i <= x1 && j >= y0 && j <= y1 && u * u + v * v <= r2;
  };
  // Only the on-image part of the box is scanned.
  const int32_t left = std::max(x0, 0), right = std::min(x1, image.width() - 1);
  const int32_t top = std::max(y0, 0), bottom = std::min(y1, image.height() - 1);
  for (int32_t j = top; j <= bottom; ++j)
    for (int32_t i = left; i <= right; ++i) {
      if (!inside(i, j)) continue;
      if (selected || !inside(i - 1, j) || !inside(i + 1, j) || !inside(i, j - 1) || !inside(i, j + 1))
        Put(image, i, j, colour | 0xff000000u);
    }
}

}  // namespace tarven
