// Bend page: the drag move and the ring update, in model values. Default can
// at 33 x 33: a side row has its edit points at x = +-96/127, y = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "ZelkFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

constexpr int H = 16;  // HalfCol at 33 x 33
constexpr double U = 1.0 / 127.0;

bool SameRow(const TSPCtrlState& cs, int j) {
  for (int c = 0; c < Cols; ++c)
    if (std::memcmp(&cs.CP[c][j], &cs.DP[c][j], sizeof(TVector3f)) != 0) return false;
  return true;
}

}  // namespace

class ZelkMoveTest : public ZelkFixture {};

// Column 0 of a level circle dragged 10 steps to the right of the page
// (DX = -10, +x): the centre follows by 5 steps, the radius grows by 5.
TEST_F(ZelkMoveTest, DragOfLevelRingKeepsItCircular) {
  Select({{0, 16}});
  const float z = cs.CP[0][16].z;
  ZelkMove(cs, -10, 0);
  ExpectPoint(cs.CP[0][16], 106 * U, 0.0, z);
  ExpectPoint(cs.CP[H][16], -96 * U, 0.0, z);
  for (int i = 0; i < Cols; ++i) ExpectOnCircle(cs.CP[i][16], i, {5.0f / 127.0f, 0.0f, z}, 101 * U, 0.0);
  EXPECT_TRUE(SameRow(cs, 15));
  EXPECT_TRUE(SameRow(cs, 17));
  EXPECT_EQ(std::memcmp(&cs.CP[Cols - 1][16], &cs.CP[0][16], sizeof(TVector3f)), 0);
  EXPECT_EQ(cs.Count, 1);
}

// DY > 0 (mouse up) lowers z; DX > 0 lowers x.
TEST_F(ZelkMoveTest, DeltasInSteps) {
  Select({{H, 20}});
  const TVector3f from = cs.CP[H][20];
  ZelkMove(cs, 7, 12);
  ExpectPoint(cs.CP[H][20], from.x - 7 * U, from.y, from.z - 12 * U);
}

// Every step starts from DP: the same deltas twice give the same points.
TEST_F(ZelkMoveTest, StepsDoNotAccumulate) {
  Select({{0, 12}, {H, 20}});
  ZelkMove(cs, 30, -9);
  auto once = std::make_unique<TSPCtrlState>(cs);
  ZelkMove(cs, 30, -9);
  EXPECT_TRUE(SameUsedGrid(cs.CP, once->CP));
  ZelkMove(cs, 0, 0);
  EXPECT_TRUE(SameUsedGrid(cs.CP, cs.DP));
}

// The diameter turned a quarter and doubled in length: a point off the circle
// keeps its place relative to the diameter, y included, scaled by 2.
TEST_F(ZelkMoveTest, RingTurnsScalesAndMovesWithItsDiameter) {
  SetRow(12, 40 * U, 0.0f, -40 * U, 0.0f);
  ZelkBuildGrid(cs.CP);
  cs.CP[8][12] = {static_cast<float>(10 * U), static_cast<float>(30 * U), static_cast<float>(5 * U)};
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
  Select({{H, 12}});
  // Column 16 from (-40, 0, 0) to (40, 0, 120), in steps of 1/127.
  ZelkMove(cs, -80, -120);
  ExpectPoint(cs.CP[H][12], 40 * U, 0.0, 120 * U);
  ExpectPoint(cs.CP[0][12], 40 * U, 0.0, 0.0);
  // New frame: centre (40, 0, 60), radius 60, direction -90 degrees (e1 = -z).
  // Old (u, v, w) = (10, 30, 5) times 1.5: x = 40 + 7.5, y = 45, z = 60 - 15.
  ExpectPoint(cs.CP[8][12], 47.5 * U, 45 * U, 45 * U);
  ExpectPoint(cs.CP[24][12], 40 * U, -60 * U, 60 * U);  // a point of the circle stays on it
}

TEST_F(ZelkMoveTest, ZeroRadiusRingRestartsAsCircle) {
  SetRow(12, 0.2f, 0.1f, 0.2f, 0.1f);
  ZelkBuildGrid(cs.CP);
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
  Select({{0, 12}});
  ZelkMove(cs, -20, 0);  // column 0 to x = 0.2 + 20/127
  const double r = 10 * U;
  for (int i = 0; i < Cols; ++i) ExpectOnCircle(cs.CP[i][12], i, {static_cast<float>(0.2 + r), 0.0f, 0.1f}, r, 0.0);
}

// Edit points a subnormal distance apart (as a loaded file can hold them)
// under a ring of ordinary size: the huge scale ends at the clamp, not in NaN.
TEST_F(ZelkMoveTest, SubnormalDiameterGivesNoNaN) {
  const float tiny = std::numeric_limits<float>::denorm_min();
  cs.CP[0][12] = cs.DP[0][12] = {tiny, 0.0f, 0.1f};
  cs.CP[H][12] = cs.DP[H][12] = {0.0f, 0.0f, 0.1f};
  Select({{0, 12}});
  ZelkMove(cs, -20, 0);
  for (int i = 0; i < Cols; ++i)
    for (float v : {cs.CP[i][12].x, cs.CP[i][12].y, cs.CP[i][12].z}) {
      EXPECT_TRUE(std::isfinite(v)) << i;
      EXPECT_LE(std::abs(v), 1.0f) << i;
    }
  EXPECT_NEAR(cs.CP[0][12].x, 20 * U, 1e-6);
  EXPECT_NEAR(cs.CP[0][12].z, 0.1, 1e-6);
}

TEST_F(ZelkMoveTest, SnapsEachMovedPoint) {
  SnapGrid = 8;
  Select({{0, 12}, {H, 12}});
  ZelkMove(cs, 3, 5);
  const float s = static_cast<float>(8.0 / 127.0);
  for (int c : {0, H}) {
    const TVector3f p = cs.CP[c][12];
    EXPECT_NEAR(p.x / s, std::nearbyint(p.x / s), 1e-4) << c;
    EXPECT_NEAR(p.z / s, std::nearbyint(p.z / s), 1e-4) << c;
  }
  // x: 96 - 3 = 93 steps snaps to 96; z: -48 - 5 = -53 steps to -56.
  EXPECT_NEAR(cs.CP[0][12].x, 96 * U, 1e-6);
  EXPECT_NEAR(cs.CP[0][12].z, -56 * U, 1e-6);
  EXPECT_NEAR(cs.CP[H][12].x, -96 * U, 1e-6);
}

// A ring pushed past the edge comes back into [-1, 1].
TEST_F(ZelkMoveTest, ClampsRingAndPoints) {
  Select({{0, 16}});
  ZelkMove(cs, -200, 0);
  EXPECT_EQ(cs.CP[0][16].x, 1.0f);
  for (int i = 0; i < Cols; ++i) {
    EXPECT_LE(std::abs(cs.CP[i][16].x), 1.0f);
    EXPECT_LE(std::abs(cs.CP[i][16].y), 1.0f);
  }
  EXPECT_EQ(cs.CP[8][16].y, 1.0f);  // radius (200 + 192) / 2 steps > 1
}

// A moved pole is copied to every column; the poles are not rings.
TEST_F(ZelkMoveTest, PoleMovesInEveryColumn) {
  Select({{0, Rows - 1}});
  ZelkMove(cs, -20, 10);
  for (int c = 0; c < Cols; ++c) ExpectPoint(cs.CP[c][Rows - 1], 20 * U, 0.0, 96 * U - 10 * U);
  for (int j = 1; j < Rows - 1; ++j) EXPECT_TRUE(SameRow(cs, j)) << j;
}

// At level 4 a selected hidden row is not moved; its ring is rebuilt in place.
TEST_F(ZelkMoveTest, HiddenRowsStay) {
  ViewLevel = 4;
  Select({{0, 13}, {0, 12}});
  ZelkMove(cs, 10, 0);
  for (int c = 0; c < Cols; ++c) ExpectPoint(cs.CP[c][13], cs.DP[c][13].x, cs.DP[c][13].y, cs.DP[c][13].z, 1e-6);
  EXPECT_NEAR(cs.CP[0][12].x, 86 * U, 1e-6);
}

// Snapping follows a moved point: with none of the selected points shown,
// nothing moves and nothing is snapped, not even selected ring points.
TEST_F(ZelkMoveTest, NoSnapWithoutAMovedPoint) {
  SnapGrid = 8;
  ViewLevel = 4;
  Select({{0, 13}, {5, 20}});
  const TVector3f ring = cs.CP[5][20];
  ZelkMove(cs, 3, 5);
  EXPECT_EQ(std::memcmp(&cs.CP[5][20], &ring, sizeof(TVector3f)), 0);
  Select({{0, 12}});
  ZelkMove(cs, 3, 5);
  const float s = static_cast<float>(8.0 / 127.0);
  EXPECT_NEAR(cs.CP[5][20].x / s, std::nearbyint(cs.CP[5][20].x / s), 1e-4);
}

// Snapping once after all moves gives what a snap after each moved point
// gives: every moved point is read from DP and the rings are derived only
// afterwards, and a snapped value snaps to itself. Checked against the moves
// done one point at a time, each followed by SnapToGrid, with selected points
// off the grid in y, in hidden rows, on a pole and on the ring.
struct SnapOrderCase {
  int snap, level, dx, dy;
};

class ZelkSnapOrder : public ZelkTableFixture<SnapOrderCase> {};

TEST_P(ZelkSnapOrder, OnePassEqualsSnapAfterEachMovedPoint) {
  const SnapOrderCase c = GetParam();
  SnapGrid = c.snap;
  ViewLevel = c.level;
  cs.CP[0][12].y = 0.013f;
  cs.CP[H][20].y = -0.377f;
  cs.CP[5][13] = {0.31f, 0.29f, -0.07f};
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
  Select({{0, 12}, {H, 20}, {0, 13}, {5, 13}, {0, Rows - 1}, {H, 4}});
  auto expected = std::make_unique<TSPCtrlState>(cs);
  TSPCtrlState& e = *expected;
  for (int j = 0; j < Rows; j += c.level)
    for (int col : {0, H}) {
      if (!e.SP[col][j]) continue;
      e.CP[col][j].x = static_cast<float>(e.DP[col][j].x - c.dx / 127.0);
      e.CP[col][j].z = static_cast<float>(e.DP[col][j].z - c.dy / 127.0);
      SnapToGrid(e);
    }
  ZelkUpdateRings(e);
  ClampPoints(e.CP);
  UpdateCtrlState(e);
  ZelkMove(cs, c.dx, c.dy);
  EXPECT_EQ(std::memcmp(&cs, &e, sizeof(TSPCtrlState)), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, ZelkSnapOrder,
                         ::testing::Values(SnapOrderCase{1, 1, 3, -5}, SnapOrderCase{4, 1, -17, 9},
                                           SnapOrderCase{8, 1, 250, -1000}, SnapOrderCase{4, 2, 7, 7},
                                           SnapOrderCase{8, 4, -3, 40}, SnapOrderCase{1, 1, 2000000000, -3}));
