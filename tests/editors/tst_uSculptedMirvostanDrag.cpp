// Extrusion page: a drag is as many moves as the mouse makes, each from the
// press point; the model after the last depends on its delta only. And the
// results of single moves, recorded as digests of the model.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <tuple>

#include "DragCompare.h"
#include "MirvostanFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

struct PathCase {
  const char* what;
  int snap;
  DragPath path;
  bool back;  // ends where it started: every point near DP
};
std::ostream& operator<<(std::ostream& os, const PathCase& c) { return os << c.what; }

const PathCase kPaths[] = {
    {"out and back", 0, {{20, 0}, {0, 0}}, true},
    {"click with jitter", 0, {{1, 0}, {0, 1}, {0, 0}}, true},
    {"wandering back to the press point", 0, {{7, 3}, {-15, 22}, {30, -40}, {-2, 1}, {0, 0}}, true},
    // The last delta snaps the moved points back onto their DP.
    {"wandering, snapped back", 4, {{20, -9}, {-13, 30}, {1, 1}}, false},
};

using DragCase = std::tuple<int, int, PathCase>;  // aspect ratio, symmetry, path

class MirvostanDrag : public MirvostanTableFixture<DragCase> {};

}  // namespace

// A rim point and an inner point of another column, with every symmetry.
TEST_P(MirvostanDrag, EndsAsOneMoveByTheLastDelta) {
  const auto& [ar, symmetry, c] = GetParam();
  Reset(ar);
  Symmetry = symmetry;
  SnapGrid = c.snap;
  Select({{0, CapRows}, {3, CapRows - 1}});
  // The drag starts from points on the snap grid, as after an earlier drag.
  SnapToGrid(cs);
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
  ExpectDragEqualsOneMove(cs, c.path, MirvostanMove);
  if (c.back) ExpectCPNearDP(cs, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, MirvostanDrag,
                         ::testing::Combine(::testing::Values(0, 1), ::testing::Values(0, 1, 2, 3),
                                            ::testing::ValuesIn(kPaths)));

// ---- single moves ----

namespace {

enum class Pick { RimAndInner, Pole, Ring };

struct SingleCase {
  const char* what;
  int ar, symmetry, snap;
  Pick pick;
  bool twisted;  // top cap turned against the bottom cap beforehand
  int dx, dy;
  uint64_t digest;
};
std::ostream& operator<<(std::ostream& os, const SingleCase& c) { return os << c.what; }

class MirvostanSingleMove : public MirvostanTableFixture<SingleCase> {};

}  // namespace

// The digests were taken from the move as it stood before a drag's moves
// started over from DP; one move from a model with DP = CP must not change.
TEST_P(MirvostanSingleMove, SameModelAsRecorded) {
  const SingleCase c = GetParam();
  Reset(c.ar);
  Symmetry = c.symmetry;
  SnapGrid = c.snap;
  if (c.twisted) {
    MirvostanTwist(cs, CapRows + 1, Rows - 2, 40.0);
    CopyCPToDP(cs);
  }
  switch (c.pick) {
    case Pick::RimAndInner:
      Select({{0, CapRows}, {3, CapRows - 1}, {5, CapRows}});
      break;
    case Pick::Pole:
      Select({{0, 0}});
      break;
    case Pick::Ring:
      for (int i = 0; i < Cols; i += 2) cs.SP[i][CapRows] = 1;
      UpdateCtrlState(cs);
      break;
  }
  MirvostanMove(cs, c.dx, c.dy);
  EXPECT_EQ(MoveDigest(cs), c.digest) << std::hex << MoveDigest(cs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MirvostanSingleMove,
    ::testing::Values(
        SingleCase{"33x33 none", 0, 0, 0, Pick::RimAndInner, false, 13, -7, 0xdb0e2508d252bf97ull},
        SingleCase{"33x33 mirror", 0, 1, 0, Pick::RimAndInner, false, 13, -7, 0x807e45e711184f23ull},
        SingleCase{"33x33 rotation", 0, 2, 0, Pick::RimAndInner, false, -9, 21, 0xea19ccb802dc77edull},
        SingleCase{"33x33 4 rotation", 0, 3, 0, Pick::RimAndInner, false, 13, -7, 0x04fab02b0be4a6f3ull},
        SingleCase{"33x33 4 rotation snapped", 0, 3, 4, Pick::RimAndInner, false, 13, -7,
                   0x03ebd2d94588d39eull},
        SingleCase{"33x33 mirror twisted", 0, 1, 0, Pick::RimAndInner, true, -30, 11, 0x8fcf8449b2189bfaull},
        SingleCase{"33x33 beyond the edge", 0, 2, 0, Pick::RimAndInner, false, -200, 300,
                   0x6ca22361f8df28a6ull},
        SingleCase{"33x33 centre", 0, 0, 0, Pick::Pole, true, 9, 4, 0xa9f3a57b719515fcull},
        SingleCase{"33x33 half the rim", 0, 1, 0, Pick::Ring, false, 6, 6, 0xfb955fde3c261f83ull},
        SingleCase{"65x17 mirror snapped", 1, 1, 8, Pick::RimAndInner, false, 13, -7, 0xb2fe31e0894b2840ull},
        SingleCase{"65x17 4 rotation twisted", 1, 3, 0, Pick::RimAndInner, true, -4, -17,
                   0x39b9b186f355e152ull},
        SingleCase{"257x5 rotation", 3, 2, 0, Pick::RimAndInner, false, 13, -7, 0x6308b905ddb06670ull},
        SingleCase{"257x5 half the rim", 3, 3, 0, Pick::Ring, true, -5, 2, 0x2b2d6a15df850aa6ull},
        SingleCase{"17x65 none", 4, 0, 0, Pick::RimAndInner, true, 25, 25, 0x647baa464c13d245ull}));
