// Bend page drawing, in pixels of the editor image. Default can at 33 x 33,
// Zoom 2: column 0 of a side row at X 62, column 16 at X 446, row j at
// Y = 2 (31 + 12 (j - 8)); both caps lie flat on Y 62 and Y 446.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "PagePixels.h"
#include "ZelkFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

constexpr int H = 16;  // HalfCol at 33 x 33

// Shaded pixels that can be reached from the image's border through white
// and shaded pixels only, without crossing the outline or a mark.
int ShadeOutside(const QImage& img) {
  const int w = img.width(), h = img.height();
  std::vector<char> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  std::deque<QPoint> todo;
  auto visit = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    char& s = seen[static_cast<size_t>(y * w + x)];
    const QRgb c = Px(img, x, y);
    if (s || (c != kWhite && c != kShade)) return;
    s = 1;
    todo.emplace_back(x, y);
  };
  for (int t = 0; t < w; ++t) {
    visit(t, 0);
    visit(t, h - 1);
  }
  for (int t = 0; t < h; ++t) {
    visit(0, t);
    visit(w - 1, t);
  }
  int shade = 0;
  while (!todo.empty()) {
    const QPoint p = todo.front();
    todo.pop_front();
    shade += Px(img, p.x(), p.y()) == kShade;
    visit(p.x() + 1, p.y());
    visit(p.x() - 1, p.y());
    visit(p.x(), p.y() + 1);
    visit(p.x(), p.y() - 1);
  }
  return shade;
}

}  // namespace

class ZelkDrawTest : public ZelkFixture {
 protected:
  QImage image;
  QImage background;
  void SetUp() override {
    ZelkFixture::SetUp();
    Zoom = 2;
  }
  void Draw() { ZelkDraw(cs, image, background); }
};

TEST_F(ZelkDrawTest, SilhouetteOutlineAndRungs) {
  Draw();
  ASSERT_EQ(image.width(), 510);
  ASSERT_EQ(image.height(), 510);
  // Between the rungs of rows 16 (Y 254) and 17 (Y 278): shade inside, white outside.
  EXPECT_EQ(Px(image, 254, 266), kShade);
  EXPECT_EQ(Px(image, 63, 266), kShade);
  EXPECT_EQ(Px(image, 445, 266), kShade);
  EXPECT_EQ(Px(image, 61, 266), kWhite);
  EXPECT_EQ(Px(image, 447, 266), kWhite);
  EXPECT_EQ(Px(image, 254, 40), kWhite);
  EXPECT_EQ(Px(image, 254, 470), kWhite);
  // The outline up column 0 and down column 16.
  EXPECT_EQ(Px(image, 62, 266), kBlack);
  EXPECT_EQ(Px(image, 446, 266), kBlack);
  // Rungs in their rows' colours across the page.
  EXPECT_EQ(Px(image, 254, 254), kRed);      // row 16
  EXPECT_EQ(Px(image, 254, 158), kBlue);     // row 12
  EXPECT_EQ(Px(image, 254, 182), kGrey);     // row 13
  EXPECT_EQ(Px(image, 254, 206), kBlack);    // row 14
  EXPECT_EQ(Px(image, 150, 62), kMagenta);   // row 8, the rim, over the flat cap
  // A rung starts on column 0's point and leaves out its end on column 16,
  // which keeps the outline's black (the unselected mark is hollow).
  EXPECT_EQ(Px(image, 62, 158), kBlue);
  EXPECT_EQ(Px(image, 446, 158), kBlack);
  EXPECT_EQ(Px(image, 445, 158), kBlue);
  EXPECT_EQ(CountColour(image, kSilver), 0);
}

// A slanted rung, too, leaves out its end point.
TEST_F(ZelkDrawTest, SlantedRungLeavesOutItsEnd) {
  cs.CP[H][12].z += 20.0f / 127.0f;  // column 16 of row 12 at Y 198
  Draw();
  ASSERT_EQ(Y(H, 12), 198);
  EXPECT_EQ(Px(image, 62, 158), kBlue);
  EXPECT_TRUE(InColumn(image, 445, 197, 198, kBlue));
  EXPECT_EQ(Px(image, 446, 198), kBlack);
  EXPECT_TRUE(InColumn(image, 254, 177, 179, kBlue));  // half way: Y 158 + 20
}

// The outline and the silhouette follow CP: column 0 of row 16 dragged 40
// pixels to the right (DX = -20), its ring with it.
TEST_F(ZelkDrawTest, FollowsCPAfterMove) {
  Select({{0, 16}});
  ZelkMove(cs, 20, 0);  // x down by 20 steps: 40 pixels to the right
  Draw();
  ASSERT_EQ(X(0, 16), 102);
  EXPECT_EQ(Px(image, 102 - 3, 254 - 3), kRed);  // the selected mark, filled
  EXPECT_EQ(Px(image, 72, 254), kWhite);         // outside the dent
  EXPECT_EQ(Px(image, 82, 242), kBlack);         // the slanted outline from row 15 (62, 230)
  EXPECT_EQ(Px(image, 90, 242), kShade);
}

TEST_F(ZelkDrawTest, GridLinesEverySixteenPixels) {
  SnapGrid = 8;
  Draw();
  // At 14, 30, 46, ... 494 pixels, both ways; nothing past 494.
  for (int t = 14; t < 510; t += 16) {
    EXPECT_EQ(Px(image, t, 5), kSilver) << t;
    EXPECT_EQ(Px(image, 5, t), kSilver) << t;
    EXPECT_EQ(Px(image, t + 1, 5), kWhite) << t;
    EXPECT_EQ(Px(image, 5, t + 1), kWhite) << t;
  }
  EXPECT_EQ(Px(image, 494, 509), kSilver);
  EXPECT_EQ(Px(image, 509, 494), kSilver);
  EXPECT_EQ(Px(image, 13, 5), kWhite);
  EXPECT_EQ(Px(image, 5, 13), kWhite);
  // Under the outline, over the silhouette.
  EXPECT_EQ(Px(image, 62, 266), kBlack);
  EXPECT_EQ(Px(image, 254, 266), kSilver);
  EXPECT_EQ(Px(image, 255, 266), kShade);
}

// Box of a mark: X - P .. X + P - 1 on both axes, in both edit columns.
TEST_F(ZelkDrawTest, MarksByRowAndSelection) {
  Select({{0, 16}, {H, 8}, {H, 9}});
  Draw();
  const int p = PointerSize;
  for (auto [c, j, colour] : {std::tuple{0, 16, kRed}, std::tuple{H, 8, kMagenta}}) {
    const int x = X(c, j), y = Y(c, j);
    for (int dy = -p; dy < p; ++dy)
      for (int dx = -p; dx < p; ++dx) EXPECT_EQ(Px(image, x + dx, y + dy), colour) << c << "," << j;
  }
  // Selected circle of an odd row: filled grey, corners left out.
  EXPECT_EQ(Px(image, X(H, 9) - 1, Y(H, 9) + 1), kGrey);
  EXPECT_NE(Px(image, X(H, 9) - p, Y(H, 9) - p), kGrey);
  // Unselected squares: outline only; column 16 of row 16 hollow over the outline.
  EXPECT_EQ(Px(image, X(H, 16) - p, Y(H, 16) + 1), kRed);
  EXPECT_EQ(Px(image, X(H, 16) + p - 1, Y(H, 16) + 1), kRed);
  EXPECT_EQ(Px(image, X(H, 16) - 2, Y(H, 16) + 1), kShade);
  EXPECT_EQ(Px(image, X(H, 16) + p, Y(H, 16) + 1), kWhite);
  EXPECT_EQ(Px(image, X(0, 20) + 1, Y(0, 20) - p), kBlue);
  EXPECT_EQ(Px(image, X(0, 20) + 1, Y(0, 20) + 1), kShade);
  // The poles' marks, red squares, on the cap's middle.
  EXPECT_EQ(Px(image, 254 - p, 62 + 1), kRed);
  EXPECT_EQ(Px(image, 254 - p, 446 + 1), kRed);
}

TEST_F(ZelkDrawTest, FarLevelDrawsEveryFourthRow) {
  ViewLevel = 4;
  Draw();
  EXPECT_EQ(Px(image, 254, 158), kBlue);   // row 12
  EXPECT_EQ(Px(image, 254, 182), kShade);  // row 13 has no rung
  EXPECT_EQ(Px(image, 254, 206), kShade);  // nor row 14
  EXPECT_EQ(Px(image, 62 - 3, 182), kWhite);  // nor a mark
  EXPECT_EQ(Px(image, 62 - 3, 158), kBlue);   // row 12's mark
  EXPECT_EQ(CountColour(image, kGrey), 0);    // no odd row at all
}

// On 17 x 65 the silhouette and the outline run over every shown row up to
// the top pole, here moved off the flat cap (Y 446) to (254, 508). The last
// shown row of column 0 before it is row 63 (X 230) at level 1, row 60
// (X 158) at level 4.
struct PeakCase {
  int level, slopeX;
  QRgb at215;
};

class ZelkPeak : public ZelkTableFixture<PeakCase> {};

TEST_P(ZelkPeak, SilhouetteReachesTopPoleAt17x65) {
  const PeakCase c = GetParam();
  Reset(4);
  ASSERT_EQ(HalfCol, 8);
  Zoom = 2;
  ViewLevel = c.level;
  cs.CP[0][Rows - 1] = {0.0f, 0.0f, 1.0f};
  UpdateCtrlState(cs);
  QImage image;
  ZelkDraw(cs, image, QImage());
  EXPECT_EQ(Px(image, 254, 480), kShade);  // inside the peak below the cap
  EXPECT_EQ(Px(image, 254, 508), kBlack);  // the pole, on the outline
  EXPECT_TRUE(InColumn(image, c.slopeX, 476, 478, kBlack));  // half way up the slope
  EXPECT_EQ(Px(image, 215, 460), c.at215);
  EXPECT_EQ(Px(image, 254 + 2, 508 - 3), kRed);  // the pole's hollow mark
}

INSTANTIATE_TEST_SUITE_P(Levels, ZelkPeak,
                         ::testing::Values(PeakCase{1, 242, kWhite}, PeakCase{4, 206, kShade}));

TEST_F(ZelkDrawTest, BackgroundOfBendPage) {
  background = QImage(512, 512, QImage::Format_RGB32);
  background.fill(QColor(0, 128, 128));
  ShowBackground[0] = ShowBackground[1] = true;
  Draw();
  EXPECT_EQ(Px(image, 20, 266), kWhite);
  ShowBackground[2] = true;
  Draw();
  EXPECT_EQ(Px(image, 20, 266), 0x008080u);
  EXPECT_EQ(Px(image, 254, 266), kShade);
  EXPECT_EQ(Px(image, 62, 266), kBlack);
}

// The model is not changed by drawing.
TEST_F(ZelkDrawTest, LeavesModelAlone) {
  Select({{0, 12}});
  auto before = std::make_unique<TSPCtrlState>(cs);
  Draw();
  EXPECT_EQ(std::memcmp(before.get(), &cs, sizeof(TSPCtrlState)), 0);
}

TEST_F(ZelkDrawTest, ZeroZoomLeavesNoImage) {
  Zoom = 0;
  Draw();
  EXPECT_TRUE(image.isNull());
}

TEST_F(ZelkDrawTest, PointFarOffImageIsSkipped) {
  cs.CP[0][12] = {-std::numeric_limits<float>::infinity(), 0.0f, std::numeric_limits<float>::infinity()};
  cs.CP[H][20].x = std::numeric_limits<float>::quiet_NaN();
  cs.SP[0][12] = 1;
  Draw();
  ASSERT_EQ(image.width(), 510);
  EXPECT_EQ(Px(image, 254, 254), kRed);
}

// At 257 x 5 and level 4 only the poles are shown: no silhouette, one line
// between them, two marks.
TEST_F(ZelkDrawTest, FarLevelAt257x5ShowsPolesOnly) {
  Reset(3);
  ViewLevel = 4;
  Draw();
  EXPECT_EQ(CountColour(image, kShade), 0);
  EXPECT_EQ(CountColour(image, kMagenta), 0);  // rim row 1 not shown
  EXPECT_EQ(Px(image, 254, 254), kBlack);      // the line from pole to pole
  EXPECT_EQ(Px(image, X(0, 2), Y(0, 2)), kWhite);
  EXPECT_EQ(Px(image, 254 - 3, 62), kRed);
  EXPECT_EQ(Px(image, 254 - 3, 446), kBlue);  // the top pole is row 4
  ViewLevel = 1;
  Draw();
  EXPECT_GT(CountColour(image, kShade), 0);
  EXPECT_GT(CountColour(image, kMagenta), 0);
}

// The silhouette is drawn in the outline's own pen, so no shaded pixel lies
// outside the black outline: after drags that slant the sides every which
// way, at several sizes and zooms, on white and on a shown white picture
// (which gives the same image).
struct SilhouetteCase {
  int ar, zoom;
};

class ZelkSilhouette : public ZelkTableFixture<SilhouetteCase> {};

TEST_P(ZelkSilhouette, NoShadeOutsideTheOutline) {
  const SilhouetteCase c = GetParam();
  Reset(c.ar);
  Zoom = c.zoom;
  PointerSize = 0;  // no marks: only the outline bounds the silhouette
  QImage whitePicture(512, 512, QImage::Format_RGB32);
  whitePicture.fill(Qt::white);
  const int top = Rows - 1, step = top / 4;
  const int drags[][4] = {{0, step, -37, 11}, {HalfCol, 2 * step, 23, -7}, {0, 3 * step - 1, 51, 29},
                          {HalfCol, step + 1, -64, 40}, {0, top, 13, 0}};
  for (const auto& d : drags) {
    ClearSelection(cs.SP);
    Select({{d[0], d[1]}});
    CopyCPToDP(cs);
    ZelkMove(cs, d[2], d[3]);
    QImage image, painted;
    ShowBackground[2] = false;
    ZelkDraw(cs, image, whitePicture);
    ShowBackground[2] = true;
    ZelkDraw(cs, painted, whitePicture);
    ASSERT_GT(CountColour(image, kShade), 0);
    EXPECT_EQ(ShadeOutside(image), 0) << "after dragging row " << d[1];
    EXPECT_TRUE(image == painted) << "after dragging row " << d[1];
  }
}

INSTANTIATE_TEST_SUITE_P(SizesAndZooms, ZelkSilhouette,
                         ::testing::Values(SilhouetteCase{0, 1}, SilhouetteCase{0, 2}, SilhouetteCase{0, 3},
                                           SilhouetteCase{4, 2}, SilhouetteCase{5, 1}, SilhouetteCase{6, 3}));

// Every line of the outline leaves out its end point, where the next one
// starts: with all edit points on one spot no line has any length, and the
// spot keeps the ground inside the hollow marks drawn around it.
TEST_F(ZelkDrawTest, CollapsedOutlineDrawsNothing) {
  for (int j = 0; j < Rows; ++j) cs.CP[0][j] = cs.CP[H][j] = {0.0f, 0.0f, 0.0f};
  UpdateCtrlState(cs);
  Draw();
  EXPECT_EQ(Px(image, 254, 254), kWhite);
  EXPECT_EQ(Px(image, 254 - 3, 254), kRed);  // the poles' hollow marks around it
  // One line of length: the outline reaches the moved point's pixel again.
  cs.CP[0][12].x = -0.5f;
  UpdateCtrlState(cs);
  Draw();
  EXPECT_EQ(Px(image, 254, 254), kBlack);
  EXPECT_EQ(Px(image, 381, 254), kBlue);  // row 12's rung starts on its column-0 point
}
