// Fixture of the lathe page tests: a fresh default can at 33 x 33 with DP equal
// to CP, and the view settings and grid variables put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <set>

#include "SettingsDefaults.h"
#include "uEditorCanvas.h"
#include "uReg.h"
#include "uSculptedPrim.h"
#include "uSculptedTarven.h"

namespace tarven::test {

inline double RadiusOf(const TVector3f& p) { return std::hypot(double{p.x}, double{p.y}); }

// The rows of column 0 whose flag is set.
inline std::set<int> SelectedRows(const TSPCtrlState& cs) {
  std::set<int> rows;
  for (int j = 0; j < Rows; ++j)
    if (cs.SP[0][j]) rows.insert(j);
  return rows;
}

inline bool SameGrid(const TControlPoints& a, const TControlPoints& b) {
  for (int c = 0; c < Cols; ++c)
    if (std::memcmp(a[c], b[c], sizeof(TVector3f) * static_cast<size_t>(Rows)) != 0) return false;
  return true;
}

class LatheTest {
 protected:
  std::unique_ptr<TSPCtrlState> state = std::make_unique<TSPCtrlState>();
  TSPCtrlState& cs = *state;

  void Reset(int ar) {
    NewCtrlState(cs, ar);
    UpdateCtrlState(cs);
    CopyCPToDP(cs);
  }
  void Restore() {
    ResetSettingsVariables();
    for (bool& b : ShowBackground) b = false;
    ApplyAspectRatio(0);
  }
  // Screen position of profile row j.
  int X(int j) const { return TarvenScreenX(cs.CP[0][j].x, cs.CP[0][j].y); }
  int Y(int j) const { return CoordToScreen(cs.CP[0][j].z); }
  void Select(std::initializer_list<int> rows) {
    for (int j : rows) cs.SP[0][j] = 1;
    UpdateCtrlState(cs);
  }
};

// Each test starts from the default can at Zoom 1 and ends with the settings
// at their first-start values; Base is the plain or parameterised fixture.
template <typename Base>
class LatheFixtureOf : public Base, public LatheTest {
 protected:
  void SetUp() override {
    Restore();
    Zoom = 1;
    Reset(0);
  }
  void TearDown() override { Restore(); }
};

using LatheFixture = LatheFixtureOf<::testing::Test>;
template <typename P>
using LatheTableFixture = LatheFixtureOf<::testing::TestWithParam<P>>;

}  // namespace tarven::test
