// Bend page: the hit test, the rubber band and Select All. Default can at
// 33 x 33, Zoom 1: column 0 of a side row at X 31, column 16 at X 223, row j
// at Y 31 + 12 (j - 8).
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <tuple>
#include <string>
#include <utility>

#include "ZelkFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

constexpr int H = 16;  // HalfCol at 33 x 33
using Points = std::set<std::pair<int, int>>;

// The set flags of the two edit columns, as (column, row).
Points EditSelection(const TSPCtrlState& cs) {
  Points s;
  for (int c : {0, HalfCol})
    for (int j = 0; j < Rows; ++j)
      if (cs.SP[c][j]) s.insert({c, j});
  return s;
}

}  // namespace

// ---- selection rules of a click ----

namespace {

struct ClickCase {
  std::string name;
  Points before;
  std::pair<int, int> click;  // (column, row), or (-1, -1) for empty space
  bool add;
  bool hit;
  Points after;
};
std::ostream& operator<<(std::ostream& os, const ClickCase& c) { return os << c.name; }

}  // namespace

class ZelkClick : public ZelkTableFixture<ClickCase> {};

// At level 2 row 11 is not shown, and the flag in column 5 belongs to no edit
// column: a click leaves both alone.
TEST_P(ZelkClick, SettlesSelection) {
  const ClickCase c = GetParam();
  ViewLevel = 2;
  for (auto [col, row] : c.before) cs.SP[col][row] = 1;
  cs.SP[0][11] = 1;
  cs.SP[5][10] = 1;
  UpdateCtrlState(cs);
  const int x = c.click.first < 0 ? 127 : X(c.click.first, c.click.second);
  const int y = c.click.first < 0 ? 150 : Y(c.click.first, c.click.second);
  EXPECT_EQ(ZelkPointDown(cs, x, y, c.add), c.hit);
  Points after = c.after;
  after.insert({0, 11});
  EXPECT_EQ(EditSelection(cs), after);
  EXPECT_TRUE(cs.SP[5][10]);
  EXPECT_EQ(cs.Count, static_cast<int>(after.size()) + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZelkClick,
    ::testing::Values(ClickCase{"MissClearsPage", {{0, 12}, {H, 20}}, {-1, -1}, false, false, {}},
                      ClickCase{"MissWithShiftKeeps", {{0, 12}, {H, 20}}, {-1, -1}, true, false, {{0, 12}, {H, 20}}},
                      ClickCase{"NewPointAlone", {{0, 12}, {H, 20}}, {H, 14}, false, true, {{H, 14}}},
                      ClickCase{"SelectedPointKeepsAll", {{0, 12}, {H, 20}}, {0, 12}, false, true, {{0, 12}, {H, 20}}},
                      ClickCase{"ShiftAdds", {{0, 12}}, {H, 20}, true, true, {{0, 12}, {H, 20}}},
                      ClickCase{"ShiftOnSelectedKeeps", {{0, 12}}, {0, 12}, true, true, {{0, 12}}}),
    [](const ::testing::TestParamInfo<ClickCase>& p) { return p.param.name; });

// ---- several points under the cursor ----

class ZelkHits : public ZelkFixture {};

TEST_F(ZelkHits, BothColumnsOfOneRowTakeColumnZero) {
  cs.CP[H][12] = cs.CP[0][12];
  cs.CP[H][12].x += 2.0f / 127.0f;  // two pixels left of column 0's point
  CopyCPToDP(cs);
  EXPECT_TRUE(ZelkPointDown(cs, X(0, 12), Y(0, 12), false));
  EXPECT_EQ(EditSelection(cs), (Points{{0, 12}}));
}

// Row 13's point two pixels below row 12's: the scan from the top hits row 13
// first, then row 12, which is the last hit.
class ZelkTwoRows : public ZelkFixture {
 protected:
  void SetUp() override {
    ZelkFixture::SetUp();
    cs.CP[0][13] = cs.CP[0][12];
    cs.CP[0][13].z += 2.0f / 127.0f;
    CopyCPToDP(cs);
    ASSERT_EQ(Y(0, 13), Y(0, 12) + 2);
  }
};

TEST_F(ZelkTwoRows, LowerRowStaysAlone) {
  Select({{H, 20}});
  EXPECT_TRUE(ZelkPointDown(cs, X(0, 12), Y(0, 12), false));
  EXPECT_EQ(EditSelection(cs), (Points{{0, 12}}));
}

TEST_F(ZelkTwoRows, LowerRowAlreadySelectedKeepsAll) {
  Select({{0, 12}, {H, 20}});
  EXPECT_TRUE(ZelkPointDown(cs, X(0, 12), Y(0, 12), false));
  EXPECT_EQ(EditSelection(cs), (Points{{0, 12}, {0, 13}, {H, 20}}));
}

TEST_F(ZelkTwoRows, UpperRowAlreadySelectedStillDeselects) {
  Select({{0, 13}, {H, 20}});
  EXPECT_TRUE(ZelkPointDown(cs, X(0, 12), Y(0, 12), false));
  EXPECT_EQ(EditSelection(cs), (Points{{0, 12}}));
}

TEST_F(ZelkTwoRows, ShiftSelectsBoth) {
  EXPECT_TRUE(ZelkPointDown(cs, X(0, 12), Y(0, 12), true));
  EXPECT_EQ(EditSelection(cs), (Points{{0, 12}, {0, 13}}));
}

// A pole is held in column 0 and copied to every column: counted once.
TEST_F(ZelkHits, PoleSelectedInEveryColumn) {
  for (int pole : {0, Rows - 1}) {
    EXPECT_TRUE(ZelkPointDown(cs, X(0, pole), Y(0, pole), false));
    for (int c = 0; c < Cols; ++c) EXPECT_TRUE(cs.SP[c][pole]) << c;
    EXPECT_EQ(cs.Count, 1);
    ExpectPoint(cs.GP, cs.CP[0][pole].x, cs.CP[0][pole].y, cs.CP[0][pole].z);
  }
  EXPECT_FALSE(cs.SP[0][0]);  // the second click took the top pole alone
}

TEST_F(ZelkHits, MarkBoxIncludesItsEdges) {
  for (auto [dx, dy, hit] : {std::tuple{3, 3, true}, std::tuple{-3, -3, true}, std::tuple{4, 0, false},
                             std::tuple{0, -4, false}}) {
    EXPECT_EQ(ZelkPointDown(cs, X(H, 20) + dx, Y(H, 20) + dy, false), hit) << dx << "," << dy;
    EXPECT_EQ(cs.SP[H][20] != 0, hit);
  }
}

// The click copies CP to DP, so a drag starts from the points as they are.
TEST_F(ZelkHits, ClickCopiesCPToDP) {
  cs.CP[0][12].x = 0.5f;
  EXPECT_TRUE(ZelkPointDown(cs, X(0, 12), Y(0, 12), false));
  EXPECT_EQ(cs.DP[0][12].x, 0.5f);
}

// ---- level of detail ----

TEST_F(ZelkHits, FarLevelShowsEveryFourthRow) {
  ViewLevel = 4;
  EXPECT_FALSE(ZelkPointDown(cs, X(0, 13), Y(0, 13), false));
  EXPECT_FALSE(ZelkPointDown(cs, X(H, 14), Y(H, 14), true));
  EXPECT_TRUE(ZelkPointDown(cs, X(H, 12), Y(H, 12), false));
  ZelkSelectAll(cs);
  Points expected;
  for (int j = 0; j < Rows; j += 4) expected.insert({0, j}), expected.insert({H, j});
  EXPECT_EQ(EditSelection(cs), expected);
  ZelkSelectRect(cs, 0, 0, 254, 254, false);
  EXPECT_EQ(EditSelection(cs), expected);
}

// ---- rubber band and Select All ----

class ZelkBand : public ZelkFixture {};

TEST_F(ZelkBand, CornersInAnyOrderEdgesIncluded) {
  // Column 0 of rows 12..14 (X 31, Y 79..103) and column 16 of none.
  ZelkSelectRect(cs, 31, 79, 40, 103, false);
  const Points rows12to14{{0, 12}, {0, 13}, {0, 14}};
  EXPECT_EQ(EditSelection(cs), rows12to14);
  ZelkSelectRect(cs, 40, 103, 31, 79, false);
  EXPECT_EQ(EditSelection(cs), rows12to14);
  ZelkSelectRect(cs, 32, 79, 40, 103, false);  // one pixel short of the column
  EXPECT_EQ(EditSelection(cs), Points{});
}

TEST_F(ZelkBand, ClearsWholeGridUnlessAdd) {
  cs.SP[5][10] = 1;
  Select({{H, 20}});
  ZelkSelectRect(cs, 0, 0, 254, 40, true);  // the bottom cap row, Y 31
  EXPECT_TRUE(cs.SP[5][10]);
  EXPECT_TRUE(cs.SP[H][20]);
  for (int j = 0; j <= 8; ++j) EXPECT_TRUE(cs.SP[0][j] && cs.SP[H][j]) << j;
  ZelkSelectRect(cs, 0, 0, 254, 40, false);
  EXPECT_FALSE(cs.SP[5][10]);
  EXPECT_FALSE(cs.SP[H][20]);
  EXPECT_EQ(cs.Count, 17);  // both columns of rows 1..8 and the pole once
}

TEST_F(ZelkBand, SelectAllTakesOnlyEditColumns) {
  cs.SP[5][10] = 1;
  cs.CP[0][12].x = 0.5f;
  ZelkSelectAll(cs);
  EXPECT_FALSE(cs.SP[5][10]);
  EXPECT_EQ(cs.Count, 2 * (Rows - 2) + 2);
  EXPECT_EQ(EditSelection(cs).size(), static_cast<size_t>(2 * Rows));
  EXPECT_EQ(cs.DP[0][12].x, 0.5f);
}

// On 5 x 257 the edit columns are 0 and 2; at level 4 every fourth row.
TEST_F(ZelkBand, SelectAllOn5x257) {
  Reset(6);
  ASSERT_EQ(HalfCol, 2);
  ViewLevel = 4;
  ZelkSelectAll(cs);
  for (int j = 0; j < Rows; ++j) {
    EXPECT_EQ(cs.SP[0][j] != 0, j % 4 == 0) << j;
    EXPECT_EQ(cs.SP[2][j] != 0, j % 4 == 0) << j;
  }
  EXPECT_EQ(cs.Count, 2 * 63 + 2);  // rows 4 .. 252 in both columns, the poles once
}
