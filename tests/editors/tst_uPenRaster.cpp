// The page marks written without a painter: every pixel compared with what
// QPainter itself draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

#include "PagePixels.h"
#include "SettingsDefaults.h"
#include "uPenRaster.h"
#include "uProfilePage.h"
#include "uReg.h"

using namespace tarven;
using namespace tarven::test;

namespace {

QImage Ground(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(0xff204060u);
  return img;
}

std::string Text(QPoint p) { return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")"; }

}  // namespace

class PenRaster : public ::testing::Test {
 protected:
  void TearDown() override { ResetSettingsVariables(); }
};

// Marks of both shapes, selected or not, for the pointer sizes of the
// settings and past them, at every position where a mark meets or nears a
// side or a corner of the image, and far off it: the pixels of
// DrawPointMark. (The painter cuts a square's outline at the image's sides,
// which changes its corners.)
TEST_F(PenRaster, MarksMatchThePainter) {
  int compared = 0;
  for (int p : {-2, 0, 1, 2, 3, 4, 5, 7, 8, 13, 20, 24, 600}) {
    PointerSize = p;
    const int w = 45, h = 37, reach = std::min(std::abs(p), 30) + 3;
    QImage painted = Ground(w, h), raster = Ground(w, h);
    QPainter painter(&painted);
    std::string failure;
    auto mark = [&](QPoint c) {
      for (int row : {6, 7, 8, 9})
        for (bool selected : {false, true}) {
          DrawPointMark(painter, c, row, selected);
          RasterPenMark(raster, c, row, selected);
          if (failure.empty() && painted != raster)
            failure = "row " + std::to_string(row) + " at " + Text(c) + (selected ? " selected" : "") + ": " +
                      FirstDifference(raster, painted);
          ++compared;
        }
    };
    for (int y = -reach; y < h + reach; ++y)
      for (int x = -reach; x < w + reach; ++x)
        if (x <= reach || y <= reach || x >= w - 1 - reach || y >= h - 1 - reach) mark(QPoint(x, y));
    mark(QPoint(1 << 24, -(1 << 24)));
    mark(QPoint(-(1 << 24), h / 2));
    ASSERT_TRUE(failure.empty()) << "pointer " << p << " " << failure;
  }
  EXPECT_GT(compared, 100000);
}

// The shapes are made anew when the pointer size changes.
TEST_F(PenRaster, MarkFollowsThePointerSize) {
  QImage img = Ground(40, 40);
  PointerSize = 2;
  RasterPenMark(img, QPoint(20, 20), 16, true);
  EXPECT_EQ(CountColour(img, kRed), 16);
  PointerSize = 5;
  RasterPenMark(img, QPoint(20, 20), 16, true);
  EXPECT_EQ(CountColour(img, kRed), 100);
}

// Marks at the ends of the int range (a saturated screen position) lie off
// the image: nothing is drawn and no coordinate wraps round onto it.
TEST_F(PenRaster, MarksAtTheIntLimitsDrawNothing) {
  const int ends[] = {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX};
  const QImage ground = Ground(40, 30);
  for (int p : {1, 2, 20}) {
    PointerSize = p;
    for (int e : ends)
      for (QPoint c : {QPoint(e, 15), QPoint(20, e), QPoint(e, e), QPoint(e, -e - 1)})
        for (int row : {6, 7})
          for (bool selected : {false, true}) {
            QImage pen = ground;
            RasterPenMark(pen, c, row, selected);
            ASSERT_EQ(pen, ground) << "pointer " << p << " row " << row << " at " << Text(c) << ": "
                                   << FirstDifference(pen, ground);
          }
  }
}
