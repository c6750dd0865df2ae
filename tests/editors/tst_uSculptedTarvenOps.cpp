// Lathe page: rotate, align, equal intervals, selected range, flip, bevel and
// the Ball, Cap and Cone presets. Default can at 33 x 33 unless a test says
// otherwise: rim radius and half height r = 96/127, CapRows 8, top row 32.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>

#include "LatheFixture.h"
#include "uSculptedTarvenOps.h"

using namespace tarven;
using namespace tarven::test;

namespace {

// The expected rim radius and half height of the default can, and the sphere radius the Ball and
// Cap presets keep.
constexpr double kR = 96.0 / 127.0;

// Checks only RadiusOf and z, never the angle, so one expectation fits a profile point in column 0
// and any point of its ring.
void ExpectRadiusZ(const TVector3f& p, double r, double z, double tol = 1e-6) {
  EXPECT_NEAR(RadiusOf(p), r, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// A byte-for-byte snapshot taken with memcpy, so a later memcmp over sizeof(TSPCtrlState) can tell
// whether a command changed anything at all.
std::unique_ptr<TSPCtrlState> Copy(const TSPCtrlState& s) {
  auto c = std::make_unique<TSPCtrlState>();
  std::memcpy(c.get(), &s, sizeof(TSPCtrlState));
  return c;
}

// The shell's refresh between two commands.
void Refresh(TSPCtrlState& s) { CopyCPToDP(s); }

// Puts profile row j at (x, 0, z) with its ring, in CP and DP.
void Put(TSPCtrlState& s, int j, float x, float z) {
  s.CP[0][j] = {x, 0.0f, z};
  // The grid is rebuilt from the new profile point before the refresh, so DP holds the state as it
  // was before the next command; tests below read DP to learn where a row stood.
  TarvenBuildGrid(s.CP);
  UpdateCtrlState(s);
  Refresh(s);
}

}  // namespace

// ---- rotate ----

TEST_F(LatheFixture, RotateSinglePointIsItsOwnPivot) {
  // With one row selected, the mean of the selection is that row, so a turn by 37 degrees leaves
  // its radius and z unchanged.
  Select({12});
  const TVector3f before = cs.CP[0][12];
  TarvenRotate(cs, 37);
  ExpectRadiusZ(cs.CP[0][12], RadiusOf(before), before.z);
}

TEST_F(LatheFixture, RotateQuarterTurnAboutMean) {
  Put(cs, 12, 0.3f, 0.1f);
  Put(cs, 14, 0.5f, 0.1f);
  Select({12, 14});  // pivot (0.4, 0.1)
  // Offsets from the pivot (±0.1, 0) turn into (0, ±0.1): row 14 goes to z 0.1 + 0.1 = 0.2 and row
  // 12 to 0.1 − 0.1 = 0.0, both at radius 0.4.
  TarvenRotate(cs, 90);
  ExpectRadiusZ(cs.CP[0][14], 0.4, 0.2);  // u = +0.1 turns to +z
  ExpectRadiusZ(cs.CP[0][12], 0.4, 0.0);
  // The rings follow their profile points.
  ExpectRadiusZ(cs.CP[HalfCol][14], 0.4, 0.2);
  ExpectRadiusZ(cs.CP[Cols - 1][12], 0.4, 0.0);
}

TEST_F(LatheFixture, RotatePlusThenMinusRestores) {
  Put(cs, 10, 0.6f, -0.3f);
  Select({10, 12, 20});
  const auto before = Copy(cs);
  TarvenRotate(cs, 15);
  // The refresh makes the second turn start from the first one's result. The next check requires
  // row 10 to have moved more than 0.01 in z, so the restore below cannot pass when nothing
  // happens.
  Refresh(cs);
  EXPECT_GT(std::fabs(cs.CP[0][10].z - before->CP[0][10].z), 0.01f);
  TarvenRotate(cs, -15);
  // Every column is compared, so the rings must come back as well as the profile, within 1e-5 for
  // float rounding.
  for (int c = 0; c < Cols; ++c)
    for (int j = 0; j < Rows; ++j) {
      EXPECT_NEAR(cs.CP[c][j].x, before->CP[c][j].x, 1e-5) << c << "," << j;
      EXPECT_NEAR(cs.CP[c][j].y, before->CP[c][j].y, 1e-5) << c << "," << j;
      EXPECT_NEAR(cs.CP[c][j].z, before->CP[c][j].z, 1e-5) << c << "," << j;
    }
}

TEST_F(LatheFixture, RotatedPoleTakesPartAndEndsOnAxis) {
  Select({0, 16});  // pivot (r/2, -r/2): the bottom pole and the middle row (r, 0)
  // A turn by −90 maps offset (u, w) to (w, −u): the pole's (−r/2, −r/2) becomes (−r/2, r/2) and
  // lands at (0, 0), while row 16's (r/2, r/2) becomes (r/2, −r/2) and lands at (r, −r).
  TarvenRotate(cs, -90);
  for (int c = 0; c < Cols; ++c) ExpectRadiusZ(cs.CP[c][0], 0.0, 0.0);
  ExpectRadiusZ(cs.CP[0][16], kR, -kR);
  EXPECT_NEAR(cs.GP.z, -kR / 2, 1e-6);
}

TEST_F(LatheFixture, RotateClampsIntoRange) {
  Put(cs, 20, 0.9f, 0.9f);
  Put(cs, 22, 0.9f, -0.9f);
  Select({20, 22});  // pivot (0.9, 0)
  TarvenRotate(cs, -90);
  // Row 20 would go to radius 1.8 at z 0, its ring likewise.
  EXPECT_EQ(cs.CP[0][20].x, 1.0f);
  EXPECT_NEAR(cs.CP[0][20].z, 0.0, 1e-6);
  // The opposite column of the ring holds the same clamped radius, on the −x side.
  EXPECT_EQ(cs.CP[HalfCol][20].x, -1.0f);
  // Row 22's offset (0, −0.9) turns to (−0.9, 0), which puts it on the axis at z 0.
  ExpectRadiusZ(cs.CP[0][22], 0.0, 0.0);
}

// ---- align ----

TEST_F(LatheFixture, VerticalAlignUsesMeanRadius) {
  Put(cs, 10, 0.2f, -0.4f);
  Put(cs, 12, 0.4f, 0.0f);
  Select({10, 12});
  TarvenAlign(cs, true);
  // The mean radius is (0.2 + 0.4) / 2 = 0.3, and each row keeps its own z.
  ExpectRadiusZ(cs.CP[0][10], 0.3, -0.4);
  ExpectRadiusZ(cs.CP[0][12], 0.3, 0.0);
  ExpectRadiusZ(cs.CP[HalfCol][10], 0.3, -0.4);
}

TEST_F(LatheFixture, HorizontalAlignUsesMeanZ) {
  Put(cs, 10, 0.2f, -0.4f);
  Put(cs, 12, 0.4f, 0.0f);
  Select({10, 12});
  TarvenAlign(cs, false);
  // The mean z is (−0.4 + 0.0) / 2 = −0.2, and each row keeps its own radius.
  ExpectRadiusZ(cs.CP[0][10], 0.2, -0.2);
  ExpectRadiusZ(cs.CP[0][12], 0.4, -0.2);
  ExpectRadiusZ(cs.CP[7][12], 0.4, -0.2);
}

// The operations take every selected row, shown at the level of detail or not.
TEST_F(LatheFixture, OperationsTakeRowsHiddenByLevel) {
  ViewLevel = 4;  // rows 13 and 15 are not shown
  Put(cs, 12, 0.2f, -0.1f);
  Put(cs, 13, 0.4f, 0.3f);
  Put(cs, 15, 0.6f, 0.1f);
  Select({12, 13, 15});
  TarvenAlign(cs, true);
  // The radius becomes the mean (0.2 + 0.4 + 0.6) / 3 = 0.4, and DP gives each row's z from before
  // the command.
  for (int j : {12, 13, 15}) ExpectRadiusZ(cs.CP[0][j], 0.4, cs.DP[0][j].z);
  ExpectRadiusZ(cs.CP[HalfCol][13], 0.4, 0.3);
  Refresh(cs);
  TarvenAlign(cs, false);
  // The z values after the first align are −0.1, 0.3 and 0.1, so their mean is 0.1.
  for (int j : {12, 13, 15}) EXPECT_NEAR(cs.CP[0][j].z, 0.1, 1e-6) << j;
  Refresh(cs);
  Put(cs, 13, 0.0f, 0.5f);
  Select({12, 13, 15});
  TarvenEqualIntervals(cs);  // row 13 halfway from row 12 (0.4, 0.1) to row 15 (0.4, 0.1)
  ExpectRadiusZ(cs.CP[0][13], 0.4, 0.1);
  ExpectRadiusZ(cs.CP[7][13], 0.4, 0.1);
}

TEST_F(LatheFixture, AlignWithNothingSelectedChangesNothing) {
  const auto before = Copy(cs);
  TarvenAlign(cs, true);
  TarvenAlign(cs, false);
  TarvenRotate(cs, 45);
  // The whole state is compared, so flags and counters must not change either.
  EXPECT_EQ(std::memcmp(&cs, before.get(), sizeof(TSPCtrlState)), 0);
}

// ---- selected range ----

TEST_F(LatheFixture, SelectedRangeCountsProfileRowsOnly) {
  // All three start at 7, so the test can see the call writes 0, −1 and −1 when nothing is
  // selected.
  int32_t n = 7, first = 7, last = 7;
  TarvenSelectedRange(cs, n, first, last);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(last, -1);

  Select({32});
  TarvenSelectedRange(cs, n, first, last);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(first, 32);
  EXPECT_EQ(last, 32);

  ViewLevel = 4;  // rows that are not shown count too
  cs.SP[5][3] = 1;
  Select({3, 7, 20});
  TarvenSelectedRange(cs, n, first, last);
  // Row 32, selected earlier, still counts, so the rows are 3, 7, 20 and 32 and last is 32; the
  // flag in column 5 adds no fifth row.
  EXPECT_EQ(n, 4);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 32);
}

// ---- equal intervals ----

TEST_F(LatheFixture, EqualIntervalsPutsMiddlePointHalfway) {
  Put(cs, 6, 0.5f, -0.2f);
  Select({0, 5, 6});
  TarvenEqualIntervals(cs);
  // Rows 0 and 6 are the ends, at (0, −kR) and (0.5, −0.2). Row 5, the only point between them,
  // goes to radius 0.25 and z (−kR − 0.2) / 2.
  ExpectRadiusZ(cs.CP[0][5], 0.25, (-kR - 0.2) / 2);
  ExpectRadiusZ(cs.CP[HalfCol][5], 0.25, (-kR - 0.2) / 2);
  ExpectRadiusZ(cs.CP[0][0], 0.0, -kR);
  ExpectRadiusZ(cs.CP[0][6], 0.5, -0.2);
}

TEST_F(LatheFixture, EqualIntervalsStepsBySelectedPoints) {
  Put(cs, 20, 0.2f, 0.0f);
  Put(cs, 28, 0.8f, 0.6f);
  Select({20, 21, 22, 28});  // three steps of (0.2, 0.2)
  // Spacing follows the order of the selected rows, not their numbers: rows 21 and 22 take the
  // first and second steps although row 28 is six rows further on.
  TarvenEqualIntervals(cs);
  ExpectRadiusZ(cs.CP[0][21], 0.4, 0.2);
  ExpectRadiusZ(cs.CP[0][22], 0.6, 0.4);
}

TEST_F(LatheFixture, EqualIntervalsWithTwoPointsChangesNothing) {
  Put(cs, 6, 0.5f, -0.2f);
  Select({0, 6});
  const auto before = Copy(cs);
  // With only two points selected there is no inner point to move.
  TarvenEqualIntervals(cs);
  EXPECT_EQ(std::memcmp(&cs, before.get(), sizeof(TSPCtrlState)), 0);
}

// ---- flip ----

TEST_F(LatheFixture, FlipTurnsModelUpsideDown) {
  Put(cs, 22, 0.5f, 0.3f);
  cs.SP[3][4] = 1;
  Select({2, 22});
  const auto before = Copy(cs);
  TarvenFlip(cs);
  for (int i = 0; i < Cols; ++i)
    for (int j = 0; j < Rows; ++j) {
      // Point (i, j) comes from the mirrored column and row, with x and z negated and y kept.
      const TVector3f& o = before->CP[Cols - 1 - i][Rows - 1 - j];
      EXPECT_EQ(cs.CP[i][j].x, -o.x);
      EXPECT_EQ(cs.CP[i][j].y, o.y);
      EXPECT_EQ(cs.CP[i][j].z, -o.z);
    }
  // The profile comes out on the -x side, its distances kept.
  EXPECT_EQ(cs.CP[0][10].x, -0.5f);
  EXPECT_EQ(cs.CP[0][10].z, -0.3f);
  EXPECT_EQ(std::memcmp(cs.SP, before->SP, sizeof(TSelectedPoints)), 0);
}

TEST_F(LatheFixture, FlipTwiceRestoresExactly) {
  // The Cap shape is not symmetric top to bottom, so the second flip has to undo the first exactly
  // for the grids to match.
  TarvenShapeBall(cs, 1);
  Refresh(cs);
  Select({3, 11});
  const auto before = Copy(cs);
  TarvenFlip(cs);
  TarvenFlip(cs);
  EXPECT_TRUE(SameUsedGrid(cs.CP, before->CP));
  EXPECT_EQ(std::memcmp(cs.SP, before->SP, sizeof(TSelectedPoints)), 0);
}

// ---- bevel ----

TEST_F(LatheFixture, BevelCutsRimCornersOfCan) {
  cs.SP[5][12] = 1;  // a flag of another column
  Select({12, 20});
  TarvenBevel(cs, 1);
  constexpr double v = 0.728231;
  // Rows 8 and 24 move, the corners where the flat ends meet the side, although rows 12 and 20
  // were the ones selected. Each corner gets equal radius and |z|.
  ExpectRadiusZ(cs.CP[0][8], v, -v, 1e-6);
  ExpectRadiusZ(cs.CP[0][24], v, v, 1e-6);
  ExpectRadiusZ(cs.CP[HalfCol][8], v, -v, 1e-6);
  ExpectRadiusZ(cs.CP[Cols - 1][24], v, v, 1e-6);
  // The other rows stay where they were.
  ExpectRadiusZ(cs.CP[0][7], kR * 7 / 8, -kR);
  ExpectRadiusZ(cs.CP[0][9], kR, cs.DP[0][9].z);
  EXPECT_EQ(SelectedRows(cs), std::set<int>{});
  EXPECT_EQ(cs.SP[5][12], 1);
  EXPECT_EQ(cs.Count, 1);
}

TEST_F(LatheFixture, BevelOfOtherKindChangesNothing) {
  const auto before = Copy(cs);
  // Only kind 1 bevels; kinds 0 and 2 must leave every byte as it was.
  TarvenBevel(cs, 0);
  TarvenBevel(cs, 2);
  EXPECT_EQ(std::memcmp(&cs, before.get(), sizeof(TSPCtrlState)), 0);
}

// ---- presets ----

TEST_F(LatheFixture, BallPutsProfileOnSphere) {
  cs.SP[9][9] = 1;
  Select({4});
  TarvenShapeBall(cs, 0);
  for (int j = 0; j < Rows; ++j) {
    const TVector3f& p = cs.CP[0][j];
    // Every profile point lies at distance kR from the origin, rises strictly with the row, and
    // mirrors row 32 − j across z 0.
    EXPECT_NEAR(std::hypot(RadiusOf(p), double{p.z}), kR, 1e-6) << j;
    ExpectRadiusZ(cs.CP[HalfCol][j], RadiusOf(p), p.z);
    if (j > 0) {
      EXPECT_GT(p.z, cs.CP[0][j - 1].z) << j;
    }
    const TVector3f& q = cs.CP[0][Rows - 1 - j];
    EXPECT_NEAR(RadiusOf(p), RadiusOf(q), 1e-6) << j;
    EXPECT_NEAR(p.z, -q.z, 1e-6) << j;
  }
  ExpectRadiusZ(cs.CP[0][16], kR, 0.0);
  ExpectRadiusZ(cs.CP[0][0], 0.0, -kR);
  EXPECT_EQ(cs.CP[0][32].x, 0.0f);
  EXPECT_EQ(SelectedRows(cs), std::set<int>{});
  EXPECT_EQ(cs.SP[9][9], 1);
}

TEST_F(LatheFixture, CapStandsHalfSphereOnFlatBase) {
  TarvenShapeBall(cs, 1);
  // Rows up to CapRows form the flat base at z 0 with the can's base radii kR·j/8. From row 8
  // upward the rows lie on the dome.
  for (int j = 0; j <= 8; ++j) {
    EXPECT_NEAR(cs.CP[0][j].z, 0.0, j < 8 ? 0.0 : 1e-7) << j;  // the rim: -R cos(pi/2)
    EXPECT_NEAR(RadiusOf(cs.CP[0][j]), kR * j / 8, 1e-6) << j;  // radii kept
  }
  for (int j = 8; j < Rows; ++j) {
    const TVector3f& p = cs.CP[0][j];
    EXPECT_NEAR(std::hypot(RadiusOf(p), double{p.z}), kR, 1e-6) << j;
    EXPECT_GE(p.z, -1e-7) << j;
  }
  ExpectRadiusZ(cs.CP[0][8], kR, 0.0);
  ExpectRadiusZ(cs.CP[0][32], 0.0, kR);
}

TEST_F(LatheFixture, ConeRisesFromBaseToTip) {
  TarvenShapeBall(cs, 2);
  for (int j = 0; j <= 8; ++j) {
    EXPECT_EQ(cs.CP[0][j].z, -1.0f) << j;
    EXPECT_NEAR(RadiusOf(cs.CP[0][j]), kR * j / 8, 1e-6) << j;
  }
  for (int j = 8; j < Rows; ++j) {
    const TVector3f& p = cs.CP[0][j];
    // The side runs straight from (kR, −1) to (0, 1). At z 0 this gives kR·(1 − 0)/2 = kR/2, which
    // is row 20.
    EXPECT_NEAR(RadiusOf(p), kR * (1.0 - p.z) / 2.0, 1e-6) << j;  // on the straight side
  }
  ExpectRadiusZ(cs.CP[0][20], kR / 2, 0.0);
  EXPECT_EQ(cs.CP[0][32].x, 0.0f);
  EXPECT_EQ(cs.CP[0][32].z, 1.0f);
}

// Every aspect ratio: the presets end with both poles on the axis, sealed,
// inside the range and with no profile flag.
class LathePresetRatios : public LatheTableFixture<int> {};

TEST_P(LathePresetRatios, PresetsSealAndPinPoles) {
  Reset(GetParam());
  for (int kind : {0, 1, 2}) {
    TarvenShapeBall(cs, kind);
    Refresh(cs);
    TarvenBevel(cs, 1);
    Refresh(cs);
    for (int c = 0; c < Cols; ++c) {
      // Both poles must have radius exactly 0 in every column, also after the bevel that follows
      // the preset.
      EXPECT_EQ(RadiusOf(cs.CP[c][0]), 0.0) << kind << " col " << c;
      EXPECT_EQ(RadiusOf(cs.CP[c][Rows - 1]), 0.0) << kind << " col " << c;
    }
    for (int j = 0; j < Rows; ++j) {
      // The last column must equal column 0 byte for byte, so the seam stays closed.
      EXPECT_EQ(std::memcmp(&cs.CP[Cols - 1][j], &cs.CP[0][j], sizeof(TVector3f)), 0) << kind << " row " << j;
      EXPECT_NEAR(RadiusOf(cs.CP[HalfCol][j]), RadiusOf(cs.CP[0][j]), 1e-6) << kind << " row " << j;
    }
    EXPECT_EQ(SelectedRows(cs), std::set<int>{});
  }
}

// The parameters are aspect ratio indices 0 to 6, each applied by Reset.
INSTANTIATE_TEST_SUITE_P(AllRatios, LathePresetRatios, ::testing::Range(0, 7));
