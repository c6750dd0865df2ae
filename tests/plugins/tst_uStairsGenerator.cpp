/*
 * Tests the writers of stair outlines and GenerateStairs on models filled with a marker.
 * WriteStairProfile and WriteSleevedStairProfile each write one row's closed outline in columns
 * 0..32 at one height. GenerateStairs fills the 33 x 33 part of CP: level rows 3..29 at heights f
 * / N − T, cap rows 1, 2, 30 and 31, and pole rows 0 and 32. The checks compare against the marker
 * to prove which bytes were written. They use row extents to check an outline without fixing every
 * point, and a parameterised suite runs over kinds, step counts and offsets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <tuple>
#include <vector>

#include "StairsTestHelpers.h"
#include "uStairsGenerator.h"

using namespace tarven;
using namespace tarven::test;

namespace {

// The points are floats, so values near 1 are only good to about 1e-7; this allows for that
// rounding.
constexpr double kTol = 1e-6;

void ExpectPoint(const TSPCtrlState& cs, int col, int row, double x, double y, double z) {
  SCOPED_TRACE(::testing::Message() << "column " << col << " row " << row);
  EXPECT_NEAR(cs.CP[col][row].x, x, kTol);
  EXPECT_NEAR(cs.CP[col][row].y, y, kTol);
  EXPECT_NEAR(cs.CP[col][row].z, z, kTol);
}

// Every stair outline spans y from −1 to T and lies flat at one z; only the x range differs
// between rows.
void ExpectRowX(const TSPCtrlState& cs, int row, double minX, double maxX, double z) {
  SCOPED_TRACE(::testing::Message() << "row " << row);
  const TRowExtent e = RowExtent(cs, row);
  EXPECT_NEAR(e.minX, minX, kTol);
  EXPECT_NEAR(e.maxX, maxX, kTol);
  EXPECT_NEAR(e.minY, -1.0, kTol);
  EXPECT_NEAR(e.maxY, kT, kTol);
  EXPECT_NEAR(e.minZ, z, kTol);
  EXPECT_NEAR(e.maxZ, z, kTol);
}

}  // namespace

// With B intervals on each x side, each y side gets 14 − B, since 2B + 2(14 − B) intervals plus 4
// repeated corners take the 32 steps from column 0 to column 32.
TEST(StairsProfile, PlainOutlineRunsRoundTheRectangleWithCornersTwice) {
  auto cs = MarkedState();
  const double back = 0.9, front = -0.3, z = 0.25;
  WriteStairProfile(*cs, 7, 12, z, back, front);
  // B = 12 intervals on the x sides, 2 on the y sides.
  ExpectPoint(*cs, 0, 7, -back, -1, z);
  // Column 1 is half way along the first y side, since that side has 2 intervals.
  ExpectPoint(*cs, 1, 7, -(back + front) / 2, -1, z);
  ExpectPoint(*cs, 2, 7, -front, -1, z);
  ExpectPoint(*cs, 3, 7, -front, -1, z);
  ExpectPoint(*cs, 9, 7, -front, (6 * -1.0 + 6 * kT) / 12, z);
  ExpectPoint(*cs, 15, 7, -front, kT, z);
  ExpectPoint(*cs, 16, 7, -front, kT, z);
  ExpectPoint(*cs, 18, 7, -back, kT, z);
  ExpectPoint(*cs, 19, 7, -back, kT, z);
  ExpectPoint(*cs, 20, 7, -back, (11 * kT - 1.0) / 12, z);
  // Columns 31 and 32 both sit on the first point, so the outline closes on column 0.
  ExpectPoint(*cs, 31, 7, -back, -1, z);
  ExpectPoint(*cs, 32, 7, -back, -1, z);

  // B = 10: 4 intervals on the y sides.
  WriteStairProfile(*cs, 8, 10, z, back, front);
  ExpectPoint(*cs, 1, 8, -(3 * back + front) / 4, -1, z);
  ExpectPoint(*cs, 4, 8, -front, -1, z);
  ExpectPoint(*cs, 5, 8, -front, -1, z);
  ExpectPoint(*cs, 15, 8, -front, kT, z);
  ExpectPoint(*cs, 20, 8, -back, kT, z);
  ExpectPoint(*cs, 21, 8, -back, kT, z);
  ExpectPoint(*cs, 31, 8, -back, -1, z);
  // Only that row.
  auto marked = MarkedState();
  EXPECT_TRUE(SameRow(*cs, *marked, 6));
  EXPECT_TRUE(SameRow(*cs, *marked, 9));
  EXPECT_TRUE(SamePoint(cs->CP[33][7], marked->CP[33][7]));
}

// The sleeved outline keeps the full depth −outer only in two strips 0.125 deep, at y from T −
// 0.125 to T and from −1 to −0.875. Between them its back edge steps in to −inner, and each corner
// is written twice.
TEST(StairsProfile, SleevedOutlineStepsInBetweenTheTwoStrips) {
  auto cs = MarkedState();
  const double outer = 1.0, inner = 0.6, front = -0.2, z = -0.4;
  WriteSleevedStairProfile(*cs, 12, z, outer, inner, front);
  const struct {
    int col;
    double x, y;
  } points[] = {
      {0, -outer, -1},          {3, -front, -1},          {4, -front, -1},
      {5, -front, (2 * -1.0 + kT) / 3}, {7, -front, kT},  {8, -front, kT},
      {11, -outer, kT},         {12, -outer, kT},         {13, -outer, kT - 0.0625},
      {14, -outer, kT - 0.125}, {15, -outer, kT - 0.125}, {16, -(outer + inner) / 2, kT - 0.125},
      {17, -inner, kT - 0.125}, {18, -inner, kT - 0.125}, {19, -inner, (6 * (kT - 0.125) - 0.875) / 7},
      {25, -inner, -0.875},     {26, -inner, -0.875},     {28, -outer, -0.875},
      {29, -outer, -0.875},     {30, -outer, -0.9375},    {31, -outer, -1},
      {32, -outer, -1},
  };
  for (const auto& p : points) ExpectPoint(*cs, p.col, 12, p.x, p.y, z);
}

TEST(StairsGenerator, BoxStairsOfThreeStepsWithoutOffset) {
  auto cs = MarkedState();
  // Offset 1 gives c = 0. Level 1's front is c − 1 + 2s = −1/3, level 3's is two steps higher at
  // 1/3, and the backs sit at −T.
  GenerateStairs(3, skBoxStairs, *cs, 1.0);
  const double s = 1.0 / 3;
  for (int v = 3; v <= 6; ++v) ExpectRowX(*cs, v, -kT, -1.0 / 3, 1.0 / 3 - kT);
  for (int v = 13; v <= 19; ++v) ExpectRowX(*cs, v, -kT, 1.0 / 3, 1.0 - kT);
  for (int v : {1, 2}) ExpectRowX(*cs, v, s - kT, s - kT, -kT);
  for (int v : {30, 31}) ExpectRowX(*cs, v, s - kT, s - kT, kT);
  for (int u = 0; u <= 32; ++u) {
    // The poles are flat at the cap's x, with y 0, at z = −1 and z = T.
    ExpectPoint(*cs, u, 0, 1.0 / 3 - kT, 0, -1);
    ExpectPoint(*cs, u, 32, 1.0 / 3 - kT, 0, kT);
  }
}

TEST(StairsGenerator, OpenStairsOfThreeStepsShiftEachLevelAgainstItsNeighbours) {
  auto cs = MarkedState();
  // Offset 2 gives c = 1, so base = c − T. Odd levels run from base to base + 2s and even ones
  // from base + s to base + 3s, each 2s deep.
  GenerateStairs(3, skOpenStairs, *cs, 2.0);
  const double base = 1.0 - kT;
  // The five levels take 4, 6, 7, 6 and 4 rows, 27 in all, from rows 3 to 29.
  const std::vector<std::tuple<int, int, int>> levels = {{3, 6, 1}, {7, 12, 2}, {13, 19, 3}, {20, 25, 4}, {26, 29, 5}};
  for (const auto& [first, last, f] : levels) {
    const double low = f % 2 != 0 ? base : base + 1.0 / 3;
    const double high = f % 2 != 0 ? base + 2.0 / 3 : base + 1.0;
    for (int v = first; v <= last; ++v) {
      ExpectRowX(*cs, v, low, high, f / 3.0 - kT);
      if (v > first) {
        EXPECT_TRUE(RowsEqual(*cs, v, first)) << "row " << v;
      }
    }
    if (first > 3) {
      EXPECT_FALSE(RowsEqual(*cs, first, first - 1)) << "row " << first;
    }
  }
}

// 14 steps give 2 × 14 − 1 = 27 levels for the 27 rows 3..29, so row v holds level v − 2 and no
// two rows are equal.
TEST(StairsGenerator, FourteenStepsGiveEveryLevelRowItsOwnLevel) {
  for (int kind = 0; kind <= 3; ++kind) {
    SCOPED_TRACE(::testing::Message() << "kind " << kind);
    auto cs = MarkedState();
    GenerateStairs(14, kind, *cs, 1.25);
    for (int v = 3; v <= 29; ++v) {
      EXPECT_NEAR(RowExtent(*cs, v).minZ, (v - 2) / 14.0 - kT, kTol);
      EXPECT_NEAR(RowExtent(*cs, v).maxZ, (v - 2) / 14.0 - kT, kTol);
      for (int w = 3; w < v; ++w) EXPECT_FALSE(RowsEqual(*cs, v, w)) << v << " " << w;
    }
  }
}

// Offset 1.3 and 5 steps give c = 0.3 and s = 0.2, so the cap's x is c + s − T = −depth. Without a
// valid kind, only the pole rows are written.
TEST(StairsGenerator, UnchosenKindWritesOnlyThePoles) {
  for (int kind : {-1, 4}) {
    auto cs = MarkedState();
    GenerateStairs(5, kind, *cs, 1.3);
    const double depth = kT - 0.2 - 0.3;
    auto expected = MarkedState();
    for (int u = 0; u <= 32; ++u) {
      expected->CP[u][0] = {float(-depth), 0.0f, -1.0f};
      expected->CP[u][32] = {float(-depth), 0.0f, float(kT)};
    }
    EXPECT_EQ(std::memcmp(cs.get(), expected.get(), sizeof(TSPCtrlState)), 0) << "kind " << kind;
  }
}

// The written 33 x 33 grid is copied into a fresh model; a byte comparison of the whole model then
// proves that AR and everything past column or row 32 keep the 0x33 fill.
TEST(StairsGenerator, WritesNothingButTheUsedGridOfCP) {
  auto cs = MarkedState(0x33);
  cs->AR = 5;
  GenerateStairs(7, skOpenStairsWithSleeves, *cs, 1.7);
  auto marked = MarkedState(0x33);
  marked->AR = 5;
  for (int c = 0; c <= 32; ++c)
    for (int r = 0; r <= 32; ++r) marked->CP[c][r] = cs->CP[c][r];
  EXPECT_EQ(std::memcmp(cs.get(), marked.get(), sizeof(TSPCtrlState)), 0);
}

namespace {

struct StairsCase {
  int steps;
  int kind;
  double offset;
};

std::ostream& operator<<(std::ostream& os, const StairsCase& k) {
  return os << "N" << k.steps << " kind " << k.kind << " offset " << k.offset;
}

class StairsShapes : public ::testing::TestWithParam<StairsCase> {};

}  // namespace

// Here c = offset − 1 shifts every level along x. Kinds 2 and 3 have sleeves, and kinds 0 and 2
// are boxes.
TEST_P(StairsShapes, LevelsFormStepsAndEveryOutlineIsClosed) {
  const auto [n, kind, offset] = GetParam();
  auto cs = MarkedState();
  GenerateStairs(n, kind, *cs, offset);
  const double s = 1.0 / n;
  const double c = offset - 1.0;
  const bool sleeved = kind >= 2;
  const bool box = kind == 0 || kind == 2;

  for (int v = 1; v <= 31; ++v) {
    SCOPED_TRACE(::testing::Message() << "row " << v);
    // Columns 31 and 32 repeat column 0, which closes every outline.
    EXPECT_TRUE(SamePoint(cs->CP[32][v], cs->CP[0][v]));
    EXPECT_TRUE(SamePoint(cs->CP[31][v], cs->CP[0][v]));
    const TRowExtent e = RowExtent(*cs, v);
    EXPECT_NEAR(e.minY, -1.0, kTol);
    EXPECT_NEAR(e.maxY, kT, kTol);
    EXPECT_EQ(e.minZ, e.maxZ);
    if (sleeved && v >= 3 && v <= 29) {  // both side strips reach x = -1 whatever the shift
      for (int col : {0, 11, 12, 13, 14, 15, 28, 29, 30, 31}) EXPECT_NEAR(cs->CP[col][v].x, -1.0, kTol) << col;
    }
  }

  // Level f's front edge (largest x) and back or inner edge.
  std::vector<double> front(2 * n), back(2 * n);
  std::vector<int> levelRows(2 * n, 0);
  for (int v = 3; v <= 29; ++v) {
    const TRowExtent e = RowExtent(*cs, v);
    // The level is recovered from the height: with n = 3, z = 1/3 − T gives f = round(1/3 / (1/3))
    // = 1.
    const int f = static_cast<int>(std::lround((e.minZ + kT) / s));
    ASSERT_GE(f, 1);
    ASSERT_LE(f, 2 * n - 1);
    EXPECT_NEAR(e.minZ, f * s - kT, kTol);
    // The first row seen for each level is kept; every later row of that level must equal it.
    if (levelRows[f] == 0) levelRows[f] = v;
    EXPECT_TRUE(RowsEqual(*cs, v, levelRows[f])) << "row " << v << " level " << f;
    front[f] = e.maxX;
    // In a sleeved outline, column 20 lies on the inner back edge at −inner, not on the strips at
    // −1.
    back[f] = sleeved ? cs->CP[20][v].x : e.minX;
  }
  for (int f = 1; f <= 2 * n - 1; ++f) {
    SCOPED_TRACE(::testing::Message() << "level " << f);
    EXPECT_NE(levelRows[f], 0);
    // The backs alternate: odd levels at c − T, even levels one step s further forward.
    EXPECT_NEAR(back[f], f % 2 != 0 ? c - kT : c - kT + s, kTol);
    if (box) {
      if (f == 1) {
        EXPECT_NEAR(front[f], c - 1 + 2 * s, kTol);
      } else {
        // The box front climbs by s up to level n, then falls by s. For n = 3 and c = 0 the fronts
        // are −1/3, 0, 1/3, 0 and −1/3.
        EXPECT_NEAR(front[f] - front[f - 1], f <= n ? s : -s, kTol);
      }
    } else {
      EXPECT_NEAR(front[f] - back[f], 2 * s, kTol);
    }
  }

  // Caps: flat at x = -(T - s - c), the poles below and above them.
  const double cap = c + s - kT;
  for (int v : {1, 2, 30, 31}) {
    SCOPED_TRACE(::testing::Message() << "cap row " << v);
    EXPECT_NEAR(RowExtent(*cs, v).minZ, v < 3 ? -kT : kT, kTol);
    EXPECT_NEAR(RowExtent(*cs, v).maxX, cap, kTol);
    EXPECT_NEAR(RowExtent(*cs, v).minX, cap, kTol);
  }
  for (int u = 0; u <= 32; ++u) {
    ExpectPoint(*cs, u, 0, cap, 0, -1);
    ExpectPoint(*cs, u, 32, cap, 0, kT);
  }
}

// The offsets run from 1 up to the slider's maximum for each kind, 3 − 6/14 for box kinds and 3 −
// 3/14 for open kinds at 14 steps.
INSTANTIATE_TEST_SUITE_P(
    KindsAndSizes, StairsShapes,
    ::testing::Values(StairsCase{3, 0, 1.0}, StairsCase{3, 1, 2.0}, StairsCase{3, 2, 1.0}, StairsCase{3, 3, 1.5},
                      StairsCase{7, 0, 1.4}, StairsCase{7, 1, 1.0}, StairsCase{8, 2, 1.6}, StairsCase{9, 3, 2.0},
                      StairsCase{14, 0, 3.0 - 6.0 / 14}, StairsCase{14, 1, 1.0}, StairsCase{14, 2, 3.0 - 6.0 / 14},
                      StairsCase{14, 3, 3.0 - 3.0 / 14}));
