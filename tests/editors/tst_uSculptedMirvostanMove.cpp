// Extrusion page: picking, the rubber band, Select All, the drag move with
// its symmetry images, and the follow rule. Default can at 33 x 33, Zoom 1:
// ring j of column 0 lies at X = 127 - 12 j, Y = 127; the centre at (127, 127).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "MirvostanFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

using TPoints = std::set<std::pair<int, int>>;

// Selected points of rows 0..CapRows, distinct columns only.
TPoints SelectedCap(const TSPCtrlState& cs) {
  TPoints s;
  for (int j = 0; j <= CapRows; ++j)
    for (int i = 0; i < Cols - 1; ++i)
      if (cs.SP[i][j] && (j > 0 || i == 0)) s.insert({i, j});
  return s;
}

bool SamePoint(const TVector3f& a, const TVector3f& b) { return std::memcmp(&a, &b, sizeof(TVector3f)) == 0; }

// ---- hit test ----

struct PressCase {
  const char* what;
  TPoints before;
  bool add;
  int x;
  bool hit;
  TPoints after;
};
std::ostream& operator<<(std::ostream& os, const PressCase& c) { return os << c.what; }

class MirvostanPress : public MirvostanTableFixture<PressCase> {};

}  // namespace

// With PointerSize 7 a press at X 85 lies within reach of rings 3 (X 91)
// and 4 (X 79) of column 0; (12, 20) is a side-row flag set on another page.
TEST_P(MirvostanPress, OneHitPerRingOutermostDecides) {
  const PressCase c = GetParam();
  PointerSize = 7;
  for (auto [i, j] : c.before) cs.SP[i][j] = 1;
  cs.SP[12][20] = 1;
  UpdateCtrlState(cs);
  cs.CP[9][5].x += 0.1f;  // DP must follow CP after the press
  EXPECT_EQ(MirvostanPointDown(cs, c.x, 127, c.add), c.hit);
  EXPECT_EQ(SelectedCap(cs), c.after);
  EXPECT_TRUE(cs.SP[12][20]) << "a flag of a point not shown is never changed";
  EXPECT_TRUE(SamePoint(cs.DP[9][5], cs.CP[9][5]));
  EXPECT_EQ(cs.SP[32][4], cs.SP[0][4]);  // sealed
}

INSTANTIATE_TEST_SUITE_P(
    Table, MirvostanPress,
    ::testing::Values(
        PressCase{"two rings hit: the outermost stays", {{5, 8}}, false, 85, true, {{0, 4}}},
        PressCase{"outermost selected before: all added", {{0, 4}, {5, 8}}, false, 85, true, {{0, 3}, {0, 4}, {5, 8}}},
        PressCase{"only the inner one selected before", {{0, 3}, {5, 8}}, false, 85, true, {{0, 4}}},
        PressCase{"with Shift both added", {{5, 8}}, true, 85, true, {{0, 3}, {0, 4}, {5, 8}}},
        PressCase{"one ring hit", {{5, 8}}, false, 93, true, {{0, 3}}},
        PressCase{"miss deselects every shown point", {{5, 8}, {0, 2}}, false, 250, false, {}},
        PressCase{"miss with Shift keeps all", {{5, 8}, {0, 2}}, true, 250, false, {{5, 8}, {0, 2}}}));

// Reach is PointerSize, both bounds inclusive.
TEST_F(MirvostanFixture, HitReachIsInclusive) {
  const int x = X(5, 8), y = Y(5, 8);
  for (auto [dx, dy, hit] : {std::tuple{3, -3, true}, std::tuple{-3, 3, true}, std::tuple{4, 0, false},
                             std::tuple{0, -4, false}}) {
    EXPECT_EQ(MirvostanPointDown(cs, x + dx, y + dy, false), hit) << dx << "," << dy;
    EXPECT_EQ(cs.SP[5][8] != 0, hit);
  }
}

// At level 4 on 65 x 17 (CapRows 6) rows 0 and 4 are shown, the rim is not:
// it can be neither hit nor boxed nor selected by Select All.
TEST_F(MirvostanFixture, FarLevelLeavesRimUnpickable) {
  Reset(1);
  ASSERT_EQ(CapRows, 6);
  ViewLevel = 4;
  EXPECT_FALSE(MirvostanPointDown(cs, X(0, 6), Y(0, 6), false));
  EXPECT_TRUE(MirvostanPointDown(cs, X(0, 4), Y(0, 4), false));
  EXPECT_FALSE(MirvostanPointDown(cs, X(2, 4), Y(2, 4), false)) << "column 2 is not shown";
  MirvostanSelectRect(cs, 0, 0, 254, 254, false);
  TPoints all;
  for (int i = 0; i < 64; i += 4) all.insert({i, 4});
  all.insert({0, 0});
  EXPECT_EQ(SelectedCap(cs), all);
  MirvostanSelectAll(cs);
  EXPECT_EQ(SelectedCap(cs), all);
  EXPECT_EQ(cs.Count, 17);
}

// ---- rubber band and Select All ----

TEST_F(MirvostanFixture, RubberBandAnyCornerOrderEdgesIncluded) {
  // Ring 8 column 0 at (31, 127), column 8 at (127, 31): a box from the
  // first to the second holds rings' points of the upper right quarter.
  const int x0 = X(0, 8), y0 = Y(8, 8), x1 = X(8, 8), y1 = Y(0, 8);
  cs.SP[12][20] = 1;
  MirvostanSelectRect(cs, x1, y1, x0, y0, false);
  const TPoints reversed = SelectedCap(cs);
  EXPECT_FALSE(cs.SP[12][20]) << "without Shift the whole grid is cleared first";
  MirvostanSelectRect(cs, x0, y0, x1, y1, false);
  EXPECT_EQ(SelectedCap(cs), reversed);
  EXPECT_TRUE(reversed.count({0, 8}) && reversed.count({8, 8}) && reversed.count({4, 5}) && reversed.count({0, 0}));
  EXPECT_FALSE(reversed.count({9, 8}));
  EXPECT_FALSE(reversed.count({31, 8}));
  // With Shift it only adds.
  MirvostanSelectRect(cs, X(16, 8), Y(16, 8), X(16, 8), Y(16, 8), true);
  EXPECT_TRUE(cs.SP[16][8]);
  EXPECT_TRUE(cs.SP[0][8]);
}

TEST_F(MirvostanFixture, SelectAllAtMiddleLevel) {
  ViewLevel = 2;
  cs.SP[3][12] = 1;
  MirvostanSelectAll(cs);
  TPoints expected{{0, 0}};
  for (int j = 2; j <= 8; j += 2)
    for (int i = 0; i < 32; i += 2) expected.insert({i, j});
  EXPECT_EQ(SelectedCap(cs), expected);
  EXPECT_FALSE(cs.SP[3][12]);
  EXPECT_EQ(cs.Count, 65);
}

// ---- the drag move and its symmetry images ----

namespace {

struct SymmetryCase {
  int symmetry;
  int column;  // moved alone on the rim
  std::vector<std::pair<int, int>> images;  // column and sign of x, sign of y packed as 1/-1 * 10
};
std::ostream& operator<<(std::ostream& os, const SymmetryCase& c) {
  return os << "symmetry " << c.symmetry << ", column " << c.column;
}

class MirvostanSymmetry : public MirvostanTableFixture<SymmetryCase> {};

// sign code: 11 (x, y), -11 (-x, -y), -9 (-x, y), 9 (x, -y).
TVector3f Imaged(const TVector3f& p, int code) {
  const float sx = (code == -11 || code == -9) ? -1.0f : 1.0f;
  const float sy = (code == -11 || code == 9) ? -1.0f : 1.0f;
  return {sx * p.x, sy * p.y, 0.0f};
}

}  // namespace

// Only the named image columns of the ring change; each gets the moved
// point's new x and y with its signs, keeps its z, and its top-cap and side
// rows follow.
TEST_P(MirvostanSymmetry, ImageColumns) {
  const SymmetryCase c = GetParam();
  Symmetry = c.symmetry;
  Select({{c.column, 8}});
  MirvostanMove(cs, 5, -7);
  const TVector3f moved = cs.CP[c.column][8];
  EXPECT_FLOAT_EQ(moved.x, static_cast<float>(cs.DP[c.column][8].x - 5 / 127.0));
  EXPECT_FLOAT_EQ(moved.y, static_cast<float>(cs.DP[c.column][8].y - 7 / 127.0));
  std::set<int> changed;
  for (int i = 0; i < 32; ++i)
    if (!SamePoint(cs.CP[i][8], cs.DP[i][8])) changed.insert(i);
  std::set<int> expected{c.column};
  for (auto [col, code] : c.images) {
    expected.insert(col);
    const TVector3f want = Imaged(moved, code);
    EXPECT_EQ(cs.CP[col][8].x, want.x) << "image column " << col;
    EXPECT_EQ(cs.CP[col][8].y, want.y) << "image column " << col;
    EXPECT_EQ(cs.CP[col][8].z, cs.DP[col][8].z);
    EXPECT_EQ(cs.CP[col][24].x, want.x) << "top rim follows";
    EXPECT_EQ(cs.CP[col][16].y, want.y) << "side row follows";
  }
  EXPECT_EQ(changed, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MirvostanSymmetry,
    ::testing::Values(SymmetryCase{0, 3, {}}, SymmetryCase{1, 3, {{13, -9}}}, SymmetryCase{2, 3, {{19, -11}}},
                      SymmetryCase{3, 3, {{19, -11}, {13, -9}, {29, 9}}}, SymmetryCase{4, 3, {}},
                      SymmetryCase{1, 0, {{16, -9}}}, SymmetryCase{2, 0, {{16, -11}}},
                      // Column 16 written twice, (-x, y) last; column 0 itself skipped.
                      SymmetryCase{3, 0, {{16, -9}}}));

// An image point that is selected itself moves only by its own drag.
TEST_F(MirvostanFixture, SelectedImageKeepsItsOwnMove) {
  Symmetry = 1;
  Select({{3, 8}, {13, 8}});
  MirvostanMove(cs, 5, 0);
  EXPECT_EQ(cs.CP[13][8].x, static_cast<float>(cs.DP[13][8].x - 5 / 127.0));
  EXPECT_EQ(cs.CP[13][8].y, cs.DP[13][8].y);
}

// The centre is put back on the axis after every move, in every column; the
// top pole stays.
TEST_F(MirvostanFixture, CentrePinnedToAxis) {
  Select({{0, 0}});
  for (auto [dx, dy] : {std::pair{9, 4}, std::pair{-30, 2}}) {
    MirvostanMove(cs, dx, dy);
    for (int i = 0; i < Cols; ++i) {
      EXPECT_EQ(cs.CP[i][0].x, 0.0f);
      EXPECT_EQ(cs.CP[i][0].y, 0.0f);
      EXPECT_EQ(cs.CP[i][0].z, cs.DP[i][0].z);
    }
    EXPECT_TRUE(SamePoint(cs.CP[0][32], cs.DP[0][32]));
  }
}

// With SnapGrid 4 every coordinate of every selected point of the grid ends
// on a multiple of 4/127, also those outside the bottom cap and z.
TEST_F(MirvostanFixture, SnapsEverySelectedPoint) {
  SnapGrid = 4;
  Select({{3, 8}, {7, 5}, {5, 20}});
  MirvostanMove(cs, 3, 2);
  const float s = static_cast<float>(4 / 127.0);
  for (auto [i, j] : {std::pair{3, 8}, std::pair{7, 5}, std::pair{5, 20}})
    for (float v : {cs.CP[i][j].x, cs.CP[i][j].y, cs.CP[i][j].z})
      EXPECT_EQ(v, static_cast<float>(std::nearbyint(static_cast<double>(v) / s) * s)) << i << "," << j << ": " << v;
  EXPECT_NE(cs.CP[5][20].x, cs.DP[5][20].x);
  EXPECT_TRUE(SamePoint(cs.CP[6][5], cs.DP[6][5]));
}

// Flags set on another page count: a selected cap point that the level
// hides moves as well, and its top-cap row follows.
TEST_F(MirvostanFixture, HiddenSelectedPointMoves) {
  ViewLevel = 2;
  Select({{3, 5}});
  MirvostanMove(cs, 6, 0);
  EXPECT_EQ(cs.CP[3][5].x, static_cast<float>(cs.DP[3][5].x - 6 / 127.0));
  EXPECT_EQ(cs.CP[3][27].x, cs.CP[3][5].x);
}

// Every move starts from DP: two steps of one drag give the grid of the last.
TEST_F(MirvostanFixture, MovesDoNotAccumulate) {
  Symmetry = 3;
  Select({{3, 8}, {2, 6}});
  auto once = std::make_unique<TSPCtrlState>();
  std::memcpy(once.get(), &cs, sizeof(TSPCtrlState));
  MirvostanMove(cs, 4, 4);
  MirvostanMove(cs, 11, -6);
  MirvostanMove(*once, 11, -6);
  EXPECT_EQ(std::memcmp(&cs.CP, &once->CP, sizeof(TControlPoints)), 0);
}

// A drag past the square's edge ends at the edge, in the cap and in the
// rows that follow it.
TEST_F(MirvostanFixture, DragBeyondEdgeIsClamped) {
  Select({{0, 8}});
  MirvostanMove(cs, -200, 300);
  for (int j : {8, 16, 24}) {
    EXPECT_EQ(cs.CP[0][j].x, 1.0f) << j;
    EXPECT_EQ(cs.CP[0][j].y, 1.0f) << j;
  }
}

// ---- follow rule ----

struct FollowCase {
  TVector3f srcDP, srcCP, dstDP;
  float x, y;
};

class MirvostanFollow : public MirvostanTableFixture<FollowCase> {};

TEST_P(MirvostanFollow, TurnAndScaleOfTheSource) {
  const FollowCase c = GetParam();
  cs.DP[3][8] = c.srcDP;
  cs.CP[3][8] = c.srcCP;
  cs.DP[7][20] = c.dstDP;
  cs.CP[7][20] = {9.0f, 9.0f, 0.25f};
  MirvostanFollowPoint(cs, 3, 8, 7, 20);
  EXPECT_NEAR(cs.CP[7][20].x, c.x, 1e-6);
  EXPECT_NEAR(cs.CP[7][20].y, c.y, 1e-6);
  EXPECT_EQ(cs.CP[7][20].z, 0.25f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MirvostanFollow,
    ::testing::Values(
        // Quarter turn and half the distance.
        FollowCase{{0.5f, 0.0f, 0.0f}, {0.0f, 0.25f, 0.0f}, {0.2f, 0.4f, 0.0f}, -0.2f, 0.1f},
        // Reference on the axis: turned by the new point's angle, not scaled.
        FollowCase{{0.0f, 0.0f, 0.0f}, {0.3f, 0.4f, 0.0f}, {0.5f, 0.0f, 0.0f}, 0.3f, 0.4f},
        FollowCase{{0.0f, 0.0f, 0.0f}, {0.0f, -0.9f, 0.0f}, {0.2f, 0.1f, 0.0f}, 0.1f, -0.2f},
        // On the axis with negative zeros (a snap to the centre from -x or
        // -y leaves them): the same angle 0, no half turn.
        FollowCase{{-0.0f, 0.0f, 0.0f}, {0.3f, 0.4f, 0.0f}, {0.5f, 0.0f, 0.0f}, 0.3f, 0.4f},
        FollowCase{{-0.0f, -0.0f, 0.0f}, {0.3f, 0.4f, 0.0f}, {0.5f, 0.0f, 0.0f}, 0.3f, 0.4f},
        FollowCase{{0.0f, -0.0f, 0.0f}, {0.0f, -0.9f, 0.0f}, {0.2f, 0.1f, 0.0f}, 0.1f, -0.2f},
        // Source unchanged: the target takes its own reference.
        FollowCase{{0.3f, -0.2f, 0.0f}, {0.3f, -0.2f, 0.0f}, {-0.6f, 0.1f, 0.0f}, -0.6f, 0.1f}));

// A turn of the top cap against the bottom cap survives an edit: only the
// column whose rim changed follows, and it keeps its 30 degrees.
TEST_F(MirvostanFixture, OffsetOfTopCapSurvivesEdit) {
  MirvostanTwist(cs, 23, 23, 30.0);
  CopyCPToDP(cs);
  Select({{3, 8}});
  MirvostanMove(cs, -10, 6);
  double turn = Angle(cs.CP[3][24]) - Angle(cs.CP[3][8]);
  EXPECT_NEAR(turn * 180 / std::numbers::pi, 30.0, 1e-4);
  EXPECT_NEAR(Radius(cs.CP[3][24]), Radius(cs.CP[3][8]), 1e-6);
  EXPECT_NEAR(Radius(cs.CP[3][16]), Radius(cs.CP[3][8]), 1e-6);
  for (int i = 0; i < 32; ++i)
    if (i != 3) {
      EXPECT_TRUE(SamePoint(cs.CP[i][24], cs.DP[i][24])) << i;
    }
}
