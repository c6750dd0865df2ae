// Extrusion page drawing: the shaded cross-section, the snap grid, the four
// half axes, rings, spokes and point marks.
#include <QPoint>
#include <QPolygon>

#include "uEditorCanvas.h"
#include "uPageRaster.h"
#include "uPenRaster.h"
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

// The rim through the shown columns, the seam closing it. The polygon is
// kept from call to call: one of the same size is refilled in place.
const QPolygon& RimPolygon(const TSPCtrlState& cs, bool show) {
  thread_local QPolygon polygon;
  polygon.resize((Cols - 1) / ShownStep() + 1);
  QPoint* pts = polygon.data();
  int k = 0;
  ForShownColumns([&](int i) {
    const TVector3f& p = cs.CP[i][CapRows];
    if (show) {
      pts[k++] = QPoint(WorkBitmapPos(p.x), WorkBitmapPos(p.y));
    } else {
      const TScreenPoint s = MirvostanScreenOf(p);
      pts[k++] = QPoint(s.x, s.y);
    }
  });
  return polygon;
}

QPoint PixelOf(const TVector3f& p) {
  const TScreenPoint s = MirvostanScreenOf(p);
  return {s.x, s.y};
}

}  // namespace

void MirvostanDraw(const TSPCtrlState& cs, QImage& image, const QImage& background) {
  const bool show = ShowBackground[kExtrusionPage];
  const int32_t size = PrepareEditorImagePoly(image, show, background, RimPolygon(cs, show));
  if (size <= 0 || image.isNull()) return;  // no zoom, no image to paint on

  DrawGroundLines(image, SnapGridLines(), image.rect());

  // Each half axis leaves out its end point: the centre ends red.
  const int32_t z = Zoom;
  const QPoint c(127 * z, 127 * z);
  RasterLine(image, QPoint(127 * z, 0), c, qRgb(0, 255, 0), false);        // +y
  RasterLine(image, c, QPoint(127 * z, 256 * z), qRgb(0, 153, 0), false);  // -y
  RasterLine(image, c, QPoint(256 * z, 127 * z), qRgb(255, 0, 0), false);  // -x
  RasterLine(image, QPoint(0, 127 * z), c, qRgb(153, 0, 0), false);        // +x

  const int v = ShownStep();
  QPoint line[kMaxGrid];
  ForShownCapRows([&](int j) {
    int n = 0;
    ForShownColumns([&](int i) { line[n++] = PixelOf(cs.CP[i][j]); });
    RasterPolyline(image, line, n, GridPenColor(j, 1).rgb());
  });
  const int lastRow = CapRows / v * v;
  ForShownColumns([&](int i) {
    int n = 0;
    for (int j = 0; j <= lastRow; j += v) line[n++] = PixelOf(cs.CP[i][j]);
    RasterPolyline(image, line, n, GridPenColor(i, 0).rgb());
  });

  ForShownCapPoints([&](int i, int j) {
    RasterPenMark(image, PixelOf(cs.CP[i][j]), j, cs.SP[i][j] != 0, i % 2 == 0 && j % 2 == 0);
  });
}

}  // namespace tarven
