// Lines, rectangles and point marks written straight into the editor image.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <utility>

#include "PagePixels.h"
#include "SettingsDefaults.h"
#include "uPageRaster.h"
#include "uPenRaster.h"
#include "uReg.h"

using namespace tarven;
using namespace tarven::test;

namespace {

QImage White(int w = 40, int h = 30) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(0xffffffffu);
  return img;
}

// The pixels of colour in rows y0..y1 of columns x0..x1, one string a row.
std::string Picture(const QImage& img, int x0, int y0, int x1, int y1, QRgb colour) {
  std::string s;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) s += Px(img, x, y) == colour ? '#' : '.';
    s += '\n';
  }
  return s;
}

std::string Text(QPoint p) { return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")"; }

// Ends of random lines of every slope, short and long, on, near and beyond a
// w x h image.
QPoint LineEnd(std::mt19937& rng, int w, int h, QPoint from) {
  std::uniform_int_distribution<int> kind(0, 4), near(-40, 40), jitter(-3, 3), xs(-w, 2 * w), ys(-h, 2 * h);
  switch (kind(rng)) {
    case 0: return QPoint(xs(rng), ys(rng));
    case 1: return from + QPoint(near(rng), near(rng));   // short, any slope
    case 2: return from + QPoint(jitter(rng), near(rng));  // steep
    case 3: return QPoint(jitter(rng) + (jitter(rng) < 0 ? -1 : w), ys(rng));  // at the sides
    default: return QPoint(xs(rng), jitter(rng) + (jitter(rng) < 0 ? -1 : h));
  }
}

// The canvas's line from a to b pixel by pixel, by the error term: one pixel
// each step along the longer axis, the other axis to the nearest pixel, a
// half stepping on away from a.
void SteppedLine(QImage& img, QPoint a, QPoint b, QRgb colour, bool withEnd) {
  const int dx = std::abs(b.x() - a.x()), dy = std::abs(b.y() - a.y());
  const int sx = b.x() > a.x() ? 1 : -1, sy = b.y() > a.y() ? 1 : -1;
  const int n = std::max(dx, dy);
  int x = a.x(), y = a.y();
  int err = dx >= dy ? 2 * dy - dx : 2 * dx - dy;  // twice the distance past the half
  for (int k = 0; k <= n; ++k) {
    if (k == n && !withEnd) break;
    if (img.rect().contains(x, y)) img.setPixel(x, y, colour);
    if (dx >= dy) {
      x += sx;
      if (err >= 0) {
        y += sy;
        err -= 2 * dx;
      }
      err += 2 * dy;
    } else {
      y += sy;
      if (err >= 0) {
        x += sx;
        err -= 2 * dy;
      }
      err += 2 * dx;
    }
  }
}

}  // namespace

class PageRaster : public ::testing::Test {
 protected:
  void TearDown() override { ResetSettingsVariables(); }
};

TEST_F(PageRaster, LineWithAndWithoutItsEnd) {
  QImage img = White();
  // Half a pixel off the row: the step goes on away from the start.
  RasterLine(img, QPoint(2, 3), QPoint(8, 6), kBlue, false);
  EXPECT_EQ(Picture(img, 2, 3, 8, 6, kBlue),
            "#......\n"
            ".##....\n"
            "...##..\n"
            ".....#.\n");
  RasterLine(img, QPoint(2, 10), QPoint(8, 13), kBlue, true);
  EXPECT_EQ(Px(img, 8, 13), kBlue);
  // Straight lines, both directions, end left out.
  RasterLine(img, QPoint(20, 5), QPoint(15, 5), kRed, false);
  EXPECT_EQ(Picture(img, 14, 5, 20, 5, kRed), "..#####\n");
  RasterLine(img, QPoint(30, 2), QPoint(30, 6), kRed, false);
  EXPECT_EQ(Picture(img, 30, 1, 30, 6, kRed), ".\n#\n#\n#\n#\n.\n");
  // A point: drawn with its end, nothing without.
  RasterLine(img, QPoint(35, 20), QPoint(35, 20), kRed, false);
  EXPECT_EQ(Px(img, 35, 20), kWhite);
  RasterLine(img, QPoint(35, 20), QPoint(35, 20), kRed, true);
  EXPECT_EQ(Px(img, 35, 20), kRed);
}

// Random lines drawn on top of each other (a wrong pixel of one stays
// visible), with and without their end, on images of several shapes.
TEST_F(PageRaster, LinesStepToTheNearestPixel) {
  std::mt19937 rng(20261217u);
  for (auto [w, h] : {std::pair{255, 255}, {97, 31}, {20, 300}, {510, 510}}) {
    QImage fast = White(w, h), stepped = White(w, h);
    std::uniform_int_distribution<int> xs(-w / 2, w + w / 2), ys(-h / 2, h + h / 2);
    for (int k = 0; k < 4000; ++k) {
      const QPoint a(xs(rng), ys(rng)), b = LineEnd(rng, w, h, a);
      const QRgb colour = qRgb(k % 251, 255 - k % 199, k % 97);
      const bool withEnd = k % 3 == 0;
      RasterLine(fast, a, b, colour, withEnd);
      SteppedLine(stepped, a, b, colour, withEnd);
      ASSERT_EQ(fast, stepped) << w << "x" << h << " line " << Text(a) << "-" << Text(b)
                               << (withEnd ? " with its end: " : ": ") << FirstDifference(fast, stepped);
    }
  }
}

// A line from far off the image costs only its pixels on the image.
TEST_F(PageRaster, FarOffLinesAreClipped) {
  QImage img = White();
  const int far = 1 << 24;
  RasterLine(img, QPoint(-far, 10), QPoint(far, 10), kBlack, true);
  RasterLine(img, QPoint(5, -far), QPoint(5, far), kBlack, true);
  RasterLine(img, QPoint(-far, -far), QPoint(far, far), kBlack, true);
  EXPECT_EQ(CountColour(img, kBlack), 40 + 30 - 1 + 30 - 2);
  EXPECT_EQ(Px(img, 20, 20), kBlack);
  RasterFillRect(img, -far, -far, far, far, kRed);
  EXPECT_EQ(CountColour(img, kRed), 40 * 30);
}

TEST_F(PageRaster, MarksBySquareCircleAndSelection) {
  PointerSize = 3;
  QImage img = White();
  RasterPenMark(img, QPoint(5, 5), 4, false);   // even row: blue square, hollow
  RasterPenMark(img, QPoint(15, 5), 16, true);  // red square, filled
  RasterPenMark(img, QPoint(25, 5), 3, true);   // odd row: grey circle, filled
  RasterPenMark(img, QPoint(35, 5), 3, false);  // grey circle, rim only
  EXPECT_EQ(Picture(img, 2, 2, 7, 7, kBlue),
            "######\n"
            "#....#\n"
            "#....#\n"
            "#....#\n"
            "#....#\n"
            "######\n");
  EXPECT_EQ(CountColour(img, kRed), 36);
  EXPECT_EQ(Picture(img, 22, 2, 27, 7, kGrey),
            ".####.\n"
            "######\n"
            "######\n"
            "######\n"
            "######\n"
            ".####.\n");
  EXPECT_EQ(Picture(img, 32, 2, 37, 7, kGrey),
            ".####.\n"
            "#....#\n"
            "#....#\n"
            "#....#\n"
            "#....#\n"
            ".####.\n");
}

TEST_F(PageRaster, NothingOffImageOrOnOtherFormats) {
  PointerSize = 3;
  QImage img = White();
  RasterPenMark(img, QPoint(0, 0), 16, true);  // a quarter on the image
  const int quarter = CountColour(img, kRed);
  EXPECT_GE(quarter, 8);
  EXPECT_LE(quarter, 9);
  RasterPenMark(img, QPoint(-100, 500), 16, true);
  EXPECT_EQ(CountColour(img, kRed), quarter);

  QImage grey(10, 10, QImage::Format_Grayscale8);
  grey.fill(255);
  RasterLine(grey, QPoint(0, 0), QPoint(9, 9), kBlack, true);
  RasterFillRect(grey, 0, 0, 9, 9, kBlack);
  EXPECT_EQ(qGray(grey.pixel(5, 5)), 255);
  QImage none;
  RasterLine(none, QPoint(0, 0), QPoint(9, 9), kBlack, true);
  EXPECT_TRUE(none.isNull());
}
