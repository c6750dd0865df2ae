// Twist: rows above First turn about the z axis, progressively up to Last.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <ostream>
#include <tuple>

#include "MirvostanFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Angle from DP to CP of point (i, j), in degrees, in (-180, 180].
double TurnOf(const TSPCtrlState& cs, int i, int j) {
  double d = Angle(cs.CP[i][j]) - Angle(cs.DP[i][j]);
  while (d <= -std::numbers::pi) d += 2 * std::numbers::pi;
  while (d > std::numbers::pi) d -= 2 * std::numbers::pi;
  return d / kDeg;
}

struct TwistCase {
  int first, last;
  double degrees;
  int row;         // a row to look at
  double expected;  // its turn in degrees
};
std::ostream& operator<<(std::ostream& os, const TwistCase& c) {
  return os << "first " << c.first << " last " << c.last << " by " << c.degrees << ", row " << c.row;
}

class MirvostanTwistTable : public MirvostanTableFixture<TwistCase> {};

}  // namespace

// Every column of the row turns by the expected angle, radius and z kept.
TEST_P(MirvostanTwistTable, RowTurnsBy) {
  const TwistCase c = GetParam();
  MirvostanTwist(cs, c.first, c.last, c.degrees);
  for (int i = 0; i < Cols; ++i) {
    EXPECT_NEAR(TurnOf(cs, i, c.row), c.expected, 1e-4) << "column " << i;
    EXPECT_NEAR(Radius(cs.CP[i][c.row]), Radius(cs.DP[i][c.row]), 1e-6);
    EXPECT_EQ(cs.CP[i][c.row].z, cs.DP[i][c.row].z);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MirvostanTwistTable,
    ::testing::Values(
        // The extrusion page's twist at 33 x 33: First 8, Last 24, 60 degrees.
        TwistCase{8, 24, 60.0, 8, 0.0}, TwistCase{8, 24, 60.0, 9, 60.0 / 17},
        TwistCase{8, 24, 60.0, 16, 8 * 60.0 / 17}, TwistCase{8, 24, 60.0, 24, 960.0 / 17},
        TwistCase{8, 24, 60.0, 28, 960.0 / 17}, TwistCase{8, 24, -60.0, 24, -960.0 / 17},
        // Reversed bounds act as swapped.
        TwistCase{24, 8, 60.0, 9, 60.0 / 17}, TwistCase{24, 8, 60.0, 30, 960.0 / 17},
        // First = Last: every row above turns by the full angle.
        TwistCase{12, 12, 45.0, 13, 45.0}, TwistCase{12, 12, 45.0, 31, 45.0}, TwistCase{12, 12, 45.0, 12, 0.0},
        // The lathe page's selected range 3..10: 8 steps of 10 degrees.
        TwistCase{3, 10, 80.0, 3, 0.0}, TwistCase{3, 10, 80.0, 4, 10.0}, TwistCase{3, 10, 80.0, 10, 70.0},
        TwistCase{3, 10, 80.0, 20, 70.0},
        // Bounds clamped to the grid: -5 .. 40 acts as 0 .. 32.
        TwistCase{-5, 40, 66.0, 1, 2.0}, TwistCase{-5, 40, 66.0, 31, 62.0}));

// The top pole turns as one point of column 0, with the top cap; every
// column ends with column 0's copy. The bottom cap stays exactly.
TEST_F(MirvostanFixture, TwistTurnsTopPoleWithTopCap) {
  cs.CP[0][32].x = 0.2f;
  cs.CP[0][32].y = 0.1f;
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
  MirvostanTwist(cs, CapRows, Rows - CapRows - 1, 60.0);
  EXPECT_NEAR(TurnOf(cs, 0, 32), 960.0 / 17, 1e-4);
  EXPECT_NEAR(Radius(cs.CP[0][32]), Radius(cs.DP[0][32]), 1e-6);
  for (int i = 1; i < Cols; ++i) EXPECT_EQ(std::memcmp(&cs.CP[i][32], &cs.CP[0][32], sizeof(TVector3f)), 0) << i;
  for (int i = 0; i < Cols; ++i)
    for (int j = 0; j <= CapRows; ++j) EXPECT_EQ(std::memcmp(&cs.CP[i][j], &cs.DP[i][j], sizeof(TVector3f)), 0);
}

// A turn that carries a corner point past the square is clamped.
TEST_F(MirvostanFixture, TwistClampsToTheSquare) {
  Place(0, 20, 0.95f, 0.0f);
  cs.CP[32][20] = cs.DP[32][20] = cs.CP[0][20];
  Place(4, 20, 0.95f, 0.95f);
  MirvostanTwist(cs, 19, 19, 30.0);
  EXPECT_EQ(cs.CP[4][20].y, 1.0f);
  EXPECT_LT(cs.CP[4][20].x, 0.95f);
  EXPECT_NEAR(TurnOf(cs, 0, 20), 30.0, 1e-4);
}

// A range that lies wholly below the grid, or an angle that is not a
// number, turns nothing (no division by an empty range, no NaN points).
TEST_F(MirvostanFixture, TwistOutsideTheGridTurnsNothing) {
  for (auto [first, last, degrees] :
       {std::tuple{-9, -1, 60.0}, std::tuple{-3, -7, 60.0}, std::tuple{8, 24, std::numeric_limits<double>::quiet_NaN()},
        std::tuple{8, 24, std::numeric_limits<double>::infinity()}}) {
    MirvostanTwist(cs, first, last, degrees);
    for (int i = 0; i < Cols; ++i)
      for (int j = 0; j < Rows; ++j)
        ASSERT_EQ(std::memcmp(&cs.CP[i][j], &cs.DP[i][j], sizeof(TVector3f)), 0)
            << first << ".." << last << " at " << i << "," << j;
  }
}
