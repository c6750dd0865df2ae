// Shared by the profile page tests: a fresh default can with DP equal to CP,
// and the view settings and grid variables put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

#include "GridCompare.h"
#include "SettingsDefaults.h"
#include "uReg.h"
#include "uSculptedPrim.h"

namespace tarven::test {

class PageTest {
 protected:
  std::unique_ptr<TSPCtrlState> state = std::make_unique<TSPCtrlState>();
  TSPCtrlState& cs = *state;

  void Reset(int ar) {
    NewCtrlState(cs, ar);
    UpdateCtrlState(cs);
    CopyCPToDP(cs);
  }
  // Selects the (column, row) points, then seals and recounts.
  void Select(std::initializer_list<std::pair<int, int>> points) {
    for (auto [c, j] : points) cs.SP[c][j] = 1;
    UpdateCtrlState(cs);
  }
  void Restore() {
    ResetSettingsVariables();
    for (bool& b : ShowBackground) b = false;
    ApplyAspectRatio(0);
  }
};

// Each test starts from the default can at 33 x 33 and Zoom 1 and ends with
// the settings at their first-start values; Base is the plain or
// parameterised fixture, Page the page's helpers.
template <typename Base, typename Page>
class PageFixtureOf : public Base, public Page {
 protected:
  void SetUp() override {
    this->Restore();
    Zoom = 1;
    this->Reset(0);
  }
  void TearDown() override { this->Restore(); }
};

}  // namespace tarven::test
