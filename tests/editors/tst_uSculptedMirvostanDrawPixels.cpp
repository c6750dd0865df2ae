// The extrusion page drawn without a painter gives, pixel for pixel, the page
// drawn layer by layer: grid and axes as painter rectangles, rings and spokes
// by the pages' line rule, marks with the painter's DrawPointMark. Random
// models, grids and settings.
#include <gtest/gtest.h>

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QRect>
#include <cstdlib>
#include <limits>
#include <random>

#include "MirvostanFixture.h"
#include "PagePixels.h"
#include "uPageRaster.h"
#include "uProfilePage.h"
#include "uRound.h"
#include "uSculptedMirvostanShown.h"

using namespace tarven;
using namespace tarven::test;

namespace {

// The painter's line from a towards b without b: straight ones as filled
// rectangles, slanted ones with a flat cap.
void PaintLineOpen(QPainter& painter, QPoint a, QPoint b, const QColor& colour) {
  if (a == b) return;
  if (a.y() == b.y()) {
    const int x0 = a.x() < b.x() ? a.x() : b.x() + 1, x1 = a.x() < b.x() ? b.x() - 1 : a.x();
    painter.fillRect(QRect(QPoint(x0, a.y()), QPoint(x1, a.y())), QBrush(colour));
    return;
  }
  if (a.x() == b.x()) {
    const int y0 = a.y() < b.y() ? a.y() : b.y() + 1, y1 = a.y() < b.y() ? b.y() - 1 : a.y();
    painter.fillRect(QRect(QPoint(a.x(), y0), QPoint(a.x(), y1)), QBrush(colour));
    return;
  }
  QPen pen(colour, 1);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.drawLine(a, b);
}

QPoint PixelOf(const TVector3f& p) {
  const TScreenPoint s = MirvostanScreenOf(p);
  return {s.x, s.y};
}

// The extrusion page as drawn with a painter.
void PaintedMirvostanPage(const TSPCtrlState& cs, QImage& image, const QImage& background) {
  const bool show = ShowBackground[1];
  QPolygon rim;
  ForShownColumns([&](int i) {
    const TVector3f& p = cs.CP[i][CapRows];
    if (show)
      rim << QPoint(RoundPixel(2.0 * double{CoordToUnitsFlipped(p.x)}),
                    RoundPixel(2.0 * double{CoordToUnitsFlipped(p.y)}));
    else
      rim << PixelOf(p);
  });
  const int32_t size = PrepareEditorImagePoly(image, show, background, rim);
  if (size <= 0 || image.isNull()) return;
  image.bits();
  QPainter painter(&image);
  if (SnapGrid > 0) {
    for (int32_t t = (SnapGrid - 1) * Zoom; t < size; t += SnapGrid * Zoom) {
      painter.fillRect(QRect(t, 0, 1, size), QColor(192, 192, 192));
      painter.fillRect(QRect(0, t, size, 1), QColor(192, 192, 192));
    }
  }
  const int32_t z = Zoom;
  const QPoint c(127 * z, 127 * z);
  PaintLineOpen(painter, QPoint(127 * z, 0), c, QColor(0, 255, 0));
  PaintLineOpen(painter, c, QPoint(127 * z, 256 * z), QColor(0, 153, 0));
  PaintLineOpen(painter, c, QPoint(256 * z, 127 * z), QColor(255, 0, 0));
  PaintLineOpen(painter, QPoint(0, 127 * z), c, QColor(153, 0, 0));
  const int v = ShownStep();
  QPoint line[kMaxGrid];
  ForShownCapRows([&](int j) {
    int n = 0;
    ForShownColumns([&](int i) { line[n++] = PixelOf(cs.CP[i][j]); });
    RasterPolyline(image, line, n, GridPenColor(j, 1).rgb());
  });
  ForShownColumns([&](int i) {
    int n = 0;
    for (int j = 0; j <= CapRows / v * v; j += v) line[n++] = PixelOf(cs.CP[i][j]);
    RasterPolyline(image, line, n, GridPenColor(i, 0).rgb());
  });
  ForShownCapPoints([&](int i, int j) {
    DrawPointMark(painter, PixelOf(cs.CP[i][j]), j, cs.SP[i][j] != 0, i % 2 == 0 && j % 2 == 0);
  });
}

}  // namespace

class MirvostanDrawPixels : public MirvostanFixture {};

// Every aspect ratio and zoom, levels of detail, snap grids, pointer sizes,
// with and without a background picture; caps of random points, some on and
// beyond the image's sides or thrown far off, rims of random and of
// coinciding points, and random selections. The image is reused from round
// to round, as a page reuses it.
TEST_F(MirvostanDrawPixels, SamePixelsAsThePainter) {
  std::mt19937 rng(1612u);
  const QImage picture = TestPicture();
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), wide(-1.8f, 1.8f);
  std::uniform_int_distribution<int> pick(0, 99);
  const float inf = std::numeric_limits<float>::infinity();
  QImage fast, painted;
  int compared = 0;
  for (int round = 0; round < 210; ++round) {
    Reset(round % 7);
    RandomViewSettings(rng, round);
    ShowBackground[1] = pick(rng) < 50;
    const int size = 255 * Zoom, reach = PointerSize + 3;
    auto unitOf = [&](int pixel) { return (127.0f - static_cast<float>(pixel) / Zoom) / 127.0f; };
    const int style = pick(rng);
    for (int i = 0; i < Cols; ++i) {
      for (int j = 0; j <= CapRows; ++j) {
        TVector3f& p = cs.CP[i][j];
        const int kind = pick(rng);
        if (style < 20) {
          // The default can nudged: the rim stays a convex ring.
          p.x += 0.02f * unit(rng);
          p.y += 0.02f * unit(rng);
        } else if (kind < 35) {
          p = {unit(rng), unit(rng), p.z};
        } else if (kind < 60) {
          // On, across or just past a side of the image.
          std::uniform_int_distribution<int> by(-reach, reach);
          const int x = pick(rng) < 50 ? (pick(rng) % 2 == 0 ? 0 : size - 1) + by(rng) : pick(rng) * size / 100;
          const int y = pick(rng) < 50 ? (pick(rng) % 2 == 0 ? 0 : size - 1) + by(rng) : pick(rng) * size / 100;
          p = {unitOf(x), unitOf(y), p.z};
        } else if (kind < 75) {
          p = {wide(rng), wide(rng), p.z};
        } else if (kind < 78) {
          p = {inf, -inf, p.z};
        } else if (kind < 88 && i > 0) {
          p = cs.CP[i - 1][j];  // on its neighbour: zero-length segments
        }
        cs.SP[i][j] = pick(rng) < 30;
      }
    }
    MirvostanDraw(cs, fast, picture);
    PaintedMirvostanPage(cs, painted, picture);
    ASSERT_EQ(fast, painted) << "round " << round << " cols " << Cols << " zoom " << Zoom << " level " << ViewLevel
                             << " snap " << SnapGrid << " pointer " << PointerSize << " background "
                             << ShowBackground[1] << ": " << FirstDifference(fast, painted);
    ++compared;
  }
  EXPECT_EQ(compared, 210);
}
