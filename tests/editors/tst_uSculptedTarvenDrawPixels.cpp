// The lathe page drawn in one pass gives, pixel for pixel, the page drawn
// layer by layer: outline and profile by the pages' line rule, marks with the
// painter's DrawPointMark. Random models, grids and settings.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <limits>
#include <random>
#include <string>

#include "LatheFixture.h"
#include "PagePixels.h"
#include "uPageRaster.h"
#include "uProfilePage.h"

using namespace tarven;
using namespace tarven::test;

namespace {

// The lathe page drawn layer by layer: the ground, the silhouette's mirrored
// outline in grey, the grid and axis again over it, the black profile leaving
// out its last point, the marks.
void PaintedLathePage(const TSPCtrlState& cs, QImage& image, const QImage& background) {
  const int32_t z = Zoom;
  QPolygon side;  // the shown rows, bottom to top
  ForShownRows([&](int j) {
    const TVector3f& p = cs.CP[0][j];
    const TScreenPoint s = ClampScreen(TarvenScreenX(p.x, p.y), CoordToScreen(p.z));
    side << QPoint(s.x, s.y);
  });
  QPolygon outline = side;
  for (qsizetype k = side.size() - 2; k >= 1; --k) outline << QPoint(254 * z - side[k].x(), side[k].y());
  TGroundLines lines = SnapGridLines();
  lines.axisX = 127 * z;
  lines.axisColour = qRgb(0, 0, 0);
  const QColor grey(0xEE, 0xEE, 0xEE);
  if (PrepareEditorImageFilled(image, ShowBackground[0], background, outline, grey.rgb(), lines,
                               TPolygonFrame::Centres) <= 0 ||
      image.isNull())
    return;

  QPolygon mirrored(outline.mid(side.size() - 1));
  mirrored << outline[0];
  RasterPolyline(image, mirrored.constData(), static_cast<int>(mirrored.size()), grey.rgb());
  DrawGroundLines(image, lines, image.rect());
  RasterPolyline(image, side.constData(), static_cast<int>(side.size()), qRgb(0, 0, 0));
  QPainter painter(&image);
  int k = 0;
  ForShownRows([&](int j) { DrawPointMark(painter, side[k++], j, cs.SP[0][j] != 0); });
}

}  // namespace

class LatheDrawPixels : public LatheFixture {};

// Every aspect ratio and zoom, levels of detail, snap grids, pointer sizes,
// with and without a background picture; profiles of random points, some on
// and beyond the image's sides, on the axis, or thrown far off, and random
// selections.
TEST_F(LatheDrawPixels, SamePixelsAsThePainter) {
  std::mt19937 rng(4242u);
  const QImage picture = TestPicture();
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), wide(-1.6f, 1.6f);
  std::uniform_int_distribution<int> pick(0, 99);
  const float inf = std::numeric_limits<float>::infinity();
  QImage fast, painted;
  int compared = 0;
  for (int round = 0; round < 280; ++round) {
    Reset(round % 7);
    RandomViewSettings(rng, round);
    ShowBackground[0] = pick(rng) < 25;
    for (int j = 0; j < Rows; ++j) {
      TVector3f& p = cs.CP[0][j];
      const int kind = pick(rng);
      if (kind < 30) {
        p = {unit(rng), unit(rng), unit(rng)};  // anywhere on the page
      } else if (kind < 55) {
        // Its mark on, across or just past the right, top or bottom side.
        const int size = 255 * Zoom, reach = PointerSize + 3;
        std::uniform_int_distribution<int> by(-reach, reach);
        auto unitOf = [&](int pixel) { return (static_cast<float>(pixel) / Zoom - 127.0f) / 127.0f; };
        const int x = pick(rng) < 60 ? size - 1 + by(rng) : size / 2 + pick(rng) * Zoom;
        const int y = pick(rng) < 70 ? (pick(rng) % 2 == 0 ? 0 : size - 1) + by(rng) : pick(rng) * 2 * Zoom;
        p = {unitOf(x), 0.0f, unitOf(y)};
      } else if (kind < 70) {
        p = {wide(rng), 0.0f, wide(rng)};  // past the page's sides
      } else if (kind < 80) {
        // Radius 1 (right side at 254 * Zoom) or the axis, height at an end.
        p = {pick(rng) % 2 == 0 ? 1.0f : 0.0f, 0.0f, pick(rng) % 2 == 0 ? -1.0f : 1.0f};
      } else if (kind < 83) {
        p = {inf, 0.0f, -inf};
      } else if (kind < 90 && j > 0) {
        p = cs.CP[0][j - 1];  // on the row below: zero-length segments
      } else {
        p.x = std::clamp(p.x + 0.01f * unit(rng), -1.0f, 1.0f);
      }
      cs.SP[0][j] = pick(rng) < 30;
    }
    UpdateCtrlState(cs);
    TarvenDraw(cs, fast, picture);
    PaintedLathePage(cs, painted, picture);
    ASSERT_EQ(fast, painted) << "round " << round << " rows " << Rows << " zoom " << Zoom << " level " << ViewLevel
                             << " snap " << SnapGrid << " pointer " << PointerSize << ": "
                             << FirstDifference(fast, painted);
    ++compared;
  }
  EXPECT_EQ(compared, 280);
}
