// The bend page's drawing.
#include <QColor>
#include <QPainter>
#include <QPolygon>
#include <QRect>

#include "uEditorCanvas.h"
#include "uProfilePage.h"
#include "uReg.h"
#include "uSculptedZelk.h"

namespace tarven {

namespace {

// Index of the bend page's background flag in ShowBackground.
constexpr int kBendPage = 2;

QPoint ScreenPoint(const TVector3f& p) {
  const TScreenPoint s = ClampScreen(ZelkScreenX(p.x), CoordToScreen(p.z));
  return {s.x, s.y};
}

}  // namespace

void ZelkDraw(const TSPCtrlState& cs, QImage& image, const QImage& background) {
  const int v = ShownStep();
  const int top = Rows - 1;
  const int n = (Rows - 2) / v;  // shown rows strictly between the poles

  // Bottom pole, column 0 upward, top pole, column HalfCol downward.
  QPolygon outline(2 * n + 2);
  outline.setPoint(0, ScreenPoint(cs.CP[0][0]));
  for (int k = 1; k <= n; ++k) {
    outline.setPoint(k, ScreenPoint(cs.CP[0][k * v]));
    outline.setPoint(2 * n + 2 - k, ScreenPoint(cs.CP[HalfCol][k * v]));
  }
  outline.setPoint(n + 1, ScreenPoint(cs.CP[0][top]));

  // The ground and the silhouette's inside. The silhouette's own edge lies
  // under the black outline drawn below, which covers every pixel of it.
  const int32_t size =
      PrepareEditorImageFilled(image, ShowBackground[kBendPage], background, outline, 0xffeeeeeeu);
  if (size <= 0 || image.isNull()) return;  // no zoom, no image to paint on

  QPainter painter(&image);
  DrawSnapGrid(painter, size);

  // Up column 0 and back down column HalfCol to the bottom pole.
  const QPoint closing[2] = {outline.point(2 * n + 1), outline.point(0)};
  DrawPolyline(painter, outline.constData(), 2 * n + 2, Qt::black);
  DrawPolyline(painter, closing, 2, Qt::black);

  // Each rung leaves out its end point in column HalfCol, which stays black.
  for (int k = 1; k <= n; ++k)
    DrawLineOpen(painter, outline.point(k), outline.point(2 * n + 2 - k), GridPenColor(k * v, 1));

  ForShownRows([&](int j) {
    for (int c : {0, HalfCol}) DrawPointMark(painter, ScreenPoint(cs.CP[c][j]), j, cs.SP[c][j] != 0);
  });
}

}  // namespace tarven
