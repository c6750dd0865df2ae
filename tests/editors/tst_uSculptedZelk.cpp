// Bend page: the ring frame, the screen mapping, the grid builder and the
// ring update, in model values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>

#include "ZelkFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

// ---- ring frame ----

TEST(ZelkRingFrame, CentreRadiusAndDirection) {
  // P0 - M = (0.3, 0.1, -0.2): the y offset counts in the radius, not in the direction.
  const TZelkRingFrame f = ZelkRingFrame({0.5f, 0.2f, 0.1f}, {-0.1f, 0.0f, 0.5f});
  EXPECT_NEAR(f.M.x, 0.2, 1e-7);
  EXPECT_NEAR(f.M.y, 0.1, 1e-7);
  EXPECT_NEAR(f.M.z, 0.3, 1e-7);
  EXPECT_NEAR(f.r, std::sqrt(0.14), 1e-7);
  EXPECT_NEAR(f.phi, std::atan2(-0.2, 0.3), 1e-7);

  // A diameter pointing up the page (+z from the centre) and one pointing back along -x.
  EXPECT_NEAR(ZelkRingFrame({0.3f, 0.0f, 0.5f}, {0.3f, 0.0f, -0.1f}).phi, kPi / 2, 1e-7);
  EXPECT_NEAR(std::abs(ZelkRingFrame({-0.4f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f}).phi), kPi, 1e-7);
}

// The centre is a float32 point: the radius is measured from it, not from the
// exact midpoint.
TEST(ZelkRingFrame, RadiusFromRoundedCentre) {
  const float a = 1.0f, b = std::nextafter(1.0f, 2.0f);  // midpoint between two floats
  const TZelkRingFrame f = ZelkRingFrame({b, 0.0f, 0.0f}, {a, 0.0f, 0.0f});
  EXPECT_TRUE(f.M.x == a || f.M.x == b);
  EXPECT_DOUBLE_EQ(f.r, double{b} - f.M.x);
}

TEST(ZelkRingFrame, CoincidingPointsHaveRadiusZero) {
  const TZelkRingFrame f = ZelkRingFrame({0.25f, 0.0f, -0.5f}, {0.25f, 0.0f, -0.5f});
  EXPECT_EQ(f.r, 0.0);
  EXPECT_EQ(f.M.x, 0.25f);
  EXPECT_EQ(f.M.z, -0.5f);
}

// ---- screen mapping ----

class ZelkScreen : public ZelkFixture {};

TEST_F(ZelkScreen, MappingAtZoom2) {
  Zoom = 2;
  EXPECT_EQ(ZelkScreenX(1.0f), 0);
  EXPECT_EQ(ZelkScreenX(0.0f), 254);
  EXPECT_EQ(ZelkScreenX(-1.0f), 508);
  EXPECT_EQ(CoordToScreen(-1.0f), 0);
  EXPECT_EQ(CoordToScreen(1.0f), 508);
  // Halves go to the even neighbour: 127 - 127x = 63.5 and 190.5 at Zoom 1.
  Zoom = 1;
  EXPECT_EQ(ZelkScreenX(0.5f), 64);
  EXPECT_EQ(ZelkScreenX(-0.5f), 190);
  // Products just off a half, which float32 would round onto it: 17.4999992
  // and 30.5000006 round to 17 and 31, not to the even 18 and 30.
  EXPECT_EQ(ZelkScreenX(0x1.b972e6p-1f), 17);
  EXPECT_EQ(ZelkScreenX(0x1.850a14p-1f), 31);
}

TEST_F(ZelkScreen, BrokenCoordinatesSaturate) {
  EXPECT_EQ(ZelkScreenX(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(ZelkScreenX(-std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(ZelkScreenX(std::numeric_limits<float>::infinity()), std::numeric_limits<int32_t>::min());
}

// ---- grid builder ----

class ZelkBuild : public ZelkFixture {
 protected:
  // Edit points of a loaded bend file at 33 x 33 (y = 0), every other point
  // of the grid scrambled.
  void Load() {
    std::mt19937 rng(7u);
    std::uniform_real_distribution<float> any(-1.0f, 1.0f);
    for (int c = 0; c < Cols; ++c)
      for (int j = 0; j < Rows; ++j) cs.CP[c][j] = {any(rng), any(rng), any(rng)};
    for (int j = 0; j < Rows; ++j) SetRow(j, 0.5f - j / 64.0f, j / 16.0f - 1.0f, -0.3f + j / 100.0f, j / 20.0f - 0.9f);
    SetRow(5, 0.5f, 0.2f, -0.3f, 0.2f);   // level: centre (0.1, 0, 0.2), radius 0.4
    SetRow(6, 0.3f, 0.5f, 0.3f, -0.1f);   // upright: centre (0.3, 0, 0.2), radius 0.3, phi 90 degrees
    SetRow(7, 0.25f, 0.1f, 0.25f, 0.1f);  // coinciding
  }
};

TEST_F(ZelkBuild, LevelAndUprightRings) {
  Load();
  ZelkBuildGrid(cs.CP);
  const double h = std::sqrt(0.5);
  ExpectPoint(cs.CP[8][5], 0.1, 0.4, 0.2);    // a quarter turn: straight up from the centre
  ExpectPoint(cs.CP[4][5], 0.1 + 0.4 * h, 0.4 * h, 0.2);
  ExpectPoint(cs.CP[16][5], -0.3, 0.0, 0.2);  // the loaded point of column HalfCol
  ExpectPoint(cs.CP[24][5], 0.1, -0.4, 0.2);
  ExpectPoint(cs.CP[8][6], 0.3, 0.3, 0.2);
  ExpectPoint(cs.CP[4][6], 0.3, 0.3 * h, 0.2 + 0.3 * h);
  ExpectPoint(cs.CP[16][6], 0.3, 0.0, -0.1);
  for (int i = 0; i < Cols; ++i) ExpectPoint(cs.CP[i][7], 0.25f, 0.0, 0.1f, 0.0);  // collapsed to its centre
}

TEST_F(ZelkBuild, PolesSeamAndEditPoints) {
  Load();
  TVector3f loaded[2][kMaxGrid];
  for (int j = 0; j < Rows; ++j) {
    loaded[0][j] = cs.CP[0][j];
    loaded[1][j] = cs.CP[HalfCol][j];
  }
  ZelkBuildGrid(cs.CP);
  for (int j = 0; j < Rows; ++j) {
    EXPECT_EQ(std::memcmp(&cs.CP[0][j], &loaded[0][j], sizeof(TVector3f)), 0) << j;
    EXPECT_EQ(std::memcmp(&cs.CP[Cols - 1][j], &cs.CP[0][j], sizeof(TVector3f)), 0) << j;
    if (j > 0 && j < Rows - 1) ExpectPoint(cs.CP[HalfCol][j], loaded[1][j].x, 0.0, loaded[1][j].z);
  }
  for (int c = 0; c < Cols; ++c) {
    EXPECT_EQ(std::memcmp(&cs.CP[c][0], &loaded[0][0], sizeof(TVector3f)), 0) << c;
    EXPECT_EQ(std::memcmp(&cs.CP[c][Rows - 1], &loaded[0][Rows - 1], sizeof(TVector3f)), 0) << c;
  }
}

class ZelkBuildSizes : public ZelkTableFixture<int> {};

// At every grid size each ring is the circle standing on its diameter, its
// columns in turn from column 0 towards +y.
TEST_P(ZelkBuildSizes, EveryRingIsACircleOnItsDiameter) {
  Reset(GetParam());
  std::mt19937 rng(11u + static_cast<unsigned>(GetParam()));
  std::uniform_real_distribution<float> any(-0.9f, 0.9f);
  for (int j = 0; j < Rows; ++j) SetRow(j, any(rng), any(rng), any(rng), any(rng));
  ZelkBuildGrid(cs.CP);
  for (int j = 1; j < Rows - 1; ++j) {
    const TVector3f p0 = cs.CP[0][j], pH = cs.CP[HalfCol][j];
    const TVector3f m = {(p0.x + pH.x) / 2, 0.0f, (p0.z + pH.z) / 2};
    const double r = std::hypot(p0.x - m.x, p0.z - m.z);
    const double phi = std::atan2(p0.z - m.z, p0.x - m.x);
    for (int i = 0; i < Cols; ++i) ExpectOnCircle(cs.CP[i][j], i, m, r, phi);
  }
}

INSTANTIATE_TEST_SUITE_P(AspectRatios, ZelkBuildSizes, ::testing::Values(0, 1, 3, 4, 6));
