// Fixture of the lathe page tests: the shared page fixture with the screen
// position and selection of profile rows.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "PageFixture.h"
#include "uEditorCanvas.h"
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

class LatheTest : public PageTest {
 protected:
  // Screen position of profile row j.
  int X(int j) const { return TarvenScreenX(cs.CP[0][j].x, cs.CP[0][j].y); }
  int Y(int j) const { return CoordToScreen(cs.CP[0][j].z); }
  void Select(std::initializer_list<int> rows) {
    for (int j : rows) cs.SP[0][j] = 1;
    UpdateCtrlState(cs);
  }
};

using LatheFixture = PageFixtureOf<::testing::Test, LatheTest>;
template <typename P>
using LatheTableFixture = PageFixtureOf<::testing::TestWithParam<P>, LatheTest>;

}  // namespace tarven::test
