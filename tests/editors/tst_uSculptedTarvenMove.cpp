// Lathe page: moves, snapping, clamping, the radius setter, the ring update
// and the grid builder, in model values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <ostream>

#include "LatheFixture.h"

using namespace tarven;
using namespace tarven::test;

namespace {

// A full turn in radians; the ring tests place column i at angle kTurn * i / (Cols - 1), so column
// 0 and the seam column Cols - 1 both sit at angle 0.
constexpr double kTurn = 2.0 * std::numbers::pi;

// Row 12 of the can becomes the profile point (0.3, 0.4, 0.1), radius 0.5, with
// an elliptic, turned ring, so that a scaled ring is told from a rebuilt one.
void ShapeRow12(TSPCtrlState& s) {
  // Radius 0.5 in direction (0.6, 0.8). The ring is an ellipse (half-axes 0.5 and 0.25) turned by
  // 0.2 rad, so a move that rebuilt a circle would not match the DP * k expectations below.
  s.CP[0][12] = {0.3f, 0.4f, 0.1f};
  for (int i = 1; i < Cols - 1; ++i) {
    const double a = kTurn * i / (Cols - 1) + 0.2;
    s.CP[i][12] = {static_cast<float>(0.5 * std::cos(a)), static_cast<float>(0.25 * std::sin(a)), 0.1f};
  }
  // Copying into DP makes this shape the base that moves are measured from and that the
  // expectations scale.
  UpdateCtrlState(s);
  CopyCPToDP(s);
}

void ExpectPoint(const TVector3f& p, double x, double y, double z, double tol = 1e-6) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

}  // namespace

// The move (10, 5) adds 10/127 to the radius along (0.6, 0.8): r = 0.57874, so x = 0.34724 and y =
// 0.46299. z drops by 5/127 to 0.06063, because screen Y grows downward. The ring is scaled by k =
// 1.1575.
TEST_F(LatheFixture, MoveKeepsDirectionAndScalesRing) {
  ShapeRow12(cs);
  Select({12});
  TarvenMove(cs, 10, 5);
  const double r = 0.5 + 10.0 / 127.0;
  ExpectPoint(cs.CP[0][12], r * 0.6, r * 0.8, 0.1 - 5.0 / 127.0);
  const double k = r / 0.5;
  for (int i = 1; i < Cols - 1; ++i)
    ExpectPoint(cs.CP[i][12], cs.DP[i][12].x * k, cs.DP[i][12].y * k, cs.CP[0][12].z);
  // The seam column must equal the profile bit for bit. The neighbouring rows 11 and 13 stay as
  // they were in DP.
  EXPECT_EQ(std::memcmp(&cs.CP[Cols - 1][12], &cs.CP[0][12], sizeof(TVector3f)), 0);
  for (int c = 0; c < Cols; ++c) {
    EXPECT_EQ(std::memcmp(&cs.CP[c][11], &cs.DP[c][11], sizeof(TVector3f)), 0) << c;
    EXPECT_EQ(std::memcmp(&cs.CP[c][13], &cs.DP[c][13], sizeof(TVector3f)), 0) << c;
  }
  EXPECT_EQ(cs.Count, 1);
  EXPECT_FLOAT_EQ(cs.GP.x, cs.CP[0][12].x);
}

// A point on the axis has no direction, so it moves along +x. Its ring becomes a regular circle of
// radius 10/127 starting at angle 0, without the 0.2 offset.
TEST_F(LatheFixture, MoveFromAxisBuildsRegularCircle) {
  cs.CP[0][12] = {0.0f, 0.0f, 0.2f};
  CopyCPToDP(cs);
  Select({12});
  TarvenMove(cs, 10, 0);
  const double r = 10.0 / 127.0;
  EXPECT_EQ(cs.CP[0][12].x, static_cast<float>(r));
  EXPECT_EQ(cs.CP[0][12].y, 0.0f);
  EXPECT_EQ(cs.CP[0][12].z, 0.2f);
  for (int i = 1; i < Cols - 1; ++i) {
    const double a = kTurn * i / (Cols - 1);
    ExpectPoint(cs.CP[i][12], r * std::cos(a), r * std::sin(a), 0.2);
  }
}

// r = 0.5 - 0.7874 = -0.2874 puts the point at (-0.1724, -0.2299), on the other side. The ring is
// scaled by |r| / 0.5 = 0.5748 and keeps its orientation.
TEST_F(LatheFixture, MoveAcrossAxisFlipsPointButNotRing) {
  ShapeRow12(cs);
  Select({12});
  TarvenMove(cs, -100, 0);
  const double r = 0.5 - 100.0 / 127.0;  // negative
  ExpectPoint(cs.CP[0][12], r * 0.6, r * 0.8, 0.1);
  const double k = -r / 0.5;
  for (int i = 1; i < Cols - 1; ++i)
    ExpectPoint(cs.CP[i][12], cs.DP[i][12].x * k, cs.DP[i][12].y * k, 0.1);
}

// dx is dropped for the poles: every column of rows 0 and 32 stays at x = y = 0, and only z moves
// by -10/127.
TEST_F(LatheFixture, DraggedPoleMovesAlongAxisOnly) {
  Select({0, 32});
  TarvenMove(cs, 20, 10);
  for (int c = 0; c < Cols; ++c) {
    ExpectPoint(cs.CP[c][0], 0.0, 0.0, cs.DP[0][0].z - 10.0 / 127.0);
    ExpectPoint(cs.CP[c][32], 0.0, 0.0, cs.DP[0][32].z - 10.0 / 127.0);
  }
}

// At level 2 row 11 is hidden, so it stays byte-identical even though it is selected.
TEST_F(LatheFixture, MoveSkipsRowsNotShown) {
  ViewLevel = 2;
  Select({10, 11});
  TarvenMove(cs, 0, 6);
  EXPECT_NEAR(cs.CP[0][10].z, cs.DP[0][10].z - 6.0 / 127.0, 1e-6);
  for (int c = 0; c < Cols; ++c) EXPECT_EQ(std::memcmp(&cs.CP[c][11], &cs.DP[c][11], sizeof(TVector3f)), 0) << c;
}

// Clamping acts per coordinate to [-1, 1], so the far ring points land on the square's edges and
// corners rather than on a circle.
TEST_F(LatheFixture, MoveClampsProfileAndRings) {
  Select({12});
  TarvenMove(cs, 200, -300);
  ExpectPoint(cs.CP[0][12], 1.0, 0.0, 1.0);
  ExpectPoint(cs.CP[4][12], 1.0, 1.0, 1.0);  // 45 degrees, radius 2.3
  EXPECT_EQ(cs.CP[8][12].y, 1.0f);           // 90 degrees
  EXPECT_EQ(cs.CP[16][12].x, -1.0f);         // 180 degrees
}

// ---- no accumulation, with and without snapping ----

class LatheDrag : public LatheTableFixture<int> {};

// Each move is measured from DP, the drag's start, not from the last result. Three moves therefore
// give the same grid as the last one alone, with or without snapping.
TEST_P(LatheDrag, MovesOfOneDragDoNotAccumulate) {
  SnapGrid = GetParam();
  ShapeRow12(cs);
  Select({0, 5, 12, 30});
  // A byte copy of the whole state taken before any move, as the single-move reference.
  auto once = std::make_unique<TSPCtrlState>();
  std::memcpy(once.get(), &cs, sizeof(TSPCtrlState));

  TarvenMove(cs, 5, 3);
  TarvenMove(cs, 17, -40);
  TarvenMove(cs, -7, 12);
  TarvenMove(*once, -7, 12);
  EXPECT_TRUE(SameUsedGrid(cs.CP, once->CP));
  EXPECT_FALSE(SameUsedGrid(cs.CP, cs.DP));
}

INSTANTIATE_TEST_SUITE_P(SnapSteps, LatheDrag, ::testing::Values(0, 1, 4, 8));

// ---- snapping ----

struct SnapCase {
  // snap is the grid step in pixels at zoom 1, that is snap/127 in model units; dx and dy are
  // pixel moves.
  int snap, dx, dy;
};
std::ostream& operator<<(std::ostream& os, const SnapCase& c) {
  return os << "snap " << c.snap << " by (" << c.dx << ", " << c.dy << ")";
}

class LatheSnap : public LatheTableFixture<SnapCase> {};

// The moved point ends at the snapped value of its unsnapped position; its
// ring follows the snapped radius.
TEST_P(LatheSnap, MovedPointEndsOnGrid) {
  const SnapCase c = GetParam();
  ShapeRow12(cs);
  Select({12});
  auto plain = std::make_unique<TSPCtrlState>();
  std::memcpy(plain.get(), &cs, sizeof(TSPCtrlState));
  TarvenMove(*plain, c.dx, c.dy);  // SnapGrid is 0 here

  SnapGrid = c.snap;
  TarvenMove(cs, c.dx, c.dy);
  const float s = static_cast<float>(c.snap / 127.0);
  // Mirrors the float division, then rounds to nearest. For snap 4, s = 0.031496, so v = 0.1 gives
  // 3.175, which rounds to 3 and yields 0.09449.
  auto snapped = [s](float v) {
    return static_cast<float>(std::nearbyint(static_cast<double>(static_cast<float>(v / s))) * s);
  };
  const TVector3f& p = cs.CP[0][12];
  const TVector3f& u = plain->CP[0][12];
  EXPECT_EQ(p.x, snapped(u.x));
  EXPECT_EQ(p.y, snapped(u.y));
  EXPECT_EQ(p.z, snapped(u.z));
  // Each coordinate lies within 1e-4 steps of a whole multiple of snap/127.
  for (float v : {p.x, p.y, p.z}) EXPECT_NEAR(v * 127.0 / c.snap, std::nearbyint(v * 127.0 / c.snap), 1e-4);
  // The ring scale uses the snapped radius over the DP radius 0.5.
  const double k = RadiusOf(p) / 0.5;
  for (int i = 1; i < Cols - 1; ++i)
    ExpectPoint(cs.CP[i][12], cs.DP[i][12].x * k, cs.DP[i][12].y * k, p.z);
}

INSTANTIATE_TEST_SUITE_P(Table, LatheSnap,
                         ::testing::Values(SnapCase{4, 3, 0}, SnapCase{4, 7, -9}, SnapCase{8, 13, 21},
                                           SnapCase{1, 5, 5}, SnapCase{3, -2, 1}));

// ---- TarvenSetRadius ----

TEST_F(LatheFixture, SetRadiusKeepsDirection) {
  ShapeRow12(cs);
  // The direction (0.6, 0.8) is kept: 0.8 * 0.6 = 0.48 and 0.8 * 0.8 = 0.64, with z untouched.
  TarvenSetRadius(cs, 12, 0.8);
  ExpectPoint(cs.CP[0][12], 0.48, 0.64, 0.1);
}

TEST_F(LatheFixture, SetRadiusOnAxisPointsAlongX) {
  cs.CP[0][12] = cs.DP[0][12] = {0.0f, 0.0f, 0.3f};
  TarvenSetRadius(cs, 12, 0.25);
  EXPECT_EQ(cs.CP[0][12].x, 0.25f);
  EXPECT_EQ(cs.CP[0][12].y, 0.0f);
}

// The divisor is the DP radius, the direction that of CP.
TEST_F(LatheFixture, SetRadiusScalesCurrentPointByDPRadius) {
  // CP (0, 0.25) is scaled by 0.8 / 0.5 = 1.6 to give (0, 0.4). Dividing by CP's own radius would
  // give 0.8 instead.
  cs.DP[0][12] = {0.5f, 0.0f, 0.0f};
  cs.CP[0][12] = {0.0f, 0.25f, 0.0f};
  TarvenSetRadius(cs, 12, 0.8);
  ExpectPoint(cs.CP[0][12], 0.0, 0.4, 0.0);
}

TEST_F(LatheFixture, SetRadiusWritesOnlyXYAndDoesNotClamp) {
  auto before = std::make_unique<TSPCtrlState>();
  std::memcpy(before.get(), &cs, sizeof(TSPCtrlState));
  // -2 lies outside [-1, 1] yet is written as is. Restoring the profile point then leaves the
  // state byte-equal to the copy, so nothing else was written.
  TarvenSetRadius(cs, 12, -2.0);
  ExpectPoint(cs.CP[0][12], -2.0, 0.0, before->CP[0][12].z);
  cs.CP[0][12] = before->CP[0][12];
  EXPECT_EQ(std::memcmp(&cs, before.get(), sizeof(TSPCtrlState)), 0);
}

// ---- TarvenUpdateRings ----

TEST_F(LatheFixture, UpdateRingsPinsOnlySelectedPoles) {
  // Both poles are off the axis, but only the selected pole 0 is pulled to x = y = 0; its z stays.
  cs.CP[0][0] = {0.2f, 0.1f, -0.5f};
  cs.CP[0][32] = {0.2f, 0.1f, 0.5f};
  cs.SP[0][0] = 1;
  TarvenUpdateRings(cs);
  ExpectPoint(cs.CP[0][0], 0.0, 0.0, -0.5);
  ExpectPoint(cs.CP[0][32], 0.2, 0.1, 0.5);
}

// Row 11 is not shown at level 4 and is still updated; column 0 and the seam
// are not written, unselected rows not touched.
TEST_F(LatheFixture, UpdateRingsFollowsEverySelectedRow) {
  ViewLevel = 4;
  cs.SP[0][11] = 1;
  // Doubling x doubles the radius, so the ring becomes DP scaled by 2 and takes z from the
  // profile. The 9s and 7s mark the seam and row 13, which must stay unwritten.
  cs.CP[0][11].x *= 2.0f;
  cs.CP[0][11].z = 0.05f;
  cs.CP[Cols - 1][11] = {9.0f, 9.0f, 9.0f};
  cs.CP[3][13] = {7.0f, 7.0f, 7.0f};
  const TVector3f profile = cs.CP[0][11];
  TarvenUpdateRings(cs);
  EXPECT_EQ(std::memcmp(&cs.CP[0][11], &profile, sizeof(TVector3f)), 0);
  ExpectPoint(cs.CP[Cols - 1][11], 9.0, 9.0, 9.0);
  ExpectPoint(cs.CP[3][13], 7.0, 7.0, 7.0);
  for (int i = 1; i < Cols - 1; ++i) ExpectPoint(cs.CP[i][11], cs.DP[i][11].x * 2, cs.DP[i][11].y * 2, 0.05);
}

// ---- TarvenBuildGrid ----

class LatheBuildGrid : public LatheTableFixture<int> {};

// Reset(code) sets the grid size for each of the codes 0..6. Row 1 gets a negative x to show the
// ring radius is |x|.
TEST_P(LatheBuildGrid, EveryColumnFollowsProfile) {
  Reset(GetParam());
  const int top = Rows - 1;
  cs.CP[0][0] = {0.2f, 0.0f, -0.9f};
  cs.CP[0][top] = {0.1f, 0.05f, 0.95f};
  for (int j = 1; j < top; ++j) {
    const float r = static_cast<float>(0.1 + 0.8 * j / top);
    cs.CP[0][j] = {j == 1 ? -r : r, 0.0f, static_cast<float>(-0.8 + 1.6 * j / top)};
  }
  TarvenBuildGrid(cs.CP);
  for (int i = 1; i < Cols; ++i) {
    // The poles are copied whole to every column, off-axis x and y included.
    ASSERT_EQ(std::memcmp(&cs.CP[i][0], &cs.CP[0][0], sizeof(TVector3f)), 0) << i;
    ASSERT_EQ(std::memcmp(&cs.CP[i][top], &cs.CP[0][top], sizeof(TVector3f)), 0) << i;
  }
  for (int j = 1; j < top; ++j) {
    const double r = std::fabs(cs.CP[0][j].x);
    for (int i = 1; i < Cols - 1; ++i) {
      const double a = kTurn * i / (Cols - 1);
      ExpectPoint(cs.CP[i][j], r * std::cos(a), r * std::sin(a), cs.CP[0][j].z, 2e-6);
    }
    ASSERT_EQ(std::memcmp(&cs.CP[Cols - 1][j], &cs.CP[0][j], sizeof(TVector3f)), 0) << j;
  }
}

INSTANTIATE_TEST_SUITE_P(AllCodes, LatheBuildGrid, ::testing::Values(0, 1, 2, 3, 4, 5, 6));

TEST_F(LatheFixture, BuildGridCollapsesColumnOnAxis) {
  // Only column 0 feeds the rebuild: this on-axis point with a foreign z is replaced by row 5's
  // ring point, and column 4 gets a radius above 0.1.
  cs.CP[3][5] = {0.0f, 0.0f, 0.7f};
  TarvenBuildGrid(cs.CP);
  ExpectPoint(cs.CP[3][5], 0.0, 0.0, cs.CP[0][5].z);
  EXPECT_GT(RadiusOf(cs.CP[4][5]), 0.1);
}

TEST_F(LatheFixture, BuildGridWritesOnlyCP) {
  Select({3});
  auto before = std::make_unique<TSPCtrlState>();
  std::memcpy(before.get(), &cs, sizeof(TSPCtrlState));
  cs.CP[0][7].x = 0.5f;
  TarvenBuildGrid(cs.CP);
  // The rebuild leaves DP, SP and Count alone; only CP changes, and row 7's ring follows the new
  // profile radius 0.5.
  EXPECT_EQ(std::memcmp(&cs.DP, &before->DP, sizeof(TControlPoints)), 0);
  EXPECT_EQ(std::memcmp(&cs.SP, &before->SP, sizeof(TSelectedPoints)), 0);
  EXPECT_EQ(cs.Count, before->Count);
  EXPECT_NEAR(RadiusOf(cs.CP[9][7]), 0.5, 1e-6);
}
