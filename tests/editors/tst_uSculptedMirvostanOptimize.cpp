// Extrusion optimize: inner rings rebuilt from the rim on free spokes, by
// neighbour means behind a dent; the strict segment test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <ostream>
#include <vector>

#include "CrescentShape.h"
#include "MirvostanFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

constexpr double kPi = std::numbers::pi;

// Sets the rim to f(k) for every distinct column, scrambles the inner rings
// and the centre, completes the grid as a load does and makes DP = CP.
template <typename F>
void MakeCap(TSPCtrlState& cs, F&& f) {
  for (int k = 0; k < Cols - 1; ++k) {
    const TOptimizePoint p = f(k);
    cs.CP[k][CapRows].x = static_cast<float>(p.x);
    cs.CP[k][CapRows].y = static_cast<float>(p.y);
    for (int r = 1; r < CapRows; ++r) {
      cs.CP[k][r].x = static_cast<float>(0.3 * std::sin(7.0 * k + r));
      cs.CP[k][r].y = static_cast<float>(0.3 * std::cos(5.0 * k - r));
    }
  }
  for (int k = 0; k < Cols; ++k) cs.CP[k][0] = {0.1f, -0.05f, cs.CP[k][0].z};
  cs.CP[Cols - 1][CapRows] = cs.CP[0][CapRows];
  MirvostanBuildGrid(cs.CP);
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
}

// The crescent over the distinct columns of the current grid.
TOptimizePoint CrescentRim(int k) { return Crescent(k, Cols - 1); }

void ExpectTopCapFollows(const TSPCtrlState& cs) {
  for (int k = 0; k < Cols - 1; ++k)
    for (int r = 0; r <= CapRows; ++r) {
      EXPECT_NEAR(cs.CP[k][Rows - 1 - r].x, cs.CP[k][r].x, 1e-6) << k << "," << r;
      EXPECT_NEAR(cs.CP[k][Rows - 1 - r].y, cs.CP[k][r].y, 1e-6) << k << "," << r;
    }
}

// z of the whole grid, to see that Optimize changes none.
std::vector<float> Heights(const TSPCtrlState& cs) {
  std::vector<float> z;
  for (int i = 0; i < Cols; ++i)
    for (int j = 0; j < Rows; ++j) z.push_back(cs.CP[i][j].z);
  return z;
}

class MirvostanOptimizeCase : public MirvostanTableFixture<int> {};

}  // namespace

// A star-shaped rim (a circle, at every grid size): ring r of column k ends
// at r / CapRows of its rim point, the centre at (0, 0), z unchanged, the
// rim and the top cap in step.
TEST_P(MirvostanOptimizeCase, CircleGivesStraightSpokes) {
  Reset(GetParam());
  MakeCap(cs, [](int k) {
    const double a = 2 * kPi * k / (Cols - 1);
    return TOptimizePoint{0.7 * std::cos(a) + 0.05, 0.6 * std::sin(a)};
  });
  const std::vector<float> z = Heights(cs);
  MirvostanOptimize(cs);
  for (int k = 0; k < Cols; ++k) {
    EXPECT_EQ(cs.CP[k][0].x, 0.0f);
    EXPECT_EQ(cs.CP[k][0].y, 0.0f);
    EXPECT_EQ(std::memcmp(&cs.CP[k][CapRows], &cs.DP[k][CapRows], sizeof(TVector3f)), 0) << k;
    for (int r = 1; r < CapRows; ++r) {
      EXPECT_NEAR(cs.CP[k][r].x, r * double{cs.CP[k][CapRows].x} / CapRows, 1e-6) << k << "," << r;
      EXPECT_NEAR(cs.CP[k][r].y, r * double{cs.CP[k][CapRows].y} / CapRows, 1e-6) << k << "," << r;
    }
  }
  EXPECT_EQ(Heights(cs), z);
  ExpectTopCapFollows(cs);
}

// 33 x 33 (CapRows 8), 129 x 9 (CapRows 2), 257 x 5 (CapRows 1: only the
// centre changes), 5 x 257.
INSTANTIATE_TEST_SUITE_P(Grids, MirvostanOptimizeCase, ::testing::Values(0, 2, 3, 6));

TEST_F(MirvostanFixture, OptimizeAtOneCapRowSetsOnlyTheCentre) {
  Reset(3);
  ASSERT_EQ(CapRows, 1);
  MakeCap(cs, [](int k) { return TOptimizePoint{0.5 * std::cos(0.1 * k), 0.3 * std::sin(0.1 * k)}; });
  MirvostanOptimize(cs);
  for (int k = 0; k < Cols; ++k) {
    EXPECT_EQ(cs.CP[k][0].x, 0.0f);
    EXPECT_EQ(std::memcmp(&cs.CP[k][1], &cs.DP[k][1], sizeof(TVector3f)), 0);
    EXPECT_EQ(std::memcmp(&cs.CP[k][3], &cs.DP[k][3], sizeof(TVector3f)), 0) << "top rim";
    EXPECT_EQ(cs.CP[k][4].x, 0.0f) << "the top pole follows the centre";
  }
}

// The crescent at 33 x 33: columns of the outer arc that the centre sees
// get straight spokes; the far side of the bite, hidden, is filled by
// neighbour means; every point is a number within the square.
TEST_F(MirvostanFixture, OptimizeCrescent) {
  MakeCap(cs, CrescentRim);
  const std::vector<float> z = Heights(cs);
  MirvostanOptimize(cs);
  for (int k = 0; k < 32; ++k) {
    const TVector3f rim = cs.CP[k][8];
    const double a = std::atan2(double{rim.y}, double{rim.x});
    for (int r = 0; r < 8; ++r) {
      ASSERT_TRUE(std::isfinite(cs.CP[k][r].x) && std::isfinite(cs.CP[k][r].y));
      EXPECT_LE(std::fabs(cs.CP[k][r].x), 1.0f);
    }
    const bool seen = k < 24 && std::fabs(a) > 50 * kPi / 180;  // outer arc beyond the bite's reach
    const double off = std::hypot(cs.CP[k][7].x - 7.0 * rim.x / 8, cs.CP[k][7].y - 7.0 * rim.y / 8);
    if (seen) {
      EXPECT_LT(off, 1e-6) << "column " << k;
    }
  }
  // Columns 25 and 31 lie on the far side of the bite, behind its near side.
  for (int k : {25, 31}) {
    const TVector3f rim = cs.CP[k][8];
    EXPECT_GT(std::hypot(cs.CP[k][7].x - 7.0 * rim.x / 8, cs.CP[k][7].y - 7.0 * rim.y / 8), 1e-3) << k;
  }
  EXPECT_EQ(Heights(cs), z);
  ExpectTopCapFollows(cs);
}

// 129 x 9 (CapRows 2): ring 1 halves the rim where the spoke is free; the
// first hidden column after a free one takes the mean of its previous
// neighbour's new point and its next neighbour's rim point.
TEST_F(MirvostanFixture, OptimizeCrescentAtTwoCapRows) {
  Reset(2);
  ASSERT_EQ(CapRows, 2);
  MakeCap(cs, CrescentRim);
  auto before = std::make_unique<TSPCtrlState>();
  std::memcpy(before.get(), &cs, sizeof(TSPCtrlState));
  MirvostanOptimize(cs);
  int firstHidden = -1, halved = 0;
  for (int k = 0; k < 128 && firstHidden < 0; ++k) {
    const bool half = std::fabs(cs.CP[k][1].x - cs.CP[k][2].x / 2) < 1e-7 &&
                      std::fabs(cs.CP[k][1].y - cs.CP[k][2].y / 2) < 1e-7;
    if (half)
      ++halved;
    else if (halved > 0)
      firstHidden = k;
  }
  ASSERT_GT(firstHidden, 90) << "the outer arc is seen up to where the bite hides its end";
  const int k = firstHidden;
  const TVector3f prev = cs.CP[k - 1][1], next = cs.CP[k + 1][2];
  EXPECT_NEAR(cs.CP[k][1].x, (double{prev.x} + next.x) / 2, 1e-6);
  EXPECT_NEAR(cs.CP[k][1].y, (double{prev.y} + next.y) / 2, 1e-6);
}

// ---- segment test and spoke test ----

namespace {

struct CrossCase {
  const char* what;
  TOptimizePoint a, b, c, d;
  bool cross;
};
std::ostream& operator<<(std::ostream& os, const CrossCase& c) { return os << c.what; }

class MirvostanCross : public ::testing::TestWithParam<CrossCase> {};

}  // namespace

TEST_P(MirvostanCross, StrictCrossing) {
  const CrossCase c = GetParam();
  EXPECT_EQ(MirvostanSegmentsCross(c.a, c.b, c.c, c.d), c.cross);
  EXPECT_EQ(MirvostanSegmentsCross(c.c, c.d, c.a, c.b), c.cross);
  EXPECT_EQ(MirvostanSegmentsCross(c.b, c.a, c.d, c.c), c.cross);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MirvostanCross,
    ::testing::Values(CrossCase{"an X", {0, 0}, {1, 1}, {0, 1}, {1, 0}, true},
                      CrossCase{"apart", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false},
                      CrossCase{"short of the other", {0, 0}, {0.4, 0.4}, {0, 1}, {1, 0}, false},
                      CrossCase{"end on the other", {0, 0}, {0.5, 0.5}, {0, 1}, {1, 0}, false},
                      CrossCase{"shared end", {0, 0}, {1, 0}, {1, 0}, {1, 1}, false},
                      CrossCase{"on one line, overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false},
                      CrossCase{"parallel", {0, 0}, {1, 1}, {0, 1}, {1, 2}, false}));

// On a 5-column grid (4 distinct columns, CapRows 8): the spoke to column 0
// passes through column 2's rim point and along the edge 2-3: not blocked;
// an edge across it blocks it.
TEST_F(MirvostanFixture, SpokeThroughRimPointIsFree) {
  Reset(6);
  ASSERT_EQ(Cols, 5);
  auto g = std::make_unique<TOptimizeGrid>();
  g->P[0][0] = {0, 0};
  g->P[0][8] = {0.8, 0};
  g->P[1][8] = {0, 0.8};
  g->P[2][8] = {0.4, 0};
  g->P[3][8] = {0.6, 0};
  EXPECT_TRUE(MirvostanSpokeFree(*g, 0, 8));
  g->P[2][8] = {0.4, 0.1};
  g->P[3][8] = {0.4, -0.1};
  EXPECT_FALSE(MirvostanSpokeFree(*g, 0, 8));
  EXPECT_TRUE(MirvostanSpokeFree(*g, 1, 8));
}
