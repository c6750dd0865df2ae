// Extrusion page drawing, in pixels of the editor image. Default can at
// 33 x 33 and Zoom 2: the centre at (254, 254), ring j at 24 j pixels from
// it, column i at 2 pi i / 32 from +x (to the left) towards +y (upwards).
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <utility>

#include "MirvostanFixture.h"
#include "PagePixels.h"

using namespace tarven;
using namespace tarven::test;

namespace {

// The cross-section's grey and the colours of the half axes.
constexpr QRgb kSection = 0xcccccc, kLime = 0x00ff00, kDarkGreen = 0x009900, kDarkRed = 0x990000;

// Whether some pixel within one of (x, y) has the colour: lines are one
// pixel wide and the rasteriser picks one of two neighbours.
bool Near(const QImage& img, int x, int y, QRgb colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Px(img, x + dx, y + dy) == colour) return true;
  return false;
}

// Pixel at `radius` pixels from the centre (254, 254) at `degrees` from +x.
std::pair<int, int> At(double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return {static_cast<int>(std::lround(254 - radius * std::cos(a))),
          static_cast<int>(std::lround(254 - radius * std::sin(a)))};
}

class MirvostanDrawing : public MirvostanFixture {
 protected:
  QImage image;
  QImage background;
  void SetUp() override {
    MirvostanFixture::SetUp();
    Zoom = 2;
  }
  void Draw() { MirvostanDraw(cs, image, background); }
};

}  // namespace

TEST_F(MirvostanDrawing, ShadeAxesRingsAndSpokes) {
  Draw();
  ASSERT_EQ(image.width(), 510);
  ASSERT_EQ(image.height(), 510);
  // Inside the rim between lines: shaded; outside: white.
  auto [sx, sy] = At(180, 5.6);
  EXPECT_EQ(Px(image, sx, sy), kSection);
  EXPECT_EQ(Px(image, 20, 20), kWhite);
  auto [ox, oy] = At(200, 5.6);
  EXPECT_EQ(Px(image, ox, oy), kWhite);
  // The four half axes beyond the rim: +y up lime, -y dark green, -x to the
  // right red, +x to the left dark red, down to the image's edges.
  EXPECT_EQ(Px(image, 254, 0), kLime);
  EXPECT_EQ(Px(image, 254, 30), kLime);
  EXPECT_EQ(Px(image, 254, 480), kDarkGreen);
  EXPECT_EQ(Px(image, 254, 509), kDarkGreen);
  EXPECT_EQ(Px(image, 480, 254), kRed);
  EXPECT_EQ(Px(image, 509, 254), kRed);
  EXPECT_EQ(Px(image, 0, 254), kDarkRed);
  EXPECT_EQ(Px(image, 30, 254), kDarkRed);
  // Inside the rim the spokes of columns 8 (red) and 24 (red) lie over the
  // axis; column 4's spoke at 45 degrees is blue, column 1's grey.
  EXPECT_EQ(Px(image, 254, 100), kRed);
  auto [bx, by] = At(100, 45);
  EXPECT_TRUE(Near(image, bx, by, kBlue));
  auto [gx, gy] = At(100, 11.25);
  EXPECT_TRUE(Near(image, gx, gy, kGrey));
  // Rings between two columns: the rim magenta, ring 4 blue, ring 3 grey.
  for (auto [radius, colour] : {std::pair{192.0, kMagenta}, std::pair{96.0, kBlue}, std::pair{72.0, kGrey}}) {
    const double chord = radius * std::cos(std::numbers::pi / 32);  // middle of the side
    auto [rx, ry] = At(chord, 5.625 + 90);
    EXPECT_TRUE(Near(image, rx, ry, colour)) << radius;
  }
  EXPECT_EQ(CountColour(image, kSilver), 0);
}

// Box of a mark: X - P .. X + P - 1 on both axes; squares where column and
// row are both even, circles otherwise; filled when selected.
TEST_F(MirvostanDrawing, MarksByRowColourAndSelection) {
  Select({{0, 8}, {1, 8}, {12, 4}});
  Draw();
  const int p = PointerSize;
  for (auto [i, j, colour] : {std::tuple{0, 8, kMagenta}, std::tuple{12, 4, kBlue}}) {
    const int x = X(i, j), y = Y(i, j);
    for (int dy = -p; dy < p; ++dy)
      for (int dx = -p; dx < p; ++dx) EXPECT_EQ(Px(image, x + dx, y + dy), colour) << i << "," << j;
    EXPECT_NE(Px(image, x + p, y + p), colour);
    EXPECT_NE(Px(image, x - p - 1, y - 1), colour);
  }
  // Selected circle: filled, its corner left out.
  EXPECT_EQ(Px(image, X(1, 8) + 1, Y(1, 8) + 1), kMagenta);
  EXPECT_NE(Px(image, X(1, 8) - p, Y(1, 8) - p), kMagenta);
  // Unselected square of ring 4: blue outline, corners included.
  EXPECT_EQ(Px(image, X(14, 4) - p, Y(14, 4) - p), kBlue);
  EXPECT_EQ(Px(image, X(14, 4) + p - 1, Y(14, 4) + p - 1), kBlue);
  // Unselected circle of odd ring 5: grey, inside not filled.
  const int x5 = X(3, 5), y5 = Y(3, 5);
  EXPECT_NE(Px(image, x5 - p, y5 - p), kGrey);
  bool rim = false;
  for (int dy = -1; dy <= 1; ++dy) rim = rim || Px(image, x5 - p, y5 + dy) == kGrey;
  EXPECT_TRUE(rim);
}

TEST_F(MirvostanDrawing, SnapGridLines) {
  Zoom = 1;
  SnapGrid = 8;
  Draw();
  // Lines at 7, 15, ... both ways, across the whole image.
  EXPECT_EQ(Px(image, 7, 3), kSilver);
  EXPECT_EQ(Px(image, 3, 7), kSilver);
  EXPECT_EQ(Px(image, 247, 250), kSilver);
  EXPECT_EQ(Px(image, 8, 3), kWhite);
  EXPECT_EQ(Px(image, 6, 3), kWhite);
}

// The half axes lie over the snap grid: at SnapGrid 8 the grid's column and
// row 127 run along both axes.
TEST_F(MirvostanDrawing, AxesOverSnapGrid) {
  Zoom = 1;
  SnapGrid = 8;
  Draw();
  EXPECT_EQ(Px(image, 127, 3), kLime);
  EXPECT_EQ(Px(image, 127, 250), kDarkGreen);
  EXPECT_EQ(Px(image, 250, 127), kRed);
  EXPECT_EQ(Px(image, 3, 127), kDarkRed);
  EXPECT_EQ(Px(image, 119, 3), kSilver);
}

// With the page's background the picture shows, darkened inside the rim.
TEST_F(MirvostanDrawing, BackgroundDarkenedInsideRim) {
  background = QImage(512, 512, QImage::Format_RGB32);
  background.fill(QColor(0, 128, 255));
  ShowBackground[0] = ShowBackground[2] = true;
  Draw();
  EXPECT_EQ(Px(image, 20, 20), kWhite);
  ShowBackground[1] = true;
  Draw();
  EXPECT_EQ(Px(image, 20, 20), 0x0080ffu);
  auto [sx, sy] = At(180, 5.6);
  EXPECT_EQ(Px(image, sx, sy), 0x0066ccu);
  auto [ox, oy] = At(198, 5.6);
  EXPECT_EQ(Px(image, ox, oy), 0x0080ffu);
  EXPECT_EQ(Px(image, 254, 30), kLime);
}

// At level 4 on 65 x 17 (CapRows 6) the rim is not drawn as a ring, but the
// shaded cross-section still follows it; ring 4 shows.
TEST_F(MirvostanDrawing, FarLevelShadeFollowsHiddenRim) {
  Reset(1);
  Zoom = 2;
  ViewLevel = 4;
  for (int i = 0; i < Cols; ++i) {
    const double a = 2 * std::numbers::pi * i / 64;
    cs.CP[i][6].x = static_cast<float>(0.95 * std::cos(a));
    cs.CP[i][6].y = static_cast<float>(0.95 * std::sin(a));
  }
  Draw();
  EXPECT_EQ(CountColour(image, kMagenta), 0);
  auto [sx, sy] = At(220, 16);
  EXPECT_EQ(Px(image, sx, sy), kSection);
  auto [ox, oy] = At(245, 16);
  EXPECT_EQ(Px(image, ox, oy), kWhite);
  auto [rx, ry] = At(128 * std::cos(std::numbers::pi / 16), 11.25 + 90);
  EXPECT_TRUE(Near(image, rx, ry, kBlue));
  // Column 2 is not shown: no spoke at 11.25 degrees.
  auto [nx, ny] = At(60, 11.25);
  EXPECT_EQ(Px(image, nx, ny), kSection);
  // Column 4's blue spoke ends at ring 4 (radius 128): none out to the rim.
  auto [ix, iy] = At(100, 22.5);
  EXPECT_TRUE(Near(image, ix, iy, kBlue));
  auto [fx, fy] = At(185, 22.5);
  EXPECT_FALSE(Near(image, fx, fy, kBlue));

  ViewLevel = 1;
  Draw();
  EXPECT_GT(CountColour(image, kMagenta), 0);
}

// A zoom broken past the settings' clamp gives no image and no crash; a
// point thrown far off is drawn off the image.
TEST_F(MirvostanDrawing, BrokenInputDrawsWhatItCan) {
  Zoom = 0;
  Draw();
  EXPECT_TRUE(image.isNull());
  Zoom = 2;
  cs.CP[5][8] = {-1e30f, std::nanf(""), 0.0f};
  cs.SP[5][8] = 1;
  Draw();
  ASSERT_EQ(image.width(), 510);
  EXPECT_EQ(Px(image, 254, 30), kLime);
}
