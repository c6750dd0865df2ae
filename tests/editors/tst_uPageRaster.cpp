// Lines, rectangles and point marks written straight into the editor image.
#include <gtest/gtest.h>

#include <QImage>
#include <limits>
#include <string>

#include "PagePixels.h"
#include "SettingsDefaults.h"
#include "uPageRaster.h"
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
  RasterPointMark(img, QPoint(5, 5), 4, false);   // even row: blue square, hollow
  RasterPointMark(img, QPoint(15, 5), 16, true);  // red square, filled
  RasterPointMark(img, QPoint(25, 5), 3, true);   // odd row: grey circle, filled
  RasterPointMark(img, QPoint(35, 5), 3, false);  // grey circle, rim only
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
  RasterPointMark(img, QPoint(0, 0), 16, true);  // a quarter on the image
  EXPECT_EQ(CountColour(img, kRed), 9);
  RasterPointMark(img, QPoint(-100, 500), 16, true);
  EXPECT_EQ(CountColour(img, kRed), 9);
  PointerSize = 0;
  RasterPointMark(img, QPoint(20, 20), 16, true);
  EXPECT_EQ(CountColour(img, kRed), 9);

  QImage grey(10, 10, QImage::Format_Grayscale8);
  grey.fill(255);
  RasterLine(grey, QPoint(0, 0), QPoint(9, 9), kBlack, true);
  RasterFillRect(grey, 0, 0, 9, 9, kBlack);
  EXPECT_EQ(qGray(grey.pixel(5, 5)), 255);
  QImage none;
  RasterLine(none, QPoint(0, 0), QPoint(9, 9), kBlack, true);
  EXPECT_TRUE(none.isNull());
}
