// Lathe page: screen mapping, picking, the rubber band and Select All.
// Default can at 33 x 33 and Zoom 1: side rows 8..24 lie at X 223 and
// Y 31 + 12 (j - 8); bottom cap rows at Y 31, top cap rows at Y 223.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <set>
#include <string>

#include "LatheFixture.h"

using namespace tarven;
using namespace tarven::test;

// ---- TarvenScreenX ----

struct ScreenCase {
  float x, y;
  int zoom;
  int expected;
};
std::ostream& operator<<(std::ostream& os, const ScreenCase& c) {
  return os << "(" << c.x << ", " << c.y << ") zoom " << c.zoom;
}

class LatheScreenX : public LatheTableFixture<ScreenCase> {};

TEST_P(LatheScreenX, MapsDistanceFromAxis) {
  const ScreenCase c = GetParam();
  Zoom = c.zoom;
  EXPECT_EQ(TarvenScreenX(c.x, c.y), c.expected);
}

// The cases fit X = Zoom * 127 * (1 + distance of the point from the z axis), worked in double and
// rounded half to even. For example, (0.5, 0) at Zoom 1 gives 127 * 1.5 = 190.5, which rounds to
// 190, and (0, -1) at Zoom 2 gives 2 * 127 * 2 = 508; (-0.6, 0.8) has distance 1, so the side of
// the axis does not matter.
INSTANTIATE_TEST_SUITE_P(
    Table, LatheScreenX,
    ::testing::Values(ScreenCase{0.0f, 0.0f, 1, 127}, ScreenCase{0.0f, 0.0f, 8, 1016},
                      ScreenCase{1.0f, 0.0f, 1, 254}, ScreenCase{0.0f, -1.0f, 2, 508},
                      ScreenCase{-0.6f, 0.8f, 3, 762},   // radius 1 on the far side
                      ScreenCase{0.5f, 0.0f, 1, 190},    // 190.5: halves go to even
                      ScreenCase{-0.5f, 0.0f, 3, 572},   // 571.5
                      ScreenCase{0.0f, 0.5f, 2, 381},    // 381 exactly
                      // Just off a half pixel: the double decides, never its float32.
                      ScreenCase{float(0.5 / 127), 0.0f, 1, 127},    // 127.4999999981
                      ScreenCase{0.0f, float(2.5 / 127), 1, 129},    // 129.4999999907
                      ScreenCase{float(1.5 / 127), 0.0f, 3, 385},    // 385.4999999832
                      ScreenCase{float(126.5 / 127), 0.0f, 3, 761}));  // 760.5000007153

// A NaN coordinate comes back as 0 and an infinite one as the largest int32, so broken input still
// yields a fixed integer rather than an undefined float-to-int conversion.
TEST_F(LatheFixture, ScreenXOfBrokenCoordinateIsDefined) {
  Zoom = 8;
  EXPECT_EQ(TarvenScreenX(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0);
  EXPECT_EQ(TarvenScreenX(std::numeric_limits<float>::infinity(), 0.0f), std::numeric_limits<int32_t>::max());
}

// ---- hit tolerance ----

struct ToleranceCase {
  // dx and dy offset the click from row 16's mark in pixels; pointer is the PointerSize set for
  // the test.
  int dx, dy, pointer;
  bool hit;
};
std::ostream& operator<<(std::ostream& os, const ToleranceCase& c) {
  return os << "offset (" << c.dx << ", " << c.dy << ") pointer " << c.pointer;
}

class LatheTolerance : public LatheTableFixture<ToleranceCase> {};

TEST_P(LatheTolerance, MarkBoxIncludesItsEdges) {
  const ToleranceCase c = GetParam();
  PointerSize = c.pointer;
  const bool hit = TarvenPointDown(cs, X(16) + c.dx, Y(16) + c.dy, false);
  EXPECT_EQ(hit, c.hit);
  // A hit selects exactly row 16; a miss without Shift leaves no row selected.
  EXPECT_EQ(SelectedRows(cs), c.hit ? std::set<int>{16} : std::set<int>{});
}

// A hit needs both offsets within PointerSize pixels, edges included: with pointer 3 an offset of
// 3 hits and 4 misses, and with pointer 1 an offset of 2 misses.
INSTANTIATE_TEST_SUITE_P(Table, LatheTolerance,
                         ::testing::Values(ToleranceCase{0, 0, 1, true}, ToleranceCase{3, 3, 3, true},
                                           ToleranceCase{-3, -3, 3, true}, ToleranceCase{3, -3, 3, true},
                                           ToleranceCase{4, 0, 3, false}, ToleranceCase{0, -4, 3, false},
                                           ToleranceCase{-1, 1, 1, true}, ToleranceCase{2, 0, 1, false},
                                           ToleranceCase{5, -5, 5, true}, ToleranceCase{0, 6, 5, false}));

// ---- hit order ----

struct OverlapCase {
  // moved and onto are rows, view is the ViewLevel, and expected is the row the click must pick.
  int moved, onto, view, expected;
};
std::ostream& operator<<(std::ostream& os, const OverlapCase& c) {
  return os << "row " << c.moved << " onto " << c.onto << " level " << c.view;
}

class LatheHitOrder : public LatheTableFixture<OverlapCase> {};

// Row `moved` is put two pixels right of row `onto`, and the click lands
// exactly on `onto`: both marks hold it, the higher shown row is picked.
TEST_P(LatheHitOrder, HigherShownRowWins) {
  const OverlapCase c = GetParam();
  ViewLevel = c.view;
  cs.CP[0][c.moved] = cs.CP[0][c.onto];
  // At Zoom 1 one model unit is 127 pixels, so 2 / 127 moves the mark two pixels right, close
  // enough that the click on onto falls in both marks.
  cs.CP[0][c.moved].x += 2.0f / 127.0f;
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
  // Guards the rounding: if the marks did not land exactly two pixels apart, the case would not
  // test overlap at all.
  ASSERT_EQ(X(c.moved), X(c.onto) + 2);
  EXPECT_TRUE(TarvenPointDown(cs, X(c.onto), Y(c.onto), false));
  EXPECT_EQ(SelectedRows(cs), std::set<int>{c.expected});
}

// Only rows that are multiples of the level are shown, so at level 2 row 11 cannot win and row 10
// is picked. Among shown rows the higher index wins: pole 32 beats centre 0 in either order, and
// row 28 beats row 4 at level 4.
INSTANTIATE_TEST_SUITE_P(Table, LatheHitOrder,
                         ::testing::Values(OverlapCase{11, 10, 1, 11}, OverlapCase{10, 11, 1, 11},
                                           OverlapCase{12, 10, 2, 12},
                                           OverlapCase{11, 10, 2, 10},  // row 11 is not shown
                                           OverlapCase{0, 32, 1, 32}, OverlapCase{32, 0, 1, 32},
                                           OverlapCase{28, 4, 4, 28}));

// ---- selection rules of a click ----

struct ClickCase {
  std::string name;
  // before lists the rows flagged in column 0 ahead of the click; after lists the rows selected
  // once the click settles.
  std::set<int> before;
  int click;  // row, or -1 for a click on empty space
  bool add;
  std::set<int> after;
};
std::ostream& operator<<(std::ostream& os, const ClickCase& c) { return os << c.name; }

class LatheClick : public LatheTableFixture<ClickCase> {};

// At level 2 row 11 is not shown, and the flag in column 5 belongs to
// another page: a click leaves both alone.
TEST_P(LatheClick, SettlesSelection) {
  const ClickCase c = GetParam();
  ViewLevel = 2;
  for (int j : c.before) cs.SP[0][j] = 1;
  cs.SP[5][7] = 1;
  UpdateCtrlState(cs);
  // A hit clicks one pixel off the mark in x and in y, still inside its box; a miss clicks at
  // (250, 5), where PointDown must report no mark.
  const int x = c.click >= 0 ? X(c.click) + 1 : 250;
  const int y = c.click >= 0 ? Y(c.click) - 1 : 5;
  EXPECT_EQ(TarvenPointDown(cs, x, y, c.add), c.click >= 0);
  EXPECT_EQ(SelectedRows(cs), c.after);
  EXPECT_TRUE(cs.SP[5][7]);
  // Count also includes the other page's flag in column 5, hence the extra one.
  EXPECT_EQ(cs.Count, static_cast<int>(c.after.size()) + 1);
}

// A plain click on an unselected row replaces the shown selection with that row, and on a selected
// row keeps the selection. Shift only adds. A plain miss clears the shown rows and a Shift miss
// keeps them. Hidden row 11 survives every case.
INSTANTIATE_TEST_SUITE_P(
    Table, LatheClick,
    ::testing::Values(ClickCase{"PlainOnUnselected", {10, 11, 20}, 14, false, {11, 14}},
                      ClickCase{"PlainOnSelected", {10, 11, 20}, 20, false, {10, 11, 20}},
                      ClickCase{"ShiftOnUnselected", {10, 11, 20}, 14, true, {10, 11, 14, 20}},
                      ClickCase{"ShiftOnSelected", {10, 11, 20}, 20, true, {10, 11, 20}},
                      ClickCase{"PlainMiss", {10, 11, 20}, -1, false, {11}},
                      ClickCase{"ShiftMiss", {10, 11, 20}, -1, true, {10, 11, 20}},
                      ClickCase{"PlainOnPole", {0, 12}, 32, false, {32}}),
    [](const ::testing::TestParamInfo<ClickCase>& i) { return i.param.name; });

TEST_F(LatheFixture, PointDownSealsPolesAndCopiesCPToDP) {
  cs.CP[0][14].x += 0.1f;  // shown where it now is, DP still old
  EXPECT_TRUE(TarvenPointDown(cs, X(14), Y(14), false));
  // The click copies CP into DP, so DP now holds the moved point.
  EXPECT_TRUE(SameUsedGrid(cs.DP, cs.CP));
  EXPECT_TRUE(TarvenPointDown(cs, X(32), Y(32), false));
  // Picking the top pole flags its copy in every column, yet Count is 1 because the pole replaces
  // row 14; with the pole as the only selection GP takes its height.
  for (int c = 0; c < Cols; ++c) EXPECT_TRUE(cs.SP[c][32]) << c;
  EXPECT_EQ(cs.Count, 1);
  EXPECT_FLOAT_EQ(cs.GP.z, cs.CP[0][32].z);
}

// ---- rubber band ----

struct BandCase {
  std::string name;
  // Band corners in screen pixels, given in any order.
  int x0, y0, x1, y1;
  std::set<int> rows;
};
std::ostream& operator<<(std::ostream& os, const BandCase& c) { return os << c.name; }

class LatheBand : public LatheTableFixture<BandCase> {};

// Rows 9, 10, 11 sit at X 223, Y 43, 55, 67.
TEST_P(LatheBand, SelectsMarksInsideAnyCornerOrder) {
  const BandCase c = GetParam();
  ASSERT_EQ(X(9), 223);
  ASSERT_EQ(Y(9), 43);
  ASSERT_EQ(Y(11), 67);
  TarvenSelectRect(cs, c.x0, c.y0, c.x1, c.y1, false);
  EXPECT_EQ(SelectedRows(cs), c.rows);
  EXPECT_EQ(cs.Count, static_cast<int>(c.rows.size()));
}

// A mark counts when its screen point lies inside the band, edges included. Moving the left edge
// to 224 loses all three rows at X 223, moving the top edge to 44 loses row 9 at Y 43, and a
// zero-size band on row 10's point still selects it.
INSTANTIATE_TEST_SUITE_P(Table, LatheBand,
                         ::testing::Values(BandCase{"Ordered", 223, 43, 230, 67, {9, 10, 11}},
                                           BandCase{"RightToLeft", 230, 43, 223, 67, {9, 10, 11}},
                                           BandCase{"BottomToTop", 223, 67, 230, 43, {9, 10, 11}},
                                           BandCase{"Reversed", 230, 67, 223, 43, {9, 10, 11}},
                                           BandCase{"LeftEdgeOnePixelIn", 224, 43, 230, 67, {}},
                                           BandCase{"TopEdgeOnePixelIn", 223, 44, 230, 67, {10, 11}},
                                           BandCase{"Point", 223, 55, 223, 55, {10}}),
                         [](const ::testing::TestParamInfo<BandCase>& i) { return i.param.name; });

TEST_F(LatheFixture, BandWithoutShiftClearsWholeGrid) {
  Select({20});
  cs.SP[5][7] = 1;
  cs.CP[0][9].x += 0.05f;  // CP ahead of DP: the band copies it
  TarvenSelectRect(cs, 200, 40, 250, 70, false);
  EXPECT_EQ(SelectedRows(cs), (std::set<int>{9, 10, 11}));
  // Without Shift the band clears every flag of the grid, the other page's included, and flags the
  // seam column's copy of each selected row.
  EXPECT_FALSE(cs.SP[5][7]);
  EXPECT_TRUE(cs.SP[Cols - 1][9]);
  EXPECT_TRUE(SameUsedGrid(cs.DP, cs.CP));
}

TEST_F(LatheFixture, BandWithShiftOnlyAdds) {
  Select({20});
  cs.SP[5][7] = 1;
  TarvenSelectRect(cs, 200, 40, 250, 70, true);
  EXPECT_EQ(SelectedRows(cs), (std::set<int>{9, 10, 11, 20}));
  EXPECT_TRUE(cs.SP[5][7]);
  // Four rows plus the kept flag in column 5.
  EXPECT_EQ(cs.Count, 5);
}

TEST_F(LatheFixture, BandSkipsRowsNotShown) {
  ViewLevel = 2;
  TarvenSelectRect(cs, 200, 40, 250, 70, false);
  // Of rows 9..11 only row 10 is shown at level 2.
  EXPECT_EQ(SelectedRows(cs), std::set<int>{10});
}

// ---- Select All ----

struct SelectAllCase {
  int ar, view;
};
std::ostream& operator<<(std::ostream& os, const SelectAllCase& c) {
  return os << "AR" << c.ar << " level " << c.view;
}

class LatheSelectAll : public LatheTableFixture<SelectAllCase> {};

TEST_P(LatheSelectAll, SelectsShownProfileRowsOnly) {
  const SelectAllCase c = GetParam();
  Reset(c.ar);
  ViewLevel = c.view;
  cs.SP[2][3] = 1;  // another page's flag
  cs.SP[0][1] = 1;  // not shown at levels 2 and 4
  // Puts CP ahead of DP; the last expectation shows that Select All copies CP into DP.
  cs.CP[0][2].x = 0.5f;
  TarvenSelectAll(cs);
  std::set<int> expected;
  // The shown rows are every view-th row from 0 up to Rows - 1.
  for (int j = 0; j < Rows; j += c.view) expected.insert(j);
  EXPECT_EQ(SelectedRows(cs), expected);
  EXPECT_FALSE(cs.SP[2][3]);
  EXPECT_EQ(cs.Count, static_cast<int>(expected.size()));
  // The top row is flagged in every column, not only in column 0.
  for (int c2 = 0; c2 < Cols; ++c2) EXPECT_TRUE(cs.SP[c2][Rows - 1]) << c2;
  EXPECT_TRUE(SameUsedGrid(cs.DP, cs.CP));
}

// The aspect ratio changes Rows and Cols, so the expected rows are worked out from the grid of
// each case.
INSTANTIATE_TEST_SUITE_P(Table, LatheSelectAll,
                         ::testing::Values(SelectAllCase{0, 1}, SelectAllCase{0, 2}, SelectAllCase{0, 4},
                                           SelectAllCase{3, 4}, SelectAllCase{6, 2}, SelectAllCase{1, 4}));
