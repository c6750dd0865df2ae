// Lathe page drawing, in pixels of the editor image. Default can at 33 x 33:
// side rows at radius 96/127 (X = 223 * Zoom), row j at Y = (31 + 12 (j - 8)) * Zoom,
// the axis at X = 127 * Zoom.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LatheFixture.h"
#include "PagePixels.h"
#include "uPageRaster.h"

using namespace tarven;
using namespace tarven::test;

class LatheDraw : public LatheFixture {
 protected:
  QImage image;
  QImage background;
  void Draw() { TarvenDraw(cs, image, background); }
};

TEST_F(LatheDraw, SilhouetteAxisAndProfile) {
  Zoom = 2;
  Draw();
  ASSERT_EQ(image.width(), 510);
  ASSERT_EQ(image.height(), 510);
  // Row 16 is at Y 254; the profile at X 446, its mirror at X 62.
  EXPECT_EQ(Px(image, 300, 266), kShade);
  EXPECT_EQ(Px(image, 200, 266), kShade);
  EXPECT_EQ(Px(image, 470, 266), kWhite);
  EXPECT_EQ(Px(image, 20, 266), kWhite);
  EXPECT_EQ(Px(image, 300, 40), kWhite);   // above the bottom cap
  EXPECT_EQ(Px(image, 300, 470), kWhite);  // below the top cap
  // The axis spans the whole height.
  EXPECT_EQ(Px(image, 254, 0), kBlack);
  EXPECT_EQ(Px(image, 254, 266), kBlack);
  EXPECT_EQ(Px(image, 254, 509), kBlack);
  // The profile is drawn at the points' own side only.
  EXPECT_EQ(Px(image, 446, 266), kBlack);
  EXPECT_EQ(Px(image, 62, 266), kShade);
  EXPECT_EQ(Px(image, 61, 266), kWhite);
  EXPECT_EQ(Px(image, 447, 266), kWhite);
  // The top cap at Y 446: black profile right of the axis, the silhouette's
  // own outline on the mirrored side, white below.
  EXPECT_EQ(Px(image, 300, 446), kBlack);
  EXPECT_EQ(Px(image, 200, 446), kShade);
  EXPECT_EQ(Px(image, 200, 447), kWhite);
  EXPECT_EQ(CountColour(image, kSilver), 0);
}

// The profile polyline ends just before the top pole, as a polyline leaves out
// its last point: off the axis and below the top cap's other rows (whose
// segments would pass over it) the pole keeps the silhouette's grey outline.
TEST_F(LatheDraw, ProfileLeavesOutTheTopPole) {
  Zoom = 2;
  cs.CP[0][Rows - 1].x = 0.3f;
  cs.CP[0][Rows - 1].z = 0.8f;
  Draw();
  const int x = X(Rows - 1), y = Y(Rows - 1);
  ASSERT_NE(x, 254);
  ASSERT_NE(y, Y(Rows - 2));
  EXPECT_EQ(Px(image, x, y), kShade);
  EXPECT_TRUE(InColumn(image, x - 1, y - 1, y + 1, kBlack));  // the last segment comes in from the axis side
  cs.CP[0][Rows - 1].z = 1.0f;
  cs.CP[0][Rows - 1].x = 0.0f;
  Draw();
  EXPECT_EQ(Px(image, 254, Y(Rows - 1)), kBlack);  // on the axis the axis covers it
}

TEST_F(LatheDraw, ProfileFollowsCPAfterMove) {
  Zoom = 2;
  Select({16});
  TarvenMove(cs, 20, 0);  // row 16 now 40 pixels further right
  Draw();
  EXPECT_EQ(Px(image, 476, 254), kShade);  // inside the widened silhouette, beside the mark
  EXPECT_EQ(Px(image, 32, 254), kShade);   // and its mirror
  EXPECT_EQ(Px(image, 486, 254 - 3), kRed);
  EXPECT_EQ(Px(image, 446, 254), kShade);  // where the mark was
  EXPECT_EQ(Px(image, 466, 242), kBlack);  // the slanted profile from row 15 (446, 230)
  EXPECT_EQ(Px(image, 42, 242), kShade);   // and its mirror, outlined in grey
  EXPECT_EQ(Px(image, 40, 242), kWhite);
}

TEST_F(LatheDraw, BackgroundOfLathePage) {
  background = QImage(512, 512, QImage::Format_RGB32);
  background.fill(QColor(0, 128, 128));
  Zoom = 2;
  ShowBackground[1] = ShowBackground[2] = true;
  Draw();
  EXPECT_EQ(Px(image, 470, 266), kWhite);
  ShowBackground[0] = true;
  Draw();
  EXPECT_EQ(Px(image, 470, 266), 0x008080u);
  EXPECT_EQ(Px(image, 300, 266), kShade);
}

// A zoom that broke past the settings' clamp gives no image and no crash.
TEST_F(LatheDraw, ZeroZoomLeavesNoImage) {
  Zoom = 0;
  Draw();
  EXPECT_TRUE(image.isNull());
}

// A point thrown far off by a broken coordinate is drawn off the image.
TEST_F(LatheDraw, PointFarOffImageIsSkipped) {
  cs.CP[0][12] = {std::numeric_limits<float>::infinity(), 0.0f, -std::numeric_limits<float>::infinity()};
  cs.SP[0][12] = 1;
  Draw();
  ASSERT_EQ(image.width(), 255);
  EXPECT_EQ(Px(image, 127, 150), kBlack);
  EXPECT_EQ(Px(image, X(16) - 3, Y(16) + 1), kRed);
  EXPECT_EQ(Px(image, 60, 127), kShade);
}

// A profile point a hair inside half a pixel from the axis (x = 0.5/127 as
// float32, 127.4999999981 at Zoom 1) is drawn where one on the axis is: its
// mark, the profile through it and the silhouette's corners, pixel for pixel;
// and the pointer finds it where it finds that one.
TEST_F(LatheDraw, PointJustInsideHalfAPixelDrawsOnItsRoundedColumn) {
  Zoom = 1;
  Select({10});
  cs.CP[0][10].x = 0.0f;
  Draw();
  const QImage onAxis = image;
  cs.CP[0][10].x = float(0.5 / 127);
  Draw();
  EXPECT_EQ(image, onAxis);
  const int p = PointerSize;
  EXPECT_TRUE(TarvenPointDown(cs, 127 - p, Y(10), false));
  EXPECT_FALSE(TarvenPointDown(cs, 128 + p, Y(10), false));
}

// ---- marks ----

class LatheMarks : public LatheTableFixture<int> {
 protected:
  QImage image;
};

// Box of a mark: X - P .. X + P - 1 on both axes.
TEST_P(LatheMarks, ColourShapeAndFillByRow) {
  Zoom = GetParam();
  Select({8, 9, 16});
  TarvenDraw(cs, image, QImage());
  ASSERT_EQ(image.width(), 255 * Zoom);
  const int p = PointerSize;

  // Selected squares are filled: row 8 (the rim row) magenta, row 16 red.
  for (auto [row, colour] : {std::pair{8, kMagenta}, std::pair{16, kRed}}) {
    const int x = X(row), y = Y(row);
    for (int dy = -p; dy < p; ++dy)
      for (int dx = -p; dx < p; ++dx) EXPECT_EQ(Px(image, x + dx, y + dy), colour) << row << " " << dx << "," << dy;
    EXPECT_NE(Px(image, x + p, y + 1), colour);
    EXPECT_NE(Px(image, x - p - 1, y + 1), colour);
    EXPECT_NE(Px(image, x + 1, y + p), colour);
    EXPECT_NE(Px(image, x + 1, y - p - 1), colour);
  }
  // Selected circle, odd row: filled grey, corners left out.
  EXPECT_EQ(Px(image, X(9), Y(9)), kGrey);
  EXPECT_EQ(Px(image, X(9) + 1, Y(9) + 1), kGrey);
  EXPECT_NE(Px(image, X(9) - p, Y(9) - p), kGrey);
  // Unselected squares: outline only (right of the profile is white).
  EXPECT_EQ(Px(image, X(10) - p, Y(10) + 1), kBlack);
  EXPECT_EQ(Px(image, X(10) + p - 1, Y(10) + 1), kBlack);
  EXPECT_EQ(Px(image, X(10) + 1, Y(10) + 1), kWhite);
  EXPECT_EQ(Px(image, X(12) - p, Y(12) - p), kBlue);
  EXPECT_EQ(Px(image, X(12) + p - 1, Y(12) + p - 1), kBlue);
  EXPECT_EQ(Px(image, X(12) + 1, Y(12) + 1), kWhite);
  // Unselected circle: grey rim, white inside.
  EXPECT_EQ(Px(image, X(11) + 1, Y(11) + 1), kWhite);
  bool rim = false;
  for (int dy = -1; dy <= 1; ++dy) rim = rim || Px(image, X(11) + p - 1, Y(11) + dy) == kGrey;
  EXPECT_TRUE(rim);
}

INSTANTIATE_TEST_SUITE_P(Zooms, LatheMarks, ::testing::Values(1, 2, 8));

// At 257 x 5 and level 4 only the poles are shown: the silhouette and the
// profile lie on the axis, and rows 1..3 have no marks.
TEST_F(LatheDraw, FarLevelAt257x5ShowsPolesOnly) {
  Reset(3);
  Zoom = 2;
  ViewLevel = 4;
  Draw();
  EXPECT_EQ(CountColour(image, kShade), 0);
  EXPECT_EQ(CountColour(image, kMagenta), 0);  // rim row 1 not shown
  EXPECT_EQ(Px(image, X(2), Y(2)), kWhite);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Px(image, x, y) == kBlack) {
        ASSERT_EQ(x, 254) << y;
      }
  EXPECT_EQ(Px(image, X(0) - 3, Y(0)), kRed);
  EXPECT_EQ(Px(image, X(4) - 3, Y(4)), kBlue);

  ViewLevel = 1;
  Draw();
  EXPECT_GT(CountColour(image, kShade), 0);
  EXPECT_GT(CountColour(image, kMagenta), 0);
}

// ---- snap grid lines ----

struct GridCase {
  int snap, zoom, onLine, offLine;
};
std::ostream& operator<<(std::ostream& os, const GridCase& c) {
  return os << "snap " << c.snap << " zoom " << c.zoom;
}

class LatheSnapLines : public LatheTableFixture<GridCase> {};

// Lines at (SnapGrid - 1) * Zoom, then every SnapGrid * Zoom, both ways.
TEST_P(LatheSnapLines, DrawnWhereSnappedCoordinatesShow) {
  const GridCase c = GetParam();
  SnapGrid = c.snap;
  Zoom = c.zoom;
  QImage image;
  TarvenDraw(cs, image, QImage());
  EXPECT_EQ(Px(image, c.onLine, c.offLine), kSilver);
  EXPECT_EQ(Px(image, c.offLine, c.onLine), kSilver);
  EXPECT_EQ(Px(image, c.offLine, c.offLine), kWhite);
  // A line also crosses the silhouette, and runs to the last multiple below the size.
  const int step = c.snap * c.zoom;
  const int size = 255 * c.zoom;
  const int last = c.onLine + (size - 1 - c.onLine) / step * step;
  EXPECT_EQ(Px(image, last, c.offLine), kSilver);
  const int inside = c.onLine + (170 * c.zoom - c.onLine) / step * step;
  EXPECT_EQ(Px(image, inside, inside + 1), kSilver);
  EXPECT_EQ(Px(image, inside + 1, inside + 1), kShade);
  // For the steps of the menu (1, 4, 8) a snapped coordinate shows on a line.
  if (128 % c.snap == 0) {
    const float s = static_cast<float>(c.snap / 127.0);
    const float v = static_cast<float>(std::nearbyint(0.5f / s) * s);
    EXPECT_EQ((CoordToScreen(v) - c.onLine) % step, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LatheSnapLines,
                         ::testing::Values(GridCase{4, 2, 6, 7}, GridCase{4, 1, 3, 5}, GridCase{8, 1, 7, 9},
                                           GridCase{8, 3, 21, 22}, GridCase{1, 2, 2, 1}, GridCase{3, 4, 8, 9}));

// ---- the one-pass ground and silhouette ----

namespace {

// The ground and polygon as painted before the one-pass fill: white, then the
// polygon filled by the painter without pen.
QImage PaintedGround(const QPolygon& polygon, QRgb fill) {
  QImage img;
  PrepareEditorImage(img, false, QImage());
  QPainter painter(&img);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QBrush(QColor::fromRgb(fill), Qt::SolidPattern));
  painter.drawPolygon(polygon, Qt::OddEvenFill);
  return img;
}

}  // namespace

class LatheGroundFill : public LatheTableFixture<int> {};

// Random polygons (lathe-like outlines, slanted and self-crossing ones, some
// reaching past the image) give the same pixels as the painter's fill.
TEST_P(LatheGroundFill, SamePixelsAsPainterFill) {
  Zoom = GetParam();
  const int size = 255 * Zoom;
  std::mt19937 rng(1234u + static_cast<unsigned>(Zoom));
  std::uniform_int_distribution<int> coord(0, size - 1);
  std::uniform_int_distribution<int> wide(-size / 4, size + size / 4);
  std::uniform_int_distribution<int> count(3, 70);
  const QRgb shade = 0xffeeeeeeu;
  QImage fast;
  int compared = 0;
  for (int round = 0; round < 40; ++round) {
    QPolygon polygon;
    const int n = count(rng);
    if (round % 4 == 0) {
      // A profile right of the axis, upward, then mirrored downward.
      const int axis = 127 * Zoom;
      std::uniform_int_distribution<int> radius(0, 127 * Zoom);
      std::vector<QPoint> side;
      for (int k = 0; k < n; ++k) side.emplace_back(axis + radius(rng), k * (size - 1) / (n - 1));
      for (const QPoint& p : side) polygon << p;
      for (int k = n - 2; k >= 1; --k)
        polygon << QPoint(2 * axis - side[static_cast<size_t>(k)].x(), side[static_cast<size_t>(k)].y());
    } else {
      for (int k = 0; k < n; ++k) polygon << (round % 4 == 3 ? QPoint(wide(rng), wide(rng)) : QPoint(coord(rng), coord(rng)));
    }
    PrepareEditorImageFilled(fast, false, QImage(), polygon, shade);
    const QImage painted = PaintedGround(polygon, shade);
    ASSERT_EQ(fast, painted) << "round " << round << ", first difference " << FirstDifference(fast, painted);
    ++compared;
  }
  EXPECT_EQ(compared, 40);
}

INSTANTIATE_TEST_SUITE_P(Zooms, LatheGroundFill, ::testing::Values(1, 2, 3, 8));

// The lathe page itself, after reshaping moves (spikes, a point across the
// axis): on white ground the one-pass fill gives the same image as the
// painter's path, which a shown all-white background picture takes.
TEST_F(LatheDraw, OnePassPageEqualsPainterPage) {
  Zoom = 8;
  QImage whitePicture(512, 512, QImage::Format_RGB32);
  whitePicture.fill(Qt::white);
  Select({4, 9, 13, 20, 27});
  // The last move is shown with the snap grid as well (the grid lies in the
  // one-pass ground, and over the painted one).
  for (auto [dx, dy, snap] : {std::tuple{-37, 11, 0}, std::tuple{-120, -5, 0}, std::tuple{25, 40, 0},
                              std::tuple{25, 40, 4}}) {
    SnapGrid = 0;
    TarvenMove(cs, dx, dy);
    SnapGrid = snap;
    ShowBackground[0] = false;
    TarvenDraw(cs, image, whitePicture);
    ShowBackground[0] = true;
    QImage painted;
    TarvenDraw(cs, painted, whitePicture);
    ASSERT_EQ(image, painted) << dx << "," << dy << ": " << FirstDifference(image, painted);
    EXPECT_GT(CountColour(image, kShade), 100000);
    EXPECT_EQ(CountColour(image, kSilver) > 0, snap > 0);
  }
}

// ---- the layers in their order ----

namespace {

// The page as drawn layer by layer: ground and silhouette, its mirrored
// outline, the snap grid, the axis, the profile.
// Marks are left out: the caller compares pixels outside them only.
QImage LayeredPage(const TSPCtrlState& cs) {
  const int z = Zoom, size = 255 * z;
  QPolygon side;
  for (int j = 0; j < Rows; ++j)
    side << QPoint(TarvenScreenX(cs.CP[0][j].x, cs.CP[0][j].y), CoordToScreen(cs.CP[0][j].z));
  QPolygon outline = side;
  for (int j = Rows - 2; j >= 1; --j) outline << QPoint(254 * z - side[j].x(), side[j].y());
  QImage img;
  PrepareEditorImageFilled(img, false, QImage(), outline, 0xffeeeeeeu, {}, TPolygonFrame::Centres);
  for (int k = Rows - 1; k < outline.size(); ++k)
    RasterLine(img, outline[k], outline[(k + 1) % outline.size()], qRgb(0xee, 0xee, 0xee), false);
  QPainter painter(&img);
  for (int t = (SnapGrid - 1) * z; SnapGrid > 0 && t < size; t += SnapGrid * z) {
    painter.fillRect(QRect(t, 0, 1, size), QColor(192, 192, 192));
    painter.fillRect(QRect(0, t, size, 1), QColor(192, 192, 192));
  }
  painter.fillRect(QRect(127 * z, 0, 1, 256 * z), Qt::black);
  for (int j = 0; j + 1 < Rows; ++j) RasterLine(img, side[j], side[j + 1], qRgb(0, 0, 0), false);
  return img;
}

}  // namespace

class LatheLayers : public LatheTableFixture<GridCase> {};

// The grid and the axis lie over the silhouette's outline, also where a
// slanted outline crosses them, and under the profile.
TEST_P(LatheLayers, GridOverOutlineUnderProfile) {
  const GridCase c = GetParam();
  Zoom = c.zoom;
  Select({3, 7, 12, 16, 21, 26, 30});
  for (auto [dx, dy] : {std::pair{-40, 13}, std::pair{37, -9}}) {
    SnapGrid = 0;
    TarvenMove(cs, dx, dy);  // unsnapped: slanted segments everywhere
    SnapGrid = c.snap;
    QImage image;
    TarvenDraw(cs, image, QImage());
    const QImage layered = LayeredPage(cs);
    ASSERT_EQ(image.size(), layered.size());
    const int p = PointerSize + 1;
    int differing = 0, compared = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        bool onMark = false;
        for (int j = 0; j < Rows && !onMark; ++j) onMark = std::abs(x - X(j)) <= p && std::abs(y - Y(j)) <= p;
        if (onMark) continue;
        ++compared;
        differing += image.pixel(x, y) != layered.pixel(x, y);
      }
    EXPECT_EQ(differing, 0) << dx << "," << dy;
    EXPECT_GT(compared, image.width() * image.height() / 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LatheLayers,
                         ::testing::Values(GridCase{4, 1, 0, 0}, GridCase{1, 2, 0, 0}, GridCase{3, 3, 0, 0},
                                           GridCase{8, 2, 0, 0}, GridCase{0, 2, 0, 0}));
