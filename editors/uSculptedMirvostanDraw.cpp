// Extrusion page drawing: the shaded cross-section, the snap grid, the four
// half axes, rings, spokes and point marks.
#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QPolygon>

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

}  // namespace

void MirvostanDraw(const TSPCtrlState& cs, QImage& image, const QImage& background) {
  const bool show = ShowBackground[kExtrusionPage];
  QPolygon rim;
  RimPolygon(cs, show, rim);
  const int32_t size = PrepareEditorImagePoly(image, show, background, rim);
  if (size <= 0 || image.isNull()) return;  // no zoom, no image to paint on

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
    DrawPolyline(painter, line, n, GridPenColor(j, 1));
  });
  const int lastRow = CapRows / v * v;
  ForShownColumns([&](int i) {
    int n = 0;
    for (int j = 0; j <= lastRow; j += v) line[n++] = PixelOf(cs.CP[i][j]);
    DrawPolyline(painter, line, n, GridPenColor(i, 0));
  });

  ForShownCapPoints([&](int i, int j) {
    DrawPointMark(painter, PixelOf(cs.CP[i][j]), j, cs.SP[i][j] != 0, i % 2 == 0 && j % 2 == 0);
  });
}

}  // namespace tarven
