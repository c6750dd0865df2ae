// Extrusion page: screen mapping, the follow rule and the grid builder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <ostream>

#include "MirvostanFixture.h"

using namespace tarven;
using namespace tarven::test;

// ---- MirvostanScreenPos ----

namespace {

struct ScreenCase {
  float v;
  int zoom;
  int expected;
};
std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.v << " zoom " << c.zoom; }

}  // namespace

class MirvostanScreen : public MirvostanTableFixture<ScreenCase> {};

TEST_P(MirvostanScreen, FlippedUnitsTimesZoom) {
  const ScreenCase c = GetParam();
  Zoom = c.zoom;
  EXPECT_EQ(MirvostanScreenPos(c.v), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, MirvostanScreen,
                         ::testing::Values(ScreenCase{1.0f, 1, 0}, ScreenCase{0.0f, 8, 1016},
                                           ScreenCase{-1.0f, 1, 254}, ScreenCase{-1.0f, 8, 2032},
                                           ScreenCase{0.5f, 1, 64},    // 63.5: halves to even
                                           ScreenCase{-0.5f, 1, 190},  // 190.5
                                           ScreenCase{0.5f, 3, 190},   // 190.5
                                           ScreenCase{-0.5f, 3, 572},
                                           // Just off a half pixel at Zoom 3: the product is
                                           // taken to float32 first, which lands on the half.
                                           ScreenCase{0.9619422554969788f, 3, 14},    // 14.50000048
                                           ScreenCase{0.9540682435035706f, 3, 18},    // 17.49999905
                                           ScreenCase{0.8280839920043945f, 3, 66}));  // 65.49999619

TEST_F(MirvostanFixture, ScreenPosOfBrokenCoordinateIsDefined) {
  Zoom = 8;
  EXPECT_EQ(MirvostanScreenPos(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(MirvostanScreenPos(-std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(MirvostanScreenPos(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::min());
}

// ---- MirvostanBuildGrid ----

namespace {

// A value no routine writes, to see which points were left alone.
constexpr TVector3f kUntouched{5.5f, -6.5f, 7.5f};

struct BuildCase {
  int ar;
};
std::ostream& operator<<(std::ostream& os, const BuildCase& c) { return os << "aspect ratio " << c.ar; }

}  // namespace

class MirvostanBuild : public MirvostanTableFixture<BuildCase> {};

// The loaded bottom cap (rows 0..CapRows, distinct in every point) is copied
// to the top cap in reverse row order and its rim along the side rows; z of
// those rows stays, the seam of the side rows repeats column 0, nothing
// outside the used grid is written.
TEST_P(MirvostanBuild, MirrorsCapAndExtendsRim) {
  Reset(GetParam().ar);
  for (int i = 0; i < kMaxGrid; ++i)
    for (int j = 0; j < kMaxGrid; ++j)
      if (i >= Cols || j >= Rows) cs.CP[i][j] = kUntouched;
  for (int i = 0; i < Cols; ++i)
    for (int j = 0; j <= CapRows; ++j)
      cs.CP[i][j] = {0.001f * static_cast<float>(i) - 0.3f, 0.002f * static_cast<float>(j) + 0.1f,
                     -0.5f + 0.01f * static_cast<float>(j)};
  TControlPoints& before = cs.DP;
  std::memcpy(&before, &cs.CP, sizeof(TControlPoints));
  MirvostanBuildGrid(cs.CP);

  const int top = Rows - 1;
  for (int i = 0; i < Cols; ++i) {
    for (int j = 0; j <= CapRows; ++j) {
      const TVector3f& p = cs.CP[i][top - j];
      EXPECT_EQ(p.x, cs.CP[i][j].x) << i << "," << top - j;
      EXPECT_EQ(p.y, cs.CP[i][j].y) << i << "," << top - j;
      EXPECT_EQ(p.z, before[i][top - j].z) << i << "," << top - j;
      EXPECT_EQ(std::memcmp(&cs.CP[i][j], &before[i][j], sizeof(TVector3f)), 0) << "bottom cap " << i << "," << j;
    }
    for (int j = CapRows + 1; j <= Rows - CapRows - 2; ++j) {
      const int src = i == Cols - 1 ? 0 : i;  // the seam repeats column 0
      EXPECT_EQ(cs.CP[i][j].x, cs.CP[src][CapRows].x) << i << "," << j;
      EXPECT_EQ(cs.CP[i][j].y, cs.CP[src][CapRows].y) << i << "," << j;
      EXPECT_EQ(cs.CP[i][j].z, before[src][j].z) << i << "," << j;
    }
  }
  for (int i = 0; i < kMaxGrid; ++i)
    for (int j = 0; j < kMaxGrid; ++j)
      if (i >= Cols || j >= Rows) {
        ASSERT_EQ(std::memcmp(&cs.CP[i][j], &kUntouched, sizeof(TVector3f)), 0) << i << "," << j;
      }
}

INSTANTIATE_TEST_SUITE_P(AllGrids, MirvostanBuild, ::testing::Values(BuildCase{0}, BuildCase{1}, BuildCase{2},
                                                                     BuildCase{3}, BuildCase{4}, BuildCase{5},
                                                                     BuildCase{6}));

// 5 x 257 (CapRows 8): the top cap is rows 256 down to 248 and the rim runs
// along rows 9..247; the seam of a side row takes column 0's z as well.
TEST_F(MirvostanFixture, BuildGridAt5x257) {
  Reset(6);
  ASSERT_EQ(Rows, 257);
  ASSERT_EQ(CapRows, 8);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j <= 8; ++j) cs.CP[i][j] = {0.1f * static_cast<float>(i), -0.05f * static_cast<float>(j), 0.0f};
  cs.CP[4][100].z = 0.9f;  // a seam copy out of step with column 0
  MirvostanBuildGrid(cs.CP);
  EXPECT_EQ(cs.CP[3][256].y, 0.0f);
  EXPECT_EQ(cs.CP[3][248].x, 0.3f);
  EXPECT_EQ(cs.CP[3][248].y, cs.CP[3][8].y);
  EXPECT_NE(cs.CP[3][247].y, cs.CP[3][7].y);  // 247 is a side row, not part of the cap
  EXPECT_EQ(cs.CP[3][247].y, cs.CP[3][8].y);
  EXPECT_EQ(cs.CP[2][9].x, 0.2f);
  EXPECT_EQ(cs.CP[4][100].z, cs.CP[0][100].z);
  EXPECT_EQ(cs.CP[4][100].x, cs.CP[0][8].x);
}
