#include "uPenRaster.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "uEditorCanvas.h"
#include "uPageRaster.h"
#include "uPenStroke.h"
#include "uProfilePage.h"
#include "uReg.h"

namespace tarven {

namespace {

// The circle marks' pixels, as runs relative to their centre.
struct TMarkRun {
  int32_t dy, dx0, dx1;
};

// The circles painted for one PointerSize, hollow and filled. A circle is
// painted span by span, clipped pixel by pixel: the same pixels wherever it
// lies. A square's outline is stroked as a path, whose cuts at the image's
// sides change its corners; it is stroked in place.
struct TCircles {
  int32_t pointerSize = 0;
  std::vector<TMarkRun> runs[2];
};

// Marks of PointerSize 1 .. kLargestMark are drawn without a painter; other
// sizes (none that the settings allow) are painted in place.
constexpr int32_t kLargestMark = 512;

// Paints both circles with DrawPointMark on black, in row 1's colour
// (grey or magenta, never black), and keeps their pixels as runs.
void MakeCircles(TCircles& circles, int32_t p) {
  const int32_t half = p + 4;  // room past the mark on every side
  QImage canvas(2 * half + 1, 2 * half + 1, QImage::Format_RGB32);
  for (int selected = 0; selected < 2; ++selected) {
    canvas.fill(0xff000000u);
    {
      QPainter painter(&canvas);
      DrawPointMark(painter, QPoint(half, half), 1, selected != 0, false);
    }
    std::vector<TMarkRun>& runs = circles.runs[selected];
    runs.clear();
    for (int32_t y = 0; y < canvas.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
      for (int32_t x = 0; x < canvas.width(); ++x) {
        if ((row[x] & 0xffffffu) == 0) continue;
        int32_t last = x;
        while (last + 1 < canvas.width() && (row[last + 1] & 0xffffffu) != 0) ++last;
        runs.push_back({y - half, x - half, last - half});
        x = last;
      }
    }
  }
  circles.pointerSize = p;
}

void DrawCircle(QImage& image, QPoint c, int32_t p, bool selected, QRgb colour) {
  thread_local TCircles circles;
  if (circles.pointerSize != p) MakeCircles(circles, p);
  const TPixels pixels(image);
  if (pixels.bits == nullptr) return;
  for (const TMarkRun& run : circles.runs[selected]) {
    const int64_t y = int64_t{c.y()} + run.dy;
    if (y < 0 || y >= pixels.height) continue;
    const int64_t x0 = std::max<int64_t>(int64_t{c.x()} + run.dx0, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{c.x()} + run.dx1, pixels.width - 1);
    QRgb* line = pixels.bits + y * pixels.stride;
    if (x0 <= x1) std::fill(line + x0, line + x1 + 1, colour);
  }
}

// The square of box (x, y, side, side): the brush's side x side pixels when
// filled, then the outline through (x, y), (x + side, y), (x + side, y +
// side), (x, y + side) and back.
void DrawSquare(QImage& image, int32_t x, int32_t y, int32_t side, bool selected, QRgb colour) {
  if (selected) RasterFillRect(image, x, y, x + side - 1, y + side - 1, colour);
  const QPoint corners[4] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
  StrokePenPolygon(image, corners, 4, colour);
}

}  // namespace

void RasterPenMark(QImage& image, QPoint c, int32_t row, bool selected) {
  RasterPenMark(image, c, row, selected, row % 2 == 0);
}

void RasterPenMark(QImage& image, QPoint c, int32_t row, bool selected, bool square) {
  const int32_t p = PointerSize;
  if (MarkOffImage(image, c, p)) return;
  if (p < 1 || p > kLargestMark) {
    QPainter painter(&image);
    DrawPointMark(painter, c, row, selected, square);
    return;
  }
  const QRgb colour = GridPenColor(row, 1).rgb() | 0xff000000u;
  if (square)
    DrawSquare(image, c.x() - p, c.y() - p, 2 * p - 1, selected, colour);
  else
    DrawCircle(image, c, p, selected, colour);
}

}  // namespace tarven
