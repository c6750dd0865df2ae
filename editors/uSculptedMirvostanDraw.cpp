// Extrusion page drawing: the shaded cross-section, the snap grid, the four
// half axes, rings, spokes and point marks.
#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <cstdlib>

#include "uEditorCanvas.h"
#include "uProfilePage.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedMirvostanShown.h"

namespace tarven {

namespace {

// Index of the extrusion page's background flag in ShowBackground.
constexpr int kExtrusionPage = 1;

// A coordinate on the 512 x 512 work bitmaps: twice the flipped units.
int32_t WorkBitmapPos(float v) { return RoundPixel(2.0 * static_cast<double>(CoordToUnitsFlipped(v))); }

// The rim through the shown columns, the seam closing it.
void RimPolygon(const TSPCtrlState& cs, bool show, QPolygon& polygon) {
  polygon.resize((Cols - 1) / ShownStep() + 1);
  int k = 0;
  ForShownColumns([&](int i) {
    const TVector3f& p = cs.CP[i][CapRows];
    if (show) {
      polygon.setPoint(k++, WorkBitmapPos(p.x), WorkBitmapPos(p.y));
    } else {
      const TScreenPoint s = MirvostanScreenOf(p);
      polygon.setPoint(k++, s.x, s.y);
    }
  });
}

QPoint PixelOf(const TVector3f& p) {
  const TScreenPoint s = MirvostanScreenOf(p);
  return {s.x, s.y};
}

// A 1-pixel polyline whose segments each leave out their end point, as the
// platform's line drawing does (a closed ring loses no pixel, an open one its
// last). Segments inside the image are stepped straight into its pixels: the
// painter's cosmetic lines cost far more for the many short slanted segments
// of a page. Others go through the painter, which clips them.
void DrawOpenPolyline(QPainter& painter, QImage& image, const QPoint* pts, int n, const QColor& colour) {
  const QRgb rgb = colour.rgb();
  const int w = image.width(), h = image.height();
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  auto inside = [&](QPoint q) { return q.x() >= 0 && q.x() < w && q.y() >= 0 && q.y() < h; };
  for (int k = 0; k + 1 < n; ++k) {
    const QPoint a = pts[k], b = pts[k + 1];
    if (a == b) continue;
    if (!inside(a) || !inside(b)) {
      DrawLineOpen(painter, a, b, colour);
      continue;
    }
    // Bresenham from a towards b; b itself is not set.
    const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    int x = a.x(), y = a.y(), err = dx + dy;
    while (x != b.x() || y != b.y()) {
      reinterpret_cast<QRgb*>(bits + y * stride)[x] = rgb;
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
  }
}

}  // namespace

void MirvostanDraw(const TSPCtrlState& cs, QImage& image, const QImage& background) {
  const bool show = ShowBackground[kExtrusionPage];
  QPolygon rim;
  RimPolygon(cs, show, rim);
  const int32_t size = PrepareEditorImagePoly(image, show, background, rim);
  if (size <= 0 || image.isNull()) return;  // no zoom, no image to paint on

  image.bits();  // detached before the painter starts, so that lines can be set directly
  QPainter painter(&image);
  DrawSnapGrid(painter, size);

  // Each half axis leaves out its end point: the centre ends red.
  const int32_t z = Zoom;
  const QPoint c(127 * z, 127 * z);
  DrawLineOpen(painter, QPoint(127 * z, 0), c, QColor(0, 255, 0));        // +y
  DrawLineOpen(painter, c, QPoint(127 * z, 256 * z), QColor(0, 153, 0));  // -y
  DrawLineOpen(painter, c, QPoint(256 * z, 127 * z), QColor(255, 0, 0));  // -x
  DrawLineOpen(painter, QPoint(0, 127 * z), c, QColor(153, 0, 0));        // +x

  const int v = ShownStep();
  QPoint line[kMaxGrid];
  ForShownCapRows([&](int j) {
    int n = 0;
    ForShownColumns([&](int i) { line[n++] = PixelOf(cs.CP[i][j]); });
    DrawOpenPolyline(painter, image, line, n, GridPenColor(j, 1));
  });
  const int lastRow = CapRows / v * v;
  ForShownColumns([&](int i) {
    int n = 0;
    for (int j = 0; j <= lastRow; j += v) line[n++] = PixelOf(cs.CP[i][j]);
    DrawOpenPolyline(painter, image, line, n, GridPenColor(i, 0));
  });

  ForShownCapPoints([&](int i, int j) {
    DrawPointMark(painter, PixelOf(cs.CP[i][j]), j, cs.SP[i][j] != 0, i % 2 == 0 && j % 2 == 0);
  });
}

}  // namespace tarven
