// Fixture of the extrusion page tests: a fresh default can with DP equal to
// CP, and the view settings and grid variables put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <utility>

#include "SettingsDefaults.h"
#include "uEditorCanvas.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedPrim.h"

namespace tarven::test {

class MirvostanModel {
 protected:
  std::unique_ptr<TSPCtrlState> state = std::make_unique<TSPCtrlState>();
  TSPCtrlState& cs = *state;

  // The default can at aspect ratio `ar`, DP = CP, nothing selected.
  void NewModel(int ar) {
    NewCtrlState(cs, ar);
    UpdateCtrlState(cs);
    CopyCPToDP(cs);
  }
  static void PutBackSettings() {
    ResetSettingsVariables();
    for (bool& b : ShowBackground) b = false;
    ApplyAspectRatio(0);
  }
  // Pixel position of CP[i][j].
  int X(int i, int j) const { return MirvostanScreenPos(cs.CP[i][j].x); }
  int Y(int i, int j) const { return MirvostanScreenPos(cs.CP[i][j].y); }
  // Selects the (column, row) points and recounts.
  void Pick(std::initializer_list<std::pair<int, int>> points) {
    for (auto [i, j] : points) cs.SP[i][j] = 1;
    UpdateCtrlState(cs);
  }
  // Sets CP and DP of (i, j) to (x, y), z kept.
  void Place(int i, int j, float x, float y) {
    cs.CP[i][j].x = cs.DP[i][j].x = x;
    cs.CP[i][j].y = cs.DP[i][j].y = y;
  }
};

// Each test starts from the default can at 33 x 33 and Zoom 1 and ends with
// the settings at their first-start values.
template <typename Base>
class MirvostanFixtureOf : public Base, public MirvostanModel {
 protected:
  void SetUp() override {
    PutBackSettings();
    Zoom = 1;
    NewModel(0);
  }
  void TearDown() override { PutBackSettings(); }
};

using MirvostanFixture = MirvostanFixtureOf<::testing::Test>;
template <typename P>
using MirvostanTableFixture = MirvostanFixtureOf<::testing::TestWithParam<P>>;

inline double Angle(const TVector3f& p) { return std::atan2(double{p.y}, double{p.x}); }
inline double Radius(const TVector3f& p) { return std::hypot(double{p.x}, double{p.y}); }

}  // namespace tarven::test
