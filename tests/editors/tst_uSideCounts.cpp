// Points per polygon side and the rule that deals a ring's columns out.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <vector>

#include "uSculptedPrim.h"
#include "uSideCounts.h"

using namespace tarven;

namespace {

class SideCountsOfGrid : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { ApplyAspectRatio(0); }
};

}  // namespace

// Every polygon's sides share out exactly the ring's Cols - 1 distinct
// columns, and no count lies past the polygon's last side.
TEST_P(SideCountsOfGrid, CountsAddUpToTheRing) {
  const int ar = GetParam();
  ApplyAspectRatio(ar);
  const int g = static_cast<int>(std::lround(std::log2(Cols))) - 2;
  ASSERT_EQ(SideCountsGrid(Cols), g);
  for (int sides = 3; sides <= 8; ++sides) {
    int sum = 0;
    for (int k = 0; k < 8; ++k) {
      const int count = SideCounts[g][sides - 3][k];
      EXPECT_GE(count, 0);
      if (k >= sides) {
        EXPECT_EQ(count, 0) << Cols << " columns, " << sides << " sides, side " << k;
      }
      sum += count;
    }
    EXPECT_EQ(sum, Cols - 1) << Cols << " columns, " << sides << " sides";
  }
}

// The spread puts every distinct column on the polygon's outline, at most R
// from the centre and at least R cos(pi / sides), and writes nothing more.
TEST_P(SideCountsOfGrid, SpreadCoversEveryColumnOnce) {
  ApplyAspectRatio(GetParam());
  const double r = 0.75;
  for (int sides = 3; sides <= 8; ++sides) {
    std::vector<TPolygonPoint> out(static_cast<size_t>(kMaxGrid) + 1, TPolygonPoint{9.0, 9.0});
    ASSERT_TRUE(SpreadPolygonSides(sides, r, 0.3, 16, out.data()));
    for (int c = 0; c < Cols - 1; ++c) {
      const double d = std::hypot(out[c].x, out[c].y);
      EXPECT_LE(d, r + 1e-12) << c;
      EXPECT_GE(d, r * std::cos(std::numbers::pi / sides) - 1e-12) << c;
    }
    EXPECT_EQ(out[static_cast<size_t>(Cols - 1)].x, 9.0);
  }
}

INSTANTIATE_TEST_SUITE_P(AllGrids, SideCountsOfGrid, ::testing::Values(0, 1, 2, 3, 4, 5, 6));

TEST(SideCounts, GridRowOnlyForTheSevenSizes) {
  EXPECT_EQ(SideCountsGrid(5), 0);
  EXPECT_EQ(SideCountsGrid(257), 6);
  EXPECT_EQ(SideCountsGrid(4), -1);
  EXPECT_EQ(SideCountsGrid(31), -1);
  EXPECT_EQ(SideCountsGrid(513), -1);
}

namespace {

struct SpreadCase {
  int ar, sides, start;
  double phase;
  int column;
  double x, y;  // expected point at R = 1
};

class SpreadTable : public ::testing::TestWithParam<SpreadCase> {
 protected:
  void TearDown() override { ApplyAspectRatio(0); }
};

constexpr double kS = 0.70710678118654752;  // cos 45 degrees

}  // namespace

TEST_P(SpreadTable, ColumnLandsOnItsSide) {
  const SpreadCase c = GetParam();
  ApplyAspectRatio(c.ar);
  TPolygonPoint out[kMaxGrid];
  ASSERT_TRUE(SpreadPolygonSides(c.sides, 1.0, c.phase, c.start, out));
  EXPECT_NEAR(out[c.column].x, c.x, 1e-12) << "column " << c.column;
  EXPECT_NEAR(out[c.column].y, c.y, 1e-12) << "column " << c.column;
}

// The last side runs back to the first corner itself, not to a corner one
// turn further whose sine is not quite 0: the middle of the square's last
// side at 33 x 33 (column 28, half way from (0, -1) to (1, 0)) has y = -1/2
// exactly.
TEST(SideCounts, LastSideEndsOnTheFirstCorner) {
  ApplyAspectRatio(0);
  TPolygonPoint out[kMaxGrid];
  ASSERT_TRUE(SpreadPolygonSides(4, 1.0, 0.0, 0, out));
  EXPECT_EQ(out[28].y, -0.5);
  EXPECT_EQ(out[31].y, -0.125);  // 1/8 of the way from (1, 0)
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpreadTable,
    ::testing::Values(
        // Square at 33 x 33 from column 0: corners on 0, 8, 16, 24; column 3
        // on the first side at ((8 - 3) / 8, 3 / 8).
        SpreadCase{0, 4, 0, 0.0, 0, 1.0, 0.0}, SpreadCase{0, 4, 0, 0.0, 8, 0.0, 1.0},
        SpreadCase{0, 4, 0, 0.0, 24, 0.0, -1.0}, SpreadCase{0, 4, 0, 0.0, 3, 5.0 / 8, 3.0 / 8},
        // Triangle at 33 x 33: counts 12, 8, 12 put corners on 0, 12 and 20.
        SpreadCase{0, 3, 0, 0.0, 12, -0.5, 0.86602540378443865},
        SpreadCase{0, 3, 0, 0.0, 20, -0.5, -0.86602540378443865},
        // Dealt from column 16, wrapping past the seam to column 0.
        SpreadCase{0, 4, 16, std::numbers::pi / 4, 16, kS, kS},
        SpreadCase{0, 4, 16, std::numbers::pi / 4, 0, -kS, -kS},
        SpreadCase{0, 4, 16, std::numbers::pi / 4, 8, kS, -kS},
        SpreadCase{0, 4, 16, std::numbers::pi / 4, 12, kS, 0.0},
        // Octagon at 5 columns: counts 0, 1, 0, 1, ... leave the even corners
        // empty, the four columns sit on the corners at 45, 135, 225, 315.
        SpreadCase{6, 8, 0, 0.0, 0, kS, kS}, SpreadCase{6, 8, 0, 0.0, 1, -kS, kS},
        SpreadCase{6, 8, 0, 0.0, 3, kS, -kS},
        // Pentagon at 5 columns (1, 1, 0, 1, 1): column 2 skips corner 2 and
        // lands on corner 3.
        SpreadCase{6, 5, 0, 0.0, 2, std::cos(6 * std::numbers::pi / 5), std::sin(6 * std::numbers::pi / 5)}));

TEST(SideCounts, SpreadRefusesOtherSideCounts) {
  ApplyAspectRatio(0);
  TPolygonPoint out[kMaxGrid];
  out[0] = {7.0, 7.0};
  EXPECT_FALSE(SpreadPolygonSides(2, 1.0, 0.0, 0, out));
  EXPECT_FALSE(SpreadPolygonSides(9, 1.0, 0.0, 0, out));
  EXPECT_EQ(out[0].x, 7.0);
}

// ---- the polygons whose sides take unequal numbers of points ----

namespace {

struct CornerCase {
  int ar, sides;
  std::vector<int> cornerColumn;  // per corner: the column on it, -1 when empty
};
std::ostream& operator<<(std::ostream& os, const CornerCase& c) {
  return os << "aspect ratio " << c.ar << ", " << c.sides << " sides";
}

class CornerColumns : public ::testing::TestWithParam<CornerCase> {
 protected:
  void TearDown() override { ApplyAspectRatio(0); }
};

}  // namespace

// Dealt from column 0 at R 1: exactly the listed columns sit on the corners
// (each side's first), every other column lies strictly inside a side, and
// the corner of a side that takes no point stays empty.
TEST_P(CornerColumns, SideStartsOnTheCorners) {
  const CornerCase c = GetParam();
  ApplyAspectRatio(c.ar);
  ASSERT_EQ(static_cast<int>(c.cornerColumn.size()), c.sides);
  TPolygonPoint out[kMaxGrid];
  ASSERT_TRUE(SpreadPolygonSides(c.sides, 1.0, 0.0, 0, out));
  std::vector<int> onCorner(static_cast<size_t>(Cols - 1), -1);
  for (int col = 0; col < Cols - 1; ++col)
    for (int k = 0; k < c.sides; ++k) {
      const double a = 2 * std::numbers::pi * k / c.sides;
      if (std::hypot(out[col].x - std::cos(a), out[col].y - std::sin(a)) < 1e-9)
        onCorner[static_cast<size_t>(col)] = k;
    }
  std::vector<int> expected(static_cast<size_t>(Cols - 1), -1);
  for (int k = 0; k < c.sides; ++k)
    if (c.cornerColumn[static_cast<size_t>(k)] >= 0)
      expected[static_cast<size_t>(c.cornerColumn[static_cast<size_t>(k)])] = k;
  EXPECT_EQ(onCorner, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CornerColumns,
    ::testing::Values(
        // 5 columns
        CornerCase{6, 3, {0, 1, 3}}, CornerCase{6, 5, {0, 1, -1, 2, 3}},
        CornerCase{6, 6, {0, -1, 1, 2, -1, 3}}, CornerCase{6, 7, {0, -1, 1, -1, 2, -1, 3}},
        CornerCase{6, 8, {-1, 0, -1, 1, -1, 2, -1, 3}},
        // 9 columns
        CornerCase{5, 3, {0, 3, 5}}, CornerCase{5, 5, {0, 2, 3, 5, 6}}, CornerCase{5, 6, {0, 1, 3, 4, 5, 7}},
        CornerCase{5, 7, {0, 1, 2, 3, 5, 6, 7}},
        // 17 columns
        CornerCase{4, 3, {0, 6, 10}}, CornerCase{4, 5, {0, 4, 6, 10, 12}},
        CornerCase{4, 6, {0, 2, 6, 8, 10, 14}}, CornerCase{4, 7, {0, 2, 4, 6, 10, 12, 14}},
        // 33 columns
        CornerCase{0, 3, {0, 12, 20}}, CornerCase{0, 5, {0, 8, 12, 20, 24}},
        CornerCase{0, 6, {0, 4, 12, 16, 20, 28}}, CornerCase{0, 7, {0, 4, 8, 12, 20, 24, 28}},
        // 65 columns
        CornerCase{1, 3, {0, 20, 44}}, CornerCase{1, 5, {0, 16, 24, 40, 48}},
        CornerCase{1, 6, {0, 12, 20, 32, 44, 52}}, CornerCase{1, 7, {0, 8, 20, 28, 36, 44, 56}},
        // 129 columns
        CornerCase{2, 3, {0, 44, 84}}, CornerCase{2, 5, {0, 24, 52, 76, 104}},
        CornerCase{2, 6, {0, 20, 44, 64, 84, 108}}, CornerCase{2, 7, {0, 16, 36, 56, 72, 92, 112}},
        // 257 columns
        CornerCase{3, 3, {0, 84, 172}}, CornerCase{3, 5, {0, 52, 104, 152, 204}},
        CornerCase{3, 6, {0, 44, 84, 128, 172, 212}}, CornerCase{3, 7, {0, 36, 72, 108, 148, 184, 220}}));
