// The bend page's drawing.
#include <QPolygon>

#include "uEditorCanvas.h"
#include "uPageRaster.h"
#include "uPenRaster.h"
#include "uProfilePage.h"
#include "uReg.h"
#include "uSculptedZelk.h"

namespace tarven {

namespace {

// Index of the bend page's background flag in ShowBackground.
constexpr int kBendPage = 2;

QPoint ScreenPoint(const TVector3f& p) {
  const TScreenPoint s = ZelkScreenOf(p);
  return {s.x, s.y};
}

}  // namespace

void ZelkDraw(const TSPCtrlState& cs, QImage& image, const QImage& background) {
  const int v = ShownStep();
  const int top = Rows - 1;
  const int n = (Rows - 2) / v;  // shown rows strictly between the poles

  // Bottom pole, column 0 upward, top pole, column HalfCol downward.
  thread_local QPolygon outline;  // kept: a redraw allocates no new one
  outline.resize(2 * n + 2);
  outline.setPoint(0, ScreenPoint(cs.CP[0][0]));
  for (int k = 1; k <= n; ++k) {
    outline.setPoint(k, ScreenPoint(cs.CP[0][k * v]));
    outline.setPoint(2 * n + 2 - k, ScreenPoint(cs.CP[HalfCol][k * v]));
  }
  outline.setPoint(n + 1, ScreenPoint(cs.CP[0][top]));

  // The ground, the silhouette's inside and the snap grid in one pass. The
  // silhouette takes the pixels whose centres lie inside it, the frame of the
  // black outline drawn next, which so covers its edge and leaves none of it
  // outside.
  const int32_t size = PrepareEditorImageFilled(image, ShowBackground[kBendPage], background, outline, 0xffeeeeeeu,
                                                SnapGridLines(), TPolygonFrame::Centres);
  if (size <= 0 || image.isNull()) return;  // no zoom, no image to paint on

  // Up column 0 and back down column HalfCol to the bottom pole.
  const QPoint closing[2] = {outline.point(2 * n + 1), outline.point(0)};
  RasterPolyline(image, outline.constData(), 2 * n + 2, qRgb(0, 0, 0));
  RasterPolyline(image, closing, 2, qRgb(0, 0, 0));

  // Each rung leaves out its end point in column HalfCol, which stays black.
  for (int k = 1; k <= n; ++k)
    RasterLine(image, outline.point(k), outline.point(2 * n + 2 - k), GridPenColor(k * v, 1).rgb(), false);

  ForShownRows([&](int j) {
    for (int c : {0, HalfCol}) RasterPenMark(image, ScreenPoint(cs.CP[c][j]), j, cs.SP[c][j] != 0);
  });
}

}  // namespace tarven
