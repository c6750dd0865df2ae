// Extrusion page operations: rotate, align, equal intervals, the pillar
// presets and the cushion. Default can at 33 x 33 unless said otherwise:
// ring j at radius 12 j / 127, column i at 2 pi i / 32.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <ostream>
#include <set>
#include <vector>

#include "MirvostanFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

constexpr double kPi = std::numbers::pi;

bool SamePoint(const TVector3f& a, const TVector3f& b) { return std::memcmp(&a, &b, sizeof(TVector3f)) == 0; }

void PickRing(TSPCtrlState& cs, int j) {
  for (int i = 0; i < Cols; ++i) cs.SP[i][j] = 1;
  UpdateCtrlState(cs);
}

// Angle of CP[i][j] in degrees in [0, 360).
double Degrees(const TVector3f& p) {
  const double a = Angle(p) * 180 / kPi;
  return a < -1e-9 ? a + 360 : a;
}

}  // namespace

// ---- rotate and align ----

TEST_F(MirvostanFixture, RotateTurnsRingAboutSelectionMean) {
  PickRing(cs, 4);
  for (int degrees : {30, -30}) {
    CopyCPToDP(cs);
    MirvostanRotate(cs, degrees);
    for (int i = 0; i < 32; ++i) {
      double turn = (Angle(cs.CP[i][4]) - Angle(cs.DP[i][4])) * 180 / kPi;
      if (turn > 180) turn -= 360;
      if (turn < -180) turn += 360;
      EXPECT_NEAR(turn, degrees, 1e-4) << i;
      EXPECT_NEAR(cs.CP[i][28].x, cs.CP[i][4].x, 1e-6) << "top cap follows";
    }
    EXPECT_TRUE(SamePoint(cs.CP[5][8], cs.DP[5][8]));
  }
}

// Two selected points turned by 180 degrees about their mean swap places; a
// selected side-row point counts in the mean but does not turn.
TEST_F(MirvostanFixture, RotateHalfTurnSwapsPair) {
  Select({{0, 8}, {8, 8}});
  MirvostanRotate(cs, 180);
  EXPECT_NEAR(cs.CP[0][8].x, cs.DP[8][8].x, 1e-6);
  EXPECT_NEAR(cs.CP[0][8].y, cs.DP[8][8].y, 1e-6);
  EXPECT_NEAR(cs.CP[8][8].x, cs.DP[0][8].x, 1e-6);
  CopyCPToDP(cs);
  ClearSelection(cs.SP);
  Select({{4, 8}, {20, 16}});
  MirvostanRotate(cs, 180);
  EXPECT_NEAR(cs.CP[4][8].x, cs.DP[20][16].x, 1e-6);
  EXPECT_NEAR(cs.CP[4][8].y, cs.DP[20][16].y, 1e-6);
  EXPECT_TRUE(SamePoint(cs.CP[20][16], cs.DP[20][16])) << "a side-row point does not turn";
}

TEST_F(MirvostanFixture, RotateSinglePointChangesNothing) {
  Select({{5, 6}});
  MirvostanRotate(cs, 30);
  EXPECT_TRUE(SamePoint(cs.CP[5][6], cs.DP[5][6]));
}

TEST_F(MirvostanFixture, AlignToSelectionMean) {
  Select({{2, 8}, {8, 5}, {14, 3}});
  const TVector3f g = cs.GP;
  MirvostanAlign(cs, true);
  for (auto [i, j] : {std::pair{2, 8}, std::pair{8, 5}, std::pair{14, 3}}) {
    EXPECT_EQ(cs.CP[i][j].x, g.x);
    EXPECT_EQ(cs.CP[i][j].y, cs.DP[i][j].y);
  }
  EXPECT_EQ(cs.CP[2][16].x, g.x) << "the side rows follow the rim";
  CopyCPToDP(cs);
  MirvostanAlign(cs, false);
  for (auto [i, j] : {std::pair{2, 8}, std::pair{8, 5}, std::pair{14, 3}}) EXPECT_EQ(cs.CP[i][j].y, cs.GP.y);
}

// ---- equal intervals ----

// A fully selected irregular rim becomes a circle about GP, column 0 on its
// +x side, of the mean distance of the rim points from GP.
TEST_F(MirvostanFixture, EqualIntervalsFullRingGivesCircle) {
  for (int i = 0; i < Cols; ++i) {
    const double a = 2 * kPi * i / 32 + 0.1 * std::sin(3.0 * i);
    const double r = 0.5 + 0.2 * std::cos(2.0 * i);
    cs.CP[i][8].x = static_cast<float>(0.1 + r * std::cos(a));
    cs.CP[i][8].y = static_cast<float>(0.05 + r * std::sin(a));
  }
  cs.CP[32][8] = cs.CP[0][8];
  MirvostanBuildGrid(cs.CP);  // as after loading this cross-section
  CopyCPToDP(cs);
  PickRing(cs, 8);
  const double gx = cs.GP.x, gy = cs.GP.y;
  double mean = 0;
  for (int i = 0; i < 32; ++i) mean += std::hypot(cs.CP[i][8].x - gx, cs.CP[i][8].y - gy) / 32;
  MirvostanEqualIntervals(cs);
  for (int i = 0; i < 32; ++i) {
    const double dx = cs.CP[i][8].x - gx, dy = cs.CP[i][8].y - gy;
    EXPECT_NEAR(std::hypot(dx, dy), mean, 1e-6) << i;
    EXPECT_NEAR(std::atan2(dy, dx), std::remainder(2 * kPi * i / 32, 2 * kPi), 1e-5) << i;
    EXPECT_NEAR(cs.CP[i][20].y, cs.CP[i][8].y, 1e-6);
  }
  EXPECT_NEAR(cs.CP[0][8].x, gx + mean, 1e-6);
}

namespace {

struct IntervalCase {
  std::vector<int> selected;  // columns of the rim
  std::vector<int> changed;
};
std::ostream& operator<<(std::ostream& os, const IntervalCase& c) {
  os << "columns";
  for (int i : c.selected) os << " " << i;
  return os;
}

class MirvostanIntervals : public MirvostanTableFixture<IntervalCase> {};

}  // namespace

// One cyclic run is spaced evenly on the chord between its ends, which stay;
// two runs or one point leave the ring as it was.
TEST_P(MirvostanIntervals, RunOnItsChord) {
  const IntervalCase c = GetParam();
  for (int i : c.selected) cs.SP[i][8] = 1;
  UpdateCtrlState(cs);
  MirvostanEqualIntervals(cs);
  std::set<int> changed;
  for (int i = 0; i < 32; ++i)
    if (!SamePoint(cs.CP[i][8], cs.DP[i][8])) changed.insert(i);
  EXPECT_EQ(changed, std::set<int>(c.changed.begin(), c.changed.end()));
  if (c.changed.empty()) return;
  const int s = c.selected.front(), e = c.selected.back();
  const int m = static_cast<int>(c.selected.size()) - 1;
  for (int k = 0; k <= m; ++k) {
    const int col = c.selected[static_cast<size_t>(k)];
    const double t = static_cast<double>(k) / m;
    EXPECT_NEAR(cs.CP[col][8].x, (1 - t) * cs.DP[s][8].x + t * cs.DP[e][8].x, 1e-6) << col;
    EXPECT_NEAR(cs.CP[col][8].y, (1 - t) * cs.DP[s][8].y + t * cs.DP[e][8].y, 1e-6) << col;
  }
  EXPECT_TRUE(SamePoint(cs.CP[32][8], cs.CP[0][8]));
}

INSTANTIATE_TEST_SUITE_P(Table, MirvostanIntervals,
                         ::testing::Values(IntervalCase{{30, 31, 0, 1, 2}, {31, 0, 1}},
                                           IntervalCase{{4, 5, 6, 7, 8, 9, 10, 11, 12}, {5, 6, 7, 8, 9, 10, 11}},
                                           IntervalCase{{3, 4}, {}}, IntervalCase{{1, 2, 5, 6}, {}},
                                           IntervalCase{{9}, {}}));

// ---- pillar presets ----

namespace {

struct PillarCase {
  int ar, sides;
  bool fromVertex;
  int column;
  double degrees;  // corner angle of the column, or -1 for "on +x"
  double radiusFactor;  // distance from the axis over the ring's radius
};
std::ostream& operator<<(std::ostream& os, const PillarCase& c) {
  return os << "aspect ratio " << c.ar << ", " << c.sides << " sides" << (c.fromVertex ? " from vertex" : "")
            << ", column " << c.column;
}

class MirvostanPillar : public MirvostanTableFixture<PillarCase> {};

}  // namespace

// In every ring 1..CapRows the column sits where the polygon puts it, at the
// ring's own radius; z of the ring is that of column 0; the centre stays and
// the top cap follows.
TEST_P(MirvostanPillar, ColumnOnItsCorner) {
  const PillarCase c = GetParam();
  Reset(c.ar);
  const TVector3f centre = cs.CP[0][0];
  MirvostanShapePillar(cs, c.sides, c.fromVertex);
  EXPECT_TRUE(SamePoint(cs.CP[0][0], centre));
  for (int j = 1; j <= CapRows; ++j) {
    const double r = Radius(cs.DP[0][j]);
    const TVector3f& p = cs.CP[c.column][j];
    EXPECT_NEAR(Radius(p), r * c.radiusFactor, 1e-6) << "ring " << j;
    if (c.degrees >= 0) {
      EXPECT_NEAR(Degrees(p), c.degrees, 1e-4) << "ring " << j;
    } else {
      EXPECT_NEAR(p.y, 0.0, 1e-6);
      EXPECT_GT(p.x, 0.0f);
    }
    EXPECT_EQ(p.z, cs.DP[0][j].z);
    EXPECT_NEAR(cs.CP[c.column][Rows - 1 - j].x, p.x, 1e-6);
    EXPECT_NEAR(cs.CP[c.column][Rows - 1 - j].y, p.y, 1e-6);
  }
}

const double kHalf45 = std::cos(kPi / 4);

INSTANTIATE_TEST_SUITE_P(
    Table, MirvostanPillar,
    ::testing::Values(PillarCase{0, 4, true, 0, 0, 1}, PillarCase{0, 4, true, 8, 90, 1},
                      PillarCase{0, 4, true, 16, 180, 1}, PillarCase{0, 4, true, 24, 270, 1},
                      PillarCase{0, 4, true, 4, 45, kHalf45},  // middle of the first side
                      PillarCase{0, 4, false, 0, 45, 1}, PillarCase{0, 4, false, 8, 135, 1},
                      PillarCase{0, 4, false, 16, 225, 1}, PillarCase{0, 4, false, 24, 315, 1},
                      PillarCase{0, 4, false, 28, -1, kHalf45}, PillarCase{0, 3, true, 0, 0, 1},
                      PillarCase{0, 3, true, 12, 120, 1}, PillarCase{0, 3, true, 20, 240, 1},
                      PillarCase{0, 3, true, 16, 180, 0.5},  // middle of the opposite side
                      // Octagon at 5 x 257: counts 0, 1, 0, 1, ...
                      PillarCase{6, 8, true, 0, 45, 1}, PillarCase{6, 8, true, 1, 135, 1},
                      PillarCase{6, 8, true, 3, 315, 1},
                      // 9 x 129 without vertex: dealt from column 16 mod 8 = 0.
                      PillarCase{5, 4, false, 0, 225, 1}, PillarCase{5, 4, false, 1, 270, kHalf45},
                      PillarCase{5, 4, false, 6, 135, 1}));

// Without "Start from Vertex" the radius comes from the start column, which
// is column 0 on a 9-column grid (16 mod 8).
TEST_F(MirvostanFixture, PillarRadiusFromStartColumn) {
  Reset(5);
  Place(0, 5, 0.5f, 0.0f);
  Place(4, 5, -0.2f, 0.0f);
  MirvostanShapePillar(cs, 4, false);
  EXPECT_NEAR(Radius(cs.CP[4][5]), 0.5, 1e-6);
  Reset(0);
  Place(16, 5, -0.6f, 0.0f);
  MirvostanShapePillar(cs, 6, false);  // corners on 16, 20, 28, 0, 4, 12
  EXPECT_NEAR(Radius(cs.CP[20][5]), 0.6, 1e-6);
  EXPECT_NEAR(Radius(cs.CP[4][5]), 0.6, 1e-6);
}

// A ring whose start point lies at (0.9, 0.9) has radius 1.27: the corners
// are clamped to the square.
TEST_F(MirvostanFixture, PillarCornersClampedToSquare) {
  Place(0, 8, 0.9f, 0.9f);
  MirvostanShapePillar(cs, 4, true);
  EXPECT_EQ(cs.CP[0][8].x, 1.0f);
  EXPECT_EQ(cs.CP[8][8].y, 1.0f);
  EXPECT_EQ(cs.CP[16][8].x, -1.0f);
  EXPECT_EQ(cs.CP[24][8].y, -1.0f);
}

TEST_F(MirvostanFixture, PillarOfOtherSideCountsChangesNothing) {
  for (int sides : {0, 2, 9}) {
    MirvostanShapePillar(cs, sides, true);
    EXPECT_EQ(std::memcmp(&cs.CP, &cs.DP, sizeof(TControlPoints)), 0) << sides;
  }
}

// ---- parabola and cushion ----

namespace {

struct ParabolaCase {
  float x1, z1, x2, z2;
  bool flat;
};

class MirvostanParabola : public ::testing::TestWithParam<ParabolaCase> {};

}  // namespace

TEST_P(MirvostanParabola, ThroughBothPointsOrFlat) {
  const ParabolaCase c = GetParam();
  double a = 9, b = 9;
  MirvostanFitParabola(a, b, c.x1, c.z1, c.x2, c.z2);
  if (c.flat) {
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, double{c.z1});
  } else {
    EXPECT_NEAR(a * c.x1 * c.x1 + b, c.z1, 1e-6);
    EXPECT_NEAR(a * c.x2 * c.x2 + b, c.z2, 1e-6);
    EXPECT_LE(b, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MirvostanParabola,
                         ::testing::Values(ParabolaCase{0.4f, -0.6f, 0.2f, -0.7f, false},
                                           ParabolaCase{0.4f, -0.6f, -0.4f, -0.9f, true},  // same distance
                                           ParabolaCase{0.2f, 0.5f, 0.4f, 0.2f, true},     // apex above 0
                                           ParabolaCase{0.0f, -0.3f, 0.0f, -0.3f, true}));

// The cushion: rows 1..4 flat in the xz plane, column 0's profile kept in
// rows 5..16, the equator at z 0, the upper half the mirror of the lower.
TEST_F(MirvostanFixture, CushionShape) {
  cs.CP[0][2].z = cs.DP[0][2].z = -0.7f;  // a curved bottom: A is not 0
  MirvostanCushion(cs);
  double a = 0, b = 0;
  MirvostanFitParabola(a, b, cs.DP[0][4].x, cs.DP[0][4].z, cs.DP[0][2].x, cs.DP[0][2].z);
  ASSERT_LT(a, -0.1);
  const double r4 = Radius(cs.DP[0][4]);
  for (int i = 0; i < 33; ++i) {
    for (int k = 1; k <= 4; ++k) {
      // Flat in the xz plane on the parabola, ring k at k / 4 of row 4's radius.
      const TVector3f& p = cs.CP[i][k];
      EXPECT_EQ(p.y, 0.0f) << i << "," << k;
      EXPECT_NEAR(p.x, k * r4 / 4 * std::cos(2 * kPi * i / 32), 1e-6) << i << "," << k;
      EXPECT_NEAR(p.z, double{p.x} * p.x * a + b, 1e-6) << i << "," << k;
    }
    EXPECT_EQ(cs.CP[i][16].z, 0.0f);
    for (int k = 17; k <= 31; ++k) {
      EXPECT_EQ(cs.CP[i][k].x, cs.CP[i][32 - k].x);
      EXPECT_EQ(cs.CP[i][k].z, -cs.CP[i][32 - k].z);
    }
  }
  for (int k = 5; k <= 15; ++k) {
    EXPECT_EQ(cs.CP[0][k].x, cs.DP[0][k].x) << k;
    EXPECT_NEAR(cs.CP[0][k].z, cs.DP[0][k].z, 1e-6) << k;
    // At 180 degrees column 0's profile mirrored in x; at 90 and 270 degrees
    // the arc of radius |B|: y = -+B sin t, z = B cos t.
    const double t = (k - 4) * kPi / 24;
    EXPECT_NEAR(cs.CP[16][k].x, -cs.DP[0][k].x, 1e-6) << k;
    EXPECT_NEAR(cs.CP[16][k].z, cs.DP[0][k].z, 1e-6) << k;
    EXPECT_NEAR(cs.CP[8][k].x, 0.0, 1e-6) << k;
    EXPECT_NEAR(cs.CP[8][k].y, -b * std::sin(t), 1e-6) << k;
    EXPECT_NEAR(cs.CP[24][k].y, b * std::sin(t), 1e-6) << k;
    EXPECT_NEAR(cs.CP[8][k].z, b * std::cos(t), 1e-6) << k;
  }
  EXPECT_NEAR(cs.CP[0][0].z, b, 1e-6);
  EXPECT_NEAR(std::fabs(cs.CP[8][16].y), std::fabs(b), 1e-6);  // open in y up to |B| at the equator
}

// Rows 2 and 4 at the same distance: the flat line at row 4's height.
TEST_F(MirvostanFixture, CushionFallsBackToFlatLine) {
  cs.CP[0][2].x = -cs.CP[0][4].x;
  cs.CP[0][2].z = -0.2f;
  const float z4 = cs.CP[0][4].z;
  MirvostanCushion(cs);
  for (int i = 0; i < 33; ++i)
    for (int k = 0; k <= 4; ++k) EXPECT_EQ(cs.CP[i][k].z, z4) << i << "," << k;
}

TEST_F(MirvostanFixture, CushionOnlyOn33x33) {
  Reset(1);
  MirvostanCushion(cs);
  EXPECT_EQ(std::memcmp(&cs.CP, &cs.DP, sizeof(TControlPoints)), 0);
}

// A selected centre counts as a fully selected ring 0: spread on a circle,
// then put back on the axis with all its copies; the top pole stays.
TEST_F(MirvostanFixture, EqualIntervalsKeepsCentreOnAxis) {
  Select({{0, 0}, {3, 8}, {9, 8}});
  ASSERT_NE(cs.GP.x, 0.0f);
  MirvostanEqualIntervals(cs);
  for (int i = 0; i < Cols; ++i) {
    EXPECT_EQ(cs.CP[i][0].x, 0.0f) << i;
    EXPECT_EQ(cs.CP[i][0].y, 0.0f) << i;
    EXPECT_TRUE(SamePoint(cs.CP[i][32], cs.DP[i][32])) << i;
  }
}

// With nothing selected, rotate, align and equal intervals move no point,
// but the clamp and the seal still run: a coordinate of a freshly loaded map
// at 128/127 comes back to 1, and a seam copy out of step takes column 0's.
TEST_F(MirvostanFixture, EmptySelectionStillClampsAndSeals) {
  const std::pair<const char*, void (*)(TSPCtrlState&)> ops[] = {
      {"rotate", [](TSPCtrlState& s) { MirvostanRotate(s, 30); }},
      {"vertical align", [](TSPCtrlState& s) { MirvostanAlign(s, true); }},
      {"horizontal align", [](TSPCtrlState& s) { MirvostanAlign(s, false); }},
      {"equal intervals", [](TSPCtrlState& s) { MirvostanEqualIntervals(s); }}};
  for (auto [name, op] : ops) {
    Reset(0);
    cs.CP[5][12].x = cs.DP[5][12].x = 128.0f / 127.0f;
    cs.CP[32][10].y = cs.DP[32][10].y = 0.5f;
    op(cs);
    EXPECT_EQ(cs.CP[5][12].x, 1.0f) << name;
    EXPECT_TRUE(SamePoint(cs.CP[32][10], cs.CP[0][10])) << name;
    for (int i = 0; i < Cols; ++i)
      for (int j = 0; j < Rows; ++j)
        if (!(i == 5 && j == 12) && !(i == 32 && j == 10)) {
          ASSERT_TRUE(SamePoint(cs.CP[i][j], cs.DP[i][j])) << name << " at " << i << "," << j;
        }
  }
}
