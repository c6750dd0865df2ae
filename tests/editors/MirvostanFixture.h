// Fixture of the extrusion page tests: the shared page fixture with the
// screen position, selection and placing of bottom-cap points.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "PageFixture.h"
#include "uEditorCanvas.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedPrim.h"

namespace tarven::test {

class MirvostanTest : public PageTest {
 protected:
  // Pixel position of CP[i][j].
  int X(int i, int j) const { return MirvostanScreenPos(cs.CP[i][j].x); }
  int Y(int i, int j) const { return MirvostanScreenPos(cs.CP[i][j].y); }
  // Sets CP and DP of (i, j) to (x, y), z kept.
  void Place(int i, int j, float x, float y) {
    cs.CP[i][j].x = cs.DP[i][j].x = x;
    cs.CP[i][j].y = cs.DP[i][j].y = y;
  }
};

using MirvostanFixture = PageFixtureOf<::testing::Test, MirvostanTest>;
template <typename P>
using MirvostanTableFixture = PageFixtureOf<::testing::TestWithParam<P>, MirvostanTest>;

inline double Angle(const TVector3f& p) { return std::atan2(double{p.y}, double{p.x}); }
inline double Radius(const TVector3f& p) { return std::hypot(double{p.x}, double{p.y}); }

}  // namespace tarven::test
