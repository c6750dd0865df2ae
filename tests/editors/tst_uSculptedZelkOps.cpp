// Bend page: rotate, align, equal intervals, same width and the pillar
// presets, in model values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "ZelkFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

constexpr int H = 16;  // HalfCol at 33 x 33
constexpr double kPi = std::numbers::pi;
constexpr double R = 96.0 / 127.0;  // radius of the default can's side rows

}  // namespace

class ZelkOps : public ZelkFixture {
 protected:
  // Sets both edit points of row j and rebuilds the rings as a loaded file
  // would; DP := CP.
  void Shape(int j, float x0, float z0, float xH, float zH) {
    SetRow(j, x0, z0, xH, zH);
    ZelkBuildGrid(cs.CP);
    UpdateCtrlState(cs);
    CopyCPToDP(cs);
  }
};

// ---- rotate ----

TEST_F(ZelkOps, RotateSinglePointIsItsOwnPivot) {
  Select({{0, 12}});
  const TVector3f before = cs.CP[0][12];
  ZelkRotate(cs, 90);
  ExpectPoint(cs.CP[0][12], before.x, before.y, before.z);
}

// The pair of row 16 (z = 0) turned a quarter from +x towards +z about their
// mean, the origin: the diameter stands upright and the ring follows it.
TEST_F(ZelkOps, RotatePairTurnsItsRing) {
  Select({{0, 16}, {H, 16}});
  ZelkRotate(cs, 90);
  ExpectPoint(cs.CP[0][16], 0.0, 0.0, R);
  ExpectPoint(cs.CP[H][16], 0.0, 0.0, -R);
  for (int i = 0; i < Cols; ++i) ExpectOnCircle(cs.CP[i][16], i, {0.0f, 0.0f, 0.0f}, R, kPi / 2);
  // Turned back from CP, the ring is measured against DP again: the level circle.
  ZelkRotate(cs, -90);
  for (int i = 0; i < Cols; ++i) ExpectOnCircle(cs.CP[i][16], i, {0.0f, 0.0f, 0.0f}, R, 0.0);
}

TEST_F(ZelkOps, RotateTakesHiddenRows) {
  ViewLevel = 4;
  Select({{0, 13}, {H, 13}});
  const float z = cs.CP[0][13].z;
  ZelkRotate(cs, 90);
  ExpectPoint(cs.CP[0][13], 0.0, 0.0, z + R);
}

// ---- align ----

TEST_F(ZelkOps, HorizontalAlignPerColumn) {
  cs.CP[0][10].z = 0.1f;
  cs.CP[0][12].z = 0.2f;
  cs.CP[0][14].z = 0.6f;
  CopyCPToDP(cs);
  Select({{0, 10}, {0, 12}, {0, 14}, {H, 20}});
  const TVector3f h = cs.CP[H][20];
  ZelkAlign(cs, false);
  for (int j : {10, 12, 14}) EXPECT_NEAR(cs.CP[0][j].z, 0.3, 1e-6) << j;
  for (int j : {10, 12, 14}) EXPECT_NEAR(cs.CP[0][j].x, R, 1e-6) << j;
  ExpectPoint(cs.CP[H][20], h.x, h.y, h.z);
}

TEST_F(ZelkOps, VerticalAlignPerColumn) {
  cs.CP[H][10].x = -0.2f;
  CopyCPToDP(cs);
  Select({{H, 10}, {H, 12}});
  ZelkAlign(cs, true);
  for (int j : {10, 12}) EXPECT_NEAR(cs.CP[H][j].x, (-0.2 - R) / 2, 1e-6) << j;
}

// One selected point in each column, in one row: the pair's mean.
TEST_F(ZelkOps, AlignOfOnePairLevelsOrUprightsItsRing) {
  Shape(12, 0.5f, 0.1f, -0.3f, 0.3f);
  Select({{0, 12}, {H, 12}});
  ZelkAlign(cs, false);
  ExpectPoint(cs.CP[0][12], 0.5, 0.0, 0.2);
  ExpectPoint(cs.CP[H][12], -0.3, 0.0, 0.2);
  for (int i = 0; i < Cols; ++i) ExpectOnCircle(cs.CP[i][12], i, {0.1f, 0.0f, 0.2f}, 0.4, 0.0);

  Shape(12, 0.5f, 0.1f, -0.3f, 0.3f);
  ZelkAlign(cs, true);
  ExpectPoint(cs.CP[0][12], 0.1, 0.0, 0.1);
  ExpectPoint(cs.CP[H][12], 0.1, 0.0, 0.3);
}

TEST_F(ZelkOps, AlignOfPointsInDifferentRowsChangesNothing) {
  Select({{0, 12}, {H, 14}});
  for (bool vertical : {false, true}) {
    ZelkAlign(cs, vertical);
    for (int j = 1; j < Rows - 1; ++j)
      for (int c = 0; c < Cols; ++c) ExpectPoint(cs.CP[c][j], cs.DP[c][j].x, cs.DP[c][j].y, cs.DP[c][j].z) ;
  }
}

// ---- selected range and equal intervals ----

TEST_F(ZelkOps, SelectedRange) {
  int32_t count = 9, first = 9, last = 9;
  ZelkSelectedRange(cs, 0, count, first, last);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);
  Select({{0, 3}, {0, 4}, {0, 9}, {0, 10}, {0, 20}, {H, 7}});
  ZelkSelectedRange(cs, 0, count, first, last);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 20);
  for (int32_t column : {-1, Cols, 1000}) {
    ZelkSelectedRange(cs, column, count, first, last);
    EXPECT_EQ(count, 0) << column;
    EXPECT_EQ(first, -1) << column;
  }
}

TEST_F(ZelkOps, EqualIntervalsOverSelectedRows) {
  cs.CP[0][3] = {0.1f, 0.0f, -0.5f};
  cs.CP[0][20] = {0.5f, 0.0f, 0.3f};
  cs.CP[0][9] = {0.9f, 0.0f, 0.9f};
  CopyCPToDP(cs);
  Select({{0, 3}, {0, 4}, {0, 9}, {0, 10}, {0, 20}, {H, 10}, {H, 30}});
  ZelkEqualIntervals(cs);
  const int rows[5] = {3, 4, 9, 10, 20};
  for (int k = 0; k < 5; ++k)
    ExpectPoint(cs.CP[0][rows[k]], 0.1 + 0.4 * k / 4, 0.0, -0.5 + 0.8 * k / 4);
  // Two selected points of column 16: left where they were.
  ExpectPoint(cs.CP[H][10], cs.DP[H][10].x, 0.0, cs.DP[H][10].z);
  ExpectPoint(cs.CP[H][30], cs.DP[H][30].x, cs.DP[H][30].y, cs.DP[H][30].z);
  // Row 10's circle followed its moved point to the new diameter.
  const TVector3f p0 = cs.CP[0][10], pH = cs.CP[H][10];
  const TVector3f m = {(p0.x + pH.x) / 2, 0.0f, (p0.z + pH.z) / 2};
  const double r = std::hypot(p0.x - m.x, p0.z - m.z);
  for (int i = 0; i < Cols; ++i) ExpectOnCircle(cs.CP[i][10], i, m, r, std::atan2(p0.z - m.z, p0.x - m.x));
}

// ---- same width ----

TEST_F(ZelkOps, SameWidthGivesMeanWidth) {
  Shape(10, 0.1f, 0.0f, -0.1f, 0.0f);  // width 0.2, level
  Shape(20, 0.5f, 0.3f, 0.5f, -0.1f);  // width 0.4, upright
  Select({{0, 10}, {H, 10}, {0, 20}, {H, 20}, {0, 14}});
  ZelkSameWidth(cs);
  ExpectPoint(cs.CP[0][10], 0.15, 0.0, 0.0);
  ExpectPoint(cs.CP[H][10], -0.15, 0.0, 0.0);
  ExpectPoint(cs.CP[0][20], 0.5, 0.0, 0.25);
  ExpectPoint(cs.CP[H][20], 0.5, 0.0, -0.05);
  for (int i = 0; i < Cols; ++i) ExpectOnCircle(cs.CP[i][20], i, {0.5f, 0.0f, 0.1f}, 0.15, kPi / 2);
  ExpectPoint(cs.CP[0][14], R, 0.0, cs.DP[0][14].z);  // not a pair
}

TEST_F(ZelkOps, SameWidthNeedsTwoPairsAndCountsZeroWidths) {
  Shape(10, 0.1f, 0.0f, -0.1f, 0.0f);
  Shape(20, 0.5f, 0.3f, 0.5f, -0.1f);
  Shape(12, 0.2f, 0.1f, 0.2f, 0.1f);  // width 0
  Select({{0, 20}, {H, 20}});
  ZelkSameWidth(cs);
  ExpectPoint(cs.CP[0][20], 0.5, 0.0, 0.3);

  Select({{0, 10}, {H, 10}, {0, 12}, {H, 12}});
  ZelkSameWidth(cs);  // (0.2 + 0.4 + 0) / 3 = 0.2
  ExpectPoint(cs.CP[0][10], 0.1, 0.0, 0.0);
  ExpectPoint(cs.CP[0][20], 0.5, 0.0, 0.2);
  ExpectPoint(cs.CP[H][20], 0.5, 0.0, 0.0);
  ExpectPoint(cs.CP[0][12], 0.2f, 0.0, 0.1f, 0.0);
  ExpectPoint(cs.CP[H][12], 0.2f, 0.0, 0.1f, 0.0);
}

// The poles hold no ring width: a selected pole pair does not count.
TEST_F(ZelkOps, SameWidthLeavesPoles) {
  Shape(10, 0.1f, 0.0f, -0.1f, 0.0f);
  Select({{0, 0}, {0, 10}, {H, 10}});
  ZelkSameWidth(cs);
  ExpectPoint(cs.CP[0][10], 0.1, 0.0, 0.0);
}

// ---- pillar presets ----

class ZelkPillar : public ZelkOps {
 protected:
  // Row 12 level (centre (0.1, 0, 0.2), radius 0.4, e1 = +x), row 20 upright
  // (centre (0.3, 0, 0.2), radius 0.3, e1 = +z).
  void SetUp() override {
    ZelkOps::SetUp();
    Shape(12, 0.5f, 0.2f, -0.3f, 0.2f);
    Shape(20, 0.3f, 0.5f, 0.3f, -0.1f);
  }
  // Where the angle `deg` from e1 towards +y, at distance d from the centre, lies.
  static void ExpectAt(const TVector3f& p, const TVector3f& m, double phi, double deg, double d) {
    const double a = deg * kPi / 180.0;
    ExpectPoint(p, m.x + d * std::cos(a) * std::cos(phi), m.y + d * std::sin(a), m.z + d * std::cos(a) * std::sin(phi),
                1e-5);
  }
};

TEST_F(ZelkPillar, SquareFromVertex) {
  ZelkShapePillar(cs, 4, true);
  const TVector3f m12 = {0.1f, 0.0f, 0.2f}, m20 = {0.3f, 0.0f, 0.2f};
  for (int k = 0; k < 4; ++k) {
    ExpectAt(cs.CP[8 * k][12], m12, 0.0, 90.0 * k, 0.4);
    ExpectAt(cs.CP[8 * k][20], m20, kPi / 2, 90.0 * k, 0.3);
  }
  // Column 2 on the first side, a quarter of the way to the corner at 90 degrees.
  ExpectPoint(cs.CP[2][12], 0.1 + 0.4 * 0.75, 0.4 * 0.25, 0.2, 1e-5);
  EXPECT_EQ(std::memcmp(&cs.CP[Cols - 1][12], &cs.CP[0][12], sizeof(TVector3f)), 0);
}

TEST_F(ZelkPillar, SquareWithoutVertex) {
  ZelkShapePillar(cs, 4, false);
  const TVector3f m12 = {0.1f, 0.0f, 0.2f}, m20 = {0.3f, 0.0f, 0.2f};
  const double corners[4] = {45.0, 135.0, 225.0, 315.0};
  for (int k = 0; k < 4; ++k) {
    ExpectAt(cs.CP[8 * k][12], m12, 0.0, corners[k], 0.4);
    ExpectAt(cs.CP[8 * k][20], m20, kPi / 2, corners[k], 0.3);
  }
}

TEST_F(ZelkPillar, PrismFromVertex) {
  const TVector3f p0 = cs.CP[0][12];
  ZelkShapePillar(cs, 3, true);
  ExpectPoint(cs.CP[0][12], p0.x, p0.y, p0.z, 1e-6);
  ExpectPoint(cs.CP[H][12], 0.1 - 0.2, 0.0, 0.2, 1e-6);  // middle of the opposite side, r/2 from the centre
  ExpectAt(cs.CP[12][12], {0.1f, 0.0f, 0.2f}, 0.0, 120.0, 0.4);
  ExpectAt(cs.CP[20][12], {0.1f, 0.0f, 0.2f}, 0.0, 240.0, 0.4);
}

// On 5 x 257 the counts are 1, 1, 0, 1, 1: the third side takes no column.
TEST_F(ZelkPillar, PentagonOnFiveColumns) {
  Reset(6);
  ASSERT_EQ(Cols, 5);
  Shape(100, 0.5f, 0.2f, -0.3f, 0.2f);
  ZelkShapePillar(cs, 5, true);
  const TVector3f m = {0.1f, 0.0f, 0.2f};
  const double corners[4] = {0.0, 72.0, 216.0, 288.0};
  for (int i = 0; i < 4; ++i) ExpectAt(cs.CP[i][100], m, 0.0, corners[i], 0.4);
}

// The preset writes CP only: DP and the selection stay, and no ring follows DP.
TEST_F(ZelkPillar, LeavesDPAndSelection) {
  Select({{0, 12}, {H, 20}, {5, 7}});
  for (int c = 0; c < Cols; ++c)
    for (int j = 0; j < Rows; ++j) cs.DP[c][j] = {0.9f, -0.9f, 0.5f};
  auto before = std::make_unique<TSPCtrlState>(cs);
  ZelkShapePillar(cs, 6, false);
  EXPECT_EQ(std::memcmp(cs.DP, before->DP, sizeof(TControlPoints)), 0);
  EXPECT_EQ(std::memcmp(cs.SP, before->SP, sizeof(TSelectedPoints)), 0);
  ExpectAt(cs.CP[16][12], {0.1f, 0.0f, 0.2f}, 0.0, 30.0 + 180.0, 0.4);  // column 16 carries the first corner
  for (int c = 0; c < Cols; ++c) {
    EXPECT_EQ(std::memcmp(&cs.CP[c][0], &cs.CP[0][0], sizeof(TVector3f)), 0) << c;
    EXPECT_EQ(std::memcmp(&cs.CP[c][Rows - 1], &cs.CP[0][Rows - 1], sizeof(TVector3f)), 0) << c;
  }
}

TEST_F(ZelkPillar, OtherSideCountsChangeNothing) {
  auto before = std::make_unique<TSPCtrlState>(cs);
  for (int sides : {0, 2, 9, -4}) {
    ZelkShapePillar(cs, sides, true);
    EXPECT_EQ(std::memcmp(before.get(), &cs, sizeof(TSPCtrlState)), 0) << sides;
  }
}

// A ring of radius sqrt(1.25) reaches past the square; its corner at 90
// degrees is clamped into it.
TEST_F(ZelkPillar, ClampsLargeRings) {
  Shape(14, 1.0f, 0.5f, -1.0f, -0.5f);
  ZelkShapePillar(cs, 4, true);
  ExpectPoint(cs.CP[0][14], 1.0, 0.0, 0.5, 1e-6);
  ExpectPoint(cs.CP[8][14], 0.0, 1.0, 0.0, 1e-6);
  ExpectPoint(cs.CP[24][14], 0.0, -1.0, 0.0, 1e-6);
}
