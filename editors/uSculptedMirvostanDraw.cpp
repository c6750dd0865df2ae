// Extrusion page drawing: the shaded cross-section, the snap grid, the four
// half axes, rings, spokes and point marks.
#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <algorithm>

#include "uEditorCanvas.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedMirvostanShown.h"

namespace tarven {

using namespace mirvostan;

namespace {

// Index of the extrusion page's background flag in ShowBackground.
constexpr int kExtrusionPage = 1;

// A unit coordinate on the 512 x 512 work bitmaps: twice the flipped units.
int32_t WorkBitmapPos(float v) { return RoundToPixel(2.0 * static_cast<double>(CoordToUnitsFlipped(v))); }

// The rim through the shown columns, the seam closing it.
void RimPolygon(const TSPCtrlState& cs, bool show, QPolygon& polygon) {
  const int v = ShownStep();
  polygon.resize((Cols - 1) / v + 1);
  int k = 0;
  ForShownColumns([&](int i) {
    const TVector3f& p = cs.CP[i][CapRows];
    if (show)
      polygon.setPoint(k++, WorkBitmapPos(p.x), WorkBitmapPos(p.y));
    else {
      const TScreenPoint s = ScreenOf(p);
      polygon.setPoint(k++, s.x, s.y);
    }
  });
}

// One pixel wide: the rows or columns of a line from `from` up to, not
// including, `to` along one axis (as the platform's line drawing leaves
// out the end point).
void AxisLine(QPainter& painter, QPoint from, QPoint to, const QColor& colour) {
  const int x0 = std::min(from.x(), to.x()), y0 = std::min(from.y(), to.y());
  const int w = std::max(from.x(), to.x()) - x0, h = std::max(from.y(), to.y()) - y0;
  QRect r(x0, y0, w == 0 ? 1 : w, h == 0 ? 1 : h);
  if (from.x() > to.x()) r.translate(1, 0);
  if (from.y() > to.y()) r.translate(0, 1);
  painter.fillRect(r, colour);
}

}  // namespace

void MirvostanDraw(const TSPCtrlState& cs, QImage& image, const QImage& background) {
  const bool show = ShowBackground[kExtrusionPage];
  QPolygon rim;
  RimPolygon(cs, show, rim);
  const int32_t size = PrepareEditorImagePoly(image, show, background, rim);
  if (size <= 0 || image.isNull()) return;  // no zoom, no image to paint on

  const int32_t z = Zoom;
  QPainter painter(&image);
  if (SnapGrid > 0) {
    painter.setPen(QPen(QColor(192, 192, 192), 1));
    const int32_t step = SnapGrid * z;
    for (int32_t p = (SnapGrid - 1) * z; p < size; p += step) {
      painter.drawLine(p, 0, p, size - 1);
      painter.drawLine(0, p, size - 1, p);
    }
  }

  const QPoint c(127 * z, 127 * z);
  AxisLine(painter, QPoint(127 * z, 0), c, QColor(0, 255, 0));        // +y
  AxisLine(painter, c, QPoint(127 * z, 256 * z), QColor(0, 153, 0));  // -y
  AxisLine(painter, c, QPoint(256 * z, 127 * z), QColor(255, 0, 0));  // -x
  AxisLine(painter, QPoint(0, 127 * z), c, QColor(153, 0, 0));        // +x

  const int v = ShownStep();
  QPoint line[kMaxGrid];
  QPen pen(Qt::black, 1);
  ForShownRows([&](int j) {
    int n = 0;
    ForShownColumns([&](int i) {
      const TScreenPoint s = ScreenOf(cs.CP[i][j]);
      line[n++] = QPoint(s.x, s.y);
    });
    SetGridPenColor(j, pen, 1);
    painter.setPen(pen);
    painter.drawPolyline(line, n);
  });
  const int lastRow = CapRows / v * v;
  ForShownColumns([&](int i) {
    int n = 0;
    for (int j = 0; j <= lastRow; j += v) {
      const TScreenPoint s = ScreenOf(cs.CP[i][j]);
      line[n++] = QPoint(s.x, s.y);
    }
    SetGridPenColor(i, pen, 0);
    painter.setPen(pen);
    painter.drawPolyline(line, n);
  });

  // A mark's box covers X - P .. X + P - 1 on both axes.
  const int32_t p = PointerSize;
  ForShownRows([&](int j) {
    SetGridPenColor(j, pen, 1);
    painter.setPen(pen);
    const QBrush solid(pen.color(), Qt::SolidPattern);
    ForShownColumns([&](int i) {
      painter.setBrush(cs.SP[i][j] ? solid : QBrush(Qt::NoBrush));
      const TScreenPoint s = ScreenOf(cs.CP[i][j]);
      const QRect box(s.x - p, s.y - p, 2 * p - 1, 2 * p - 1);
      if (i % 2 == 0 && j % 2 == 0)
        painter.drawRect(box);
      else
        painter.drawEllipse(box);
    });
  });
}

}  // namespace tarven
