// Fixture of the bend page tests: the shared page fixture with the screen
// position and selection of edit points, and checks of ring geometry.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "PageFixture.h"
#include "uEditorCanvas.h"
#include "uSculptedZelk.h"

namespace tarven::test {

inline void ExpectPoint(const TVector3f& p, double x, double y, double z, double tol = 1e-6) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// Where column i of a circle of radius r lies on the diameter from p0 through
// the centre m (level or tilted in the xz plane): at the angle 2 pi i / (Cols
// - 1) from the direction of p0 towards +y.
inline void ExpectOnCircle(const TVector3f& p, int i, const TVector3f& m, double r, double phi,
                           double tol = 1e-5) {
  const double t = 2.0 * std::numbers::pi * i / (Cols - 1);
  ExpectPoint(p, m.x + r * std::cos(t) * std::cos(phi), m.y + r * std::sin(t), m.z + r * std::cos(t) * std::sin(phi),
              tol);
}

class ZelkTest : public PageTest {
 protected:
  // Screen position of the edit point of column c, row j.
  int X(int c, int j) const { return ZelkScreenX(cs.CP[c][j].x); }
  int Y(int c, int j) const { return CoordToScreen(cs.CP[c][j].z); }
  // Sets both edit points of row j (y = 0), as a loaded bend file would.
  void SetRow(int j, float x0, float z0, float xH, float zH) {
    cs.CP[0][j] = {x0, 0.0f, z0};
    cs.CP[HalfCol][j] = {xH, 0.0f, zH};
  }
};

using ZelkFixture = PageFixtureOf<::testing::Test, ZelkTest>;
template <typename P>
using ZelkTableFixture = PageFixtureOf<::testing::TestWithParam<P>, ZelkTest>;

}  // namespace tarven::test
