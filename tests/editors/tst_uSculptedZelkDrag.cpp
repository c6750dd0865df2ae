// Bend page: a drag is as many moves as the mouse makes, each from the press
// point; the model after the last depends on its delta only, also where the
// two edit points of a row differ in y. And the results of single moves,
// recorded as digests of the model.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <tuple>

#include "DragCompare.h"
#include "ZelkFixture.h"
#include "uSculptedMirvostan.h"

using namespace tarven;
using namespace tarven::test;

namespace {

// The bottom cap turned by `degrees` on the extrusion page, the rows above
// following: the two edit points of every ring then differ in y. DP = CP
// and nothing selected afterwards, as after the shell's refresh.
void TurnOnExtrusionPage(TSPCtrlState& cs, int degrees) {
  MirvostanSelectAll(cs);
  MirvostanRotate(cs, degrees);
  ClearSelection(cs.SP);
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
}

struct PathCase {
  const char* what;
  DragPath path;
  bool back;  // ends where it started: every point near DP
};
std::ostream& operator<<(std::ostream& os, const PathCase& c) { return os << c.what; }

const PathCase kPaths[] = {
    {"out and back", {{20, 0}, {0, 0}}, true},
    {"wandering back to the press point", {{7, 3}, {-15, 22}, {30, -40}, {0, 0}}, true},
    {"wandering to a new place", {{12, -5}, {-9, 14}, {25, 8}}, false},
};

using DragCase = std::tuple<int, bool, PathCase>;  // aspect ratio, column HalfCol (else 0), path

class ZelkDrag : public ZelkTableFixture<DragCase> {};

}  // namespace

// One edit point of the middle row after a 30-degree turn.
TEST_P(ZelkDrag, EndsAsOneMoveByTheLastDelta) {
  const auto& [ar, half, c] = GetParam();
  Reset(ar);
  TurnOnExtrusionPage(cs, 30);
  const int j = HalfRow;
  ASSERT_GT(std::abs(cs.CP[0][j].y - cs.CP[HalfCol][j].y), 0.5f);
  Select({{half ? HalfCol : 0, j}});
  ExpectDragEqualsOneMove(cs, c.path, ZelkMove);
  if (c.back) ExpectCPNearDP(cs, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, ZelkDrag,
                         ::testing::Combine(::testing::Values(0, 4), ::testing::Bool(),
                                            ::testing::ValuesIn(kPaths)));

// ---- single moves ----

namespace {

struct SingleCase {
  const char* what;
  int ar, turn, snap, level;
  bool pair;  // both edit points of one row and one of another, else one point
  int dx, dy;
  uint64_t digest;
};
std::ostream& operator<<(std::ostream& os, const SingleCase& c) { return os << c.what; }

class ZelkSingleMove : public ZelkTableFixture<SingleCase> {};

}  // namespace

// The digests were taken from the move as it stood before a drag's moves
// started over from DP; one move from a model with DP = CP must not change.
TEST_P(ZelkSingleMove, SameModelAsRecorded) {
  const SingleCase c = GetParam();
  Reset(c.ar);
  if (c.turn != 0) TurnOnExtrusionPage(cs, c.turn);
  SnapGrid = c.snap;
  ViewLevel = c.level;
  const int j = HalfRow, k = HalfRow / 2;
  if (c.pair)
    Select({{0, j}, {HalfCol, j}, {HalfCol, k}, {0, Rows - 1}});
  else
    Select({{0, j}});
  ZelkMove(cs, c.dx, c.dy);
  EXPECT_EQ(MoveDigest(cs), c.digest) << std::hex << MoveDigest(cs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ZelkSingleMove,
    ::testing::Values(
        SingleCase{"33x33 one point", 0, 0, 0, 1, false, -10, 0, 0x15dd10b406116998ull},
        SingleCase{"33x33 one point turned", 0, 30, 0, 1, false, 12, -5, 0x1c2960756935f12bull},
        SingleCase{"33x33 pair turned", 0, 30, 0, 1, true, -7, 19, 0x92ebea87da117069ull},
        SingleCase{"33x33 pair turned snapped", 0, -45, 4, 1, true, 3, 5, 0x81d3a70c07d1e578ull},
        SingleCase{"33x33 pair beyond the edge", 0, 30, 0, 1, true, -200, 90, 0x8049c30d81f5f33full},
        SingleCase{"33x33 pair at level 4", 0, 10, 8, 4, true, 11, -3, 0xd757c428b612f7caull},
        SingleCase{"17x65 one point turned", 4, 30, 0, 1, false, 25, 8, 0x3eda816a9973a008ull},
        SingleCase{"65x17 pair turned", 1, 75, 0, 1, true, -6, -6, 0xdd7d44e13c4c2ba4ull},
        SingleCase{"257x5 pair", 3, 0, 0, 1, true, 8, 1, 0x378f3e90843fba5eull}));
