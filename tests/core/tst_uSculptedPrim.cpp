/*
 * Checks how the sculpted-prim control state is built and edited: ApplyAspectRatio sets the global
 * grid variables (Cols, Rows, HalfCol, TexWidth and the rest), NewCtrlState fills a state with the
 * default shape for a code, and UpdateCtrlState, ClampPoints, NormalizePoints, CopyCPToDP and
 * ClearSelection work only inside the current Cols x Rows grid. The grid globals are shared by
 * every test, so any test that picks a code other than 0 calls ApplyAspectRatio(0) at its end to
 * restore the 33 x 33 grid that later tests assume.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>

#include "uSculptedPrim.h"

using namespace tarven;

namespace {

// The state is heap-allocated; its point grids are indexed here up to column 256.
std::unique_ptr<TSPCtrlState> MakeState() { return std::make_unique<TSPCtrlState>(); }

// One expected row per aspect-ratio code. The texture sizes are (cells - 1) * 16, for example 33
// columns give 32 * 16 = 512, and edit1 equals halfCol.
struct GridRow {
  int ar, cols, rows, halfCol, halfRow, capRows, edit1, texW, texH;
};

// Lets gtest print a failing parameter as its code, such as AR4, rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const GridRow& g) { return os << "AR" << g.ar; }

class AspectRatioTable : public ::testing::TestWithParam<GridRow> {};

}  // namespace

// Also checks that GetGridSize reports the same column and row counts as the globals.
TEST_P(AspectRatioTable, ApplyAspectRatioSetsEveryGridVariable) {
  const GridRow g = GetParam();
  ApplyAspectRatio(g.ar);
  EXPECT_EQ(Cols, g.cols);
  EXPECT_EQ(Rows, g.rows);
  EXPECT_EQ(HalfCol, g.halfCol);
  EXPECT_EQ(HalfRow, g.halfRow);
  EXPECT_EQ(CapRows, g.capRows);
  EXPECT_EQ(EditColumns[0], 0);
  EXPECT_EQ(EditColumns[1], g.edit1);
  EXPECT_EQ(TexWidth, g.texW);
  EXPECT_EQ(TexHeight, g.texH);
  int32_t c = 0, r = 0;
  GetGridSize(g.ar, c, r);
  EXPECT_EQ(c, g.cols);
  EXPECT_EQ(r, g.rows);
  // Restores the 33 x 33 grid so that later tests see the default globals.
  ApplyAspectRatio(0);
}

// Codes 7 and -1 are outside 0..6 and fall back to the same 33 x 33 values as code 0.
INSTANTIATE_TEST_SUITE_P(
    AllCodes, AspectRatioTable,
    ::testing::Values(GridRow{0, 33, 33, 16, 16, 8, 16, 512, 512}, GridRow{1, 65, 17, 32, 8, 6, 32, 1024, 256},
                      GridRow{2, 129, 9, 64, 4, 2, 64, 2048, 128}, GridRow{3, 257, 5, 128, 2, 1, 128, 4096, 64},
                      GridRow{4, 17, 65, 8, 32, 8, 8, 256, 1024}, GridRow{5, 9, 129, 4, 64, 8, 4, 128, 2048},
                      GridRow{6, 5, 257, 2, 128, 8, 2, 64, 4096}, GridRow{7, 33, 33, 16, 16, 8, 16, 512, 512},
                      GridRow{-1, 33, 33, 16, 16, 8, 16, 512, 512}));

// The unknown code is still stored in AR, while the globals take the 33 x 33 fallback.
TEST(NewCtrlState, UnknownCodeKeepsCodeButUses33x33) {
  auto cs = MakeState();
  NewCtrlState(*cs, 7);
  EXPECT_EQ(cs->AR, 7);
  EXPECT_EQ(Cols, 33);
  EXPECT_EQ(Rows, 33);
  ApplyAspectRatio(0);
}

// Code 3 is 257 x 5: rows 0 and 4 are poles on the axis at z = -r and z = r, and rows 1 to 3 form
// rings of radius r at z = -r, 0 and r, with r = 96/127.
TEST(MakeDefaultShape, Code3IsPoleThreeRingsPole) {
  auto cs = MakeState();
  NewCtrlState(*cs, 3);
  const float r = static_cast<float>(96.0 / 127.0);
  for (int c : {0, 1, 64, 200, 256}) {
    EXPECT_FLOAT_EQ(std::hypot(cs->CP[c][0].x, cs->CP[c][0].y), 0.0f);
    EXPECT_FLOAT_EQ(cs->CP[c][0].z, -r);
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(std::hypot(cs->CP[c][j].x, cs->CP[c][j].y), r, 1e-6);
    EXPECT_FLOAT_EQ(cs->CP[c][1].z, -r);
    EXPECT_NEAR(cs->CP[c][2].z, 0.0f, 1e-7);
    EXPECT_FLOAT_EQ(cs->CP[c][3].z, r);
    EXPECT_FLOAT_EQ(std::hypot(cs->CP[c][4].x, cs->CP[c][4].y), 0.0f);
    EXPECT_FLOAT_EQ(cs->CP[c][4].z, r);
  }
  // Column 64 of 256 lies a quarter turn from +x.
  EXPECT_NEAR(cs->CP[64][2].x, 0.0, 1e-6);
  EXPECT_FLOAT_EQ(cs->CP[64][2].y, r);
  // The seam column repeats column 0.
  EXPECT_NEAR(cs->CP[256][2].x, cs->CP[0][2].x, 1e-6);
  EXPECT_NEAR(cs->CP[256][2].y, 0.0, 1e-6);
  ApplyAspectRatio(0);
}

// Code 2 is 129 x 9: the radius and z tables trace a can with half-radius rings next to each pole
// and side rows rising in steps of r/2.
TEST(MakeDefaultShape, Code2RowsMatchTheCan) {
  auto cs = MakeState();
  NewCtrlState(*cs, 2);
  const double r = 96.0 / 127.0;
  const double radius[9] = {0, r / 2, r, r, r, r, r, r / 2, 0};
  const double z[9] = {-r, -r, -r, -r / 2, 0, r / 2, r, r, r};
  for (int j = 0; j < 9; ++j) {
    EXPECT_NEAR(std::hypot(cs->CP[10][j].x, cs->CP[10][j].y), radius[j], 1e-6) << "row " << j;
    EXPECT_NEAR(cs->CP[10][j].z, z[j], 1e-6) << "row " << j;
  }
  ApplyAspectRatio(0);
}

// Code 0 is 33 x 33. The bottom cap grows by r/8 per row, so row 3 lies at 3r/8 and row 8 at r.
// Side rows 8 to 24 then rise by r/8, from -r at row 8 to -r + 16r/8 = r at row 24.
TEST(MakeDefaultShape, Code0CapsAndSideSteps) {
  auto cs = MakeState();
  NewCtrlState(*cs, 0);
  const double r = 96.0 / 127.0;
  // Stored values are the double results rounded to float32.
  EXPECT_EQ(cs->CP[0][0].z, static_cast<float>(-r));
  EXPECT_EQ(cs->CP[0][3].x, static_cast<float>(3 * r / 8));
  EXPECT_EQ(cs->CP[0][8].x, static_cast<float>(r));
  for (int j = 8; j <= 24; ++j) EXPECT_NEAR(cs->CP[5][j].z, -r + (j - 8) * r / 8, 1e-6);
  EXPECT_EQ(cs->CP[0][25].z, static_cast<float>(r));
  EXPECT_EQ(cs->CP[0][32].x, 0.0f);
  EXPECT_EQ(cs->Count, 0);
}

// Count and GP are recomputed from SP, so the stale 9 and {5, 5, 5} are overwritten by zero.
TEST(UpdateCtrlState, NoSelectionGivesZeroMean) {
  auto cs = MakeState();
  NewCtrlState(*cs, 0);
  cs->GP = {5, 5, 5};
  cs->Count = 9;
  UpdateCtrlState(*cs);
  EXPECT_EQ(cs->Count, 0);
  EXPECT_EQ(cs->GP.x, 0.0f);
  EXPECT_EQ(cs->GP.z, 0.0f);
}

// A pole is one point shared by every column. Selecting it in column 0 marks that row in every
// column, yet it counts only once.
TEST(UpdateCtrlState, SelectedPoleCountsOnceAndSpreads) {
  auto cs = MakeState();
  NewCtrlState(*cs, 0);
  cs->SP[0][0] = 1;
  UpdateCtrlState(*cs);
  EXPECT_EQ(cs->Count, 1);
  EXPECT_EQ(cs->GP.z, cs->CP[0][0].z);
  for (int c = 0; c < Cols; ++c) EXPECT_TRUE(cs->SP[c][0]) << c;
}

// With 33 columns, column 32 is the seam copy of column 0. A flag set only on the seam is cleared
// and not counted. Column 0's points are copied onto the seam, and the top pole value 0.9 is
// copied into every column.
TEST(UpdateCtrlState, SeamFlagAloneIsClearedAndCopiesAreSealed) {
  auto cs = MakeState();
  NewCtrlState(*cs, 0);
  cs->SP[32][10] = 1;
  cs->CP[0][10] = {0.1f, 0.2f, 0.3f};
  cs->CP[0][32] = {0.0f, 0.0f, 0.9f};
  UpdateCtrlState(*cs);
  EXPECT_EQ(cs->Count, 0);
  EXPECT_FALSE(cs->SP[32][10]);
  EXPECT_EQ(cs->CP[32][10].y, 0.2f);
  for (int c = 1; c < Cols; ++c) EXPECT_EQ(cs->CP[c][32].z, 0.9f);
}

// The mean is taken per axis: x = (0.5 + 0) / 2 = 0.25, y = (0 + 0.25) / 2 = 0.125 and z = (0 - 1)
// / 2 = -0.5.
TEST(UpdateCtrlState, MeanOfSelectedDistinctPoints) {
  auto cs = MakeState();
  NewCtrlState(*cs, 0);
  cs->CP[1][5] = {0.5f, 0.0f, 0.0f};
  cs->CP[2][5] = {0.0f, 0.25f, -1.0f};
  cs->SP[1][5] = 1;
  cs->SP[2][5] = 7;  // any non-zero byte selects
  UpdateCtrlState(*cs);
  EXPECT_EQ(cs->Count, 2);
  EXPECT_FLOAT_EQ(cs->GP.x, 0.25f);
  EXPECT_FLOAT_EQ(cs->GP.y, 0.125f);
  EXPECT_FLOAT_EQ(cs->GP.z, -0.5f);
}

// Each coordinate inside the grid is clamped to [-1, 1], so x -1.5 becomes -1, y 2 becomes 1 and z
// 0.5 is kept.
TEST(ClampPoints, ClampsUsedGridOnly) {
  auto cs = MakeState();
  NewCtrlState(*cs, 0);
  cs->CP[3][3] = {-1.5f, 2.0f, 0.5f};
  cs->CP[40][3] = {-1.5f, 2.0f, 0.5f};  // outside 33 x 33
  ClampPoints(cs->CP);
  EXPECT_EQ(cs->CP[3][3].x, -1.0f);
  EXPECT_EQ(cs->CP[3][3].y, 1.0f);
  EXPECT_EQ(cs->CP[3][3].z, 0.5f);
  EXPECT_EQ(cs->CP[40][3].x, -1.5f);
}

// A largest magnitude of exactly 1 leaves every byte of CP as it was.
TEST(NormalizePoints, InsideUnitCubeNothingChanges) {
  auto cs = MakeState();
  NewCtrlState(*cs, 0);
  cs->CP[4][4] = {-1.0f, 1.0f, 0.0f};
  auto copy = MakeState();
  std::memcpy(copy.get(), cs.get(), sizeof(TSPCtrlState));
  NormalizePoints(cs->CP);
  EXPECT_EQ(std::memcmp(copy->CP, cs->CP, sizeof(TControlPoints)), 0);
}

// Within the grid the largest magnitude is 2, so the point becomes (-1, 0.75, 0.25). The 8s at
// [100][100] lie outside the grid: they neither set the divisor nor change.
TEST(NormalizePoints, DividesByLargestMagnitudeAndLeavesUnusedAlone) {
  auto cs = MakeState();
  NewCtrlState(*cs, 0);
  cs->CP[4][4] = {-2.0f, 1.5f, 0.5f};
  cs->CP[100][100] = {8.0f, 8.0f, 8.0f};
  NormalizePoints(cs->CP);
  EXPECT_EQ(cs->CP[4][4].x, -1.0f);
  EXPECT_EQ(cs->CP[4][4].y, 0.75f);
  EXPECT_EQ(cs->CP[4][4].z, 0.25f);
  EXPECT_EQ(cs->CP[100][100].x, 8.0f);
}

TEST(CopyAndClear, TouchOnlyTheUsedGrid) {
  auto cs = MakeState();
  // Zeroing first makes any DP entry outside the copied region read 0.
  std::memset(cs.get(), 0, sizeof(TSPCtrlState));
  // At code 3 the used rows are 0 to 4, so row 6 lies outside the grid while row 4 lies inside it.
  NewCtrlState(*cs, 3);  // 257 x 5
  cs->SP[100][4] = 1;
  cs->SP[100][6] = 1;  // outside the used rows
  cs->CP[100][6] = {0.3f, 0.3f, 0.3f};
  CopyCPToDP(*cs);
  ClearSelection(cs->SP);
  EXPECT_FALSE(cs->SP[100][4]);
  EXPECT_TRUE(cs->SP[100][6]);
  EXPECT_EQ(cs->DP[100][4].z, cs->CP[100][4].z);
  EXPECT_EQ(cs->DP[100][6].x, 0.0f);
  ApplyAspectRatio(0);
}

// DP survives NewCtrlState unchanged. The selection, Count and GP are reset, and [200][3] is
// cleared because it lies inside the new 257 x 5 grid.
TEST(NewCtrlState, LeavesDPAndKeepsNothingOfTheOldSelection) {
  auto cs = MakeState();
  std::memset(cs.get(), 0, sizeof(TSPCtrlState));
  cs->DP[2][3] = {0.5f, -0.5f, 0.25f};
  cs->SP[2][3] = 1;
  cs->SP[200][3] = 1;  // used only at 257 x 5
  cs->Count = 4;
  cs->GP = {1, 2, 3};
  NewCtrlState(*cs, 3);
  EXPECT_EQ(cs->AR, 3);
  EXPECT_EQ(cs->DP[2][3].x, 0.5f);
  EXPECT_EQ(cs->DP[2][3].z, 0.25f);
  EXPECT_FALSE(cs->SP[2][3]);
  EXPECT_FALSE(cs->SP[200][3]);
  EXPECT_EQ(cs->Count, 0);
  EXPECT_EQ(cs->GP.z, 0.0f);
  ApplyAspectRatio(0);
}
