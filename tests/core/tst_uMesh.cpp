#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "uFreeForm.h"
#include "uMesh.h"
#include "uReg.h"
#include "uSculptedPrim.h"

using namespace tarven;

namespace {

// Puts the level of detail and the grid back after each test.
class MeshTest : public ::testing::Test {
 protected:
  std::unique_ptr<TSPCtrlState> cs = std::make_unique<TSPCtrlState>();
  TFreeForm ff;
  void TearDown() override {
    ViewLevel = 1;
    ApplyAspectRatio(0);
  }
};

struct LevelCase {
  int ar, level, step, d, m;  // step: the grid step the level gives
};
std::ostream& operator<<(std::ostream& os, const LevelCase& c) {
  return os << "AR" << c.ar << "_L" << c.level;
}

class MeshLevels : public MeshTest, public ::testing::WithParamInterface<LevelCase> {};

double Dot(const TVector3f& a, const TVector3f& b) {
  return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}
double Length(const TVector3f& a) { return std::sqrt(Dot(a, a)); }

}  // namespace

TEST_P(MeshLevels, CountsPositionsAndTexCoords) {
  const LevelCase c = GetParam();
  NewCtrlState(*cs, c.ar);
  // Mark each point so the vertex order can be traced back to the grid.
  for (int col = 0; col < Cols; ++col)
    for (int row = 0; row < Rows; ++row) cs->CP[col][row] = TVector3f{float(col), float(row) / 1000.0f, 0.5f};
  ViewLevel = c.level;
  BuildMesh(cs->CP, ff);

  ASSERT_EQ(ff.Vertices.size(), size_t(c.d * c.m));
  ASSERT_EQ(ff.TexCoords.size(), ff.Vertices.size());
  ASSERT_EQ(ff.Normals.size(), ff.Vertices.size());
  ASSERT_EQ(ff.Indices.size(), size_t(6 * (c.d - 1) * (c.m - 1)));
  for (uint32_t i : ff.Indices) ASSERT_LT(i, ff.Vertices.size());

  for (int e = 0; e < c.m; ++e) {
    for (int f = 0; f < c.d; ++f) {
      const size_t v = size_t(e * c.d + f);
      const int col = c.step * f, row = c.step * e;
      // Half turn about y: (x, y, z) -> (-x, y, -z).
      EXPECT_EQ(ff.Vertices[v].x, -float(col));
      EXPECT_EQ(ff.Vertices[v].y, float(row) / 1000.0f);
      EXPECT_EQ(ff.Vertices[v].z, -0.5f);
      EXPECT_FLOAT_EQ(ff.TexCoords[v].s, -float(col) / float(Cols - 1));
      EXPECT_FLOAT_EQ(ff.TexCoords[v].t, -float(row) / float(Rows - 1));
    }
  }
  // The last ring point is the seam column, the last ring the top pole row.
  EXPECT_EQ(ff.Vertices[size_t(c.d - 1)].x, -float(Cols - 1));
  EXPECT_EQ(ff.Vertices.back().y, float(Rows - 1) / 1000.0f);
  EXPECT_EQ(ff.TexCoords.front().s, 0.0f);
  EXPECT_EQ(ff.TexCoords.front().t, 0.0f);
  EXPECT_EQ(ff.TexCoords.back().s, -1.0f);
  EXPECT_EQ(ff.TexCoords.back().t, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    AllRatiosAndLevels, MeshLevels,
    ::testing::Values(LevelCase{0, 1, 1, 33, 33}, LevelCase{0, 2, 2, 17, 17}, LevelCase{0, 4, 4, 9, 9},
                      LevelCase{1, 1, 1, 65, 17}, LevelCase{1, 2, 2, 33, 9}, LevelCase{1, 4, 4, 17, 5},
                      LevelCase{2, 1, 1, 129, 9}, LevelCase{2, 2, 2, 65, 5}, LevelCase{2, 4, 4, 33, 3},
                      LevelCase{3, 1, 1, 257, 5}, LevelCase{3, 2, 2, 129, 3}, LevelCase{3, 4, 4, 65, 2},
                      LevelCase{4, 1, 1, 17, 65}, LevelCase{4, 2, 2, 9, 33}, LevelCase{4, 4, 4, 5, 17},
                      LevelCase{5, 1, 1, 9, 129}, LevelCase{5, 2, 2, 5, 65}, LevelCase{5, 4, 4, 3, 33},
                      LevelCase{6, 1, 1, 5, 257}, LevelCase{6, 2, 2, 3, 129}, LevelCase{6, 4, 4, 2, 65},
                      // A stored level that divides no grid is drawn at Near.
                      LevelCase{0, 3, 1, 33, 33}, LevelCase{0, 0, 1, 33, 33}));

TEST_F(MeshTest, KnownCountsAtNearAndMiddle) {
  NewCtrlState(*cs, 0);
  BuildMesh(cs->CP, ff);
  EXPECT_EQ(ff.Vertices.size(), 1089u);
  EXPECT_EQ(ff.Indices.size() / 3, 2048u);
  ViewLevel = 2;
  BuildMesh(cs->CP, ff);  // rebuilt, not appended
  EXPECT_EQ(ff.Vertices.size(), 17u * 17u);
  EXPECT_EQ(ff.Indices.size() / 3, 512u);
  ApplyAspectRatio(3);
  NewCtrlState(*cs, 3);
  ViewLevel = 4;
  BuildMesh(cs->CP, ff);
  EXPECT_EQ(ff.Indices.size() / 3, 128u);
}

TEST_F(MeshTest, TrianglesOfTheFirstCellsInOrder) {
  NewCtrlState(*cs, 0);
  BuildMesh(cs->CP, ff);
  const std::vector<uint32_t> first(ff.Indices.begin(), ff.Indices.begin() + 12);
  EXPECT_EQ(first, (std::vector<uint32_t>{0, 34, 33, 0, 1, 34, 1, 35, 34, 1, 2, 35}));
  // First cell of the second ring.
  const size_t second = size_t(6 * 32);
  const std::vector<uint32_t> ring(ff.Indices.begin() + long(second), ff.Indices.begin() + long(second) + 6);
  EXPECT_EQ(ring, (std::vector<uint32_t>{33, 67, 66, 33, 34, 67}));
  // The pole cell's second triangle has two copies of the pole: kept, no area.
  const TVector3f& a = ff.Vertices[ff.Indices[3]];
  const TVector3f& b = ff.Vertices[ff.Indices[4]];
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

TEST_F(MeshTest, NormalsOfTheDefaultShapePointOutward) {
  for (int ar = 0; ar <= 6; ++ar) {
    for (int level : {1, 2, 4}) {
      NewCtrlState(*cs, ar);
      ViewLevel = level;
      BuildMesh(cs->CP, ff);
      const int d = (Cols - 1) / level + 1, m = (Rows - 1) / level + 1;
      for (const TVector3f& n : ff.Normals)
        ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z));
      // Fewer than four columns or three rings make a flat or line-like mesh.
      if (d < 5 || m < 3) continue;
      // The last bottom and first top pole copy touch only triangles without area.
      const size_t lonelyBottom = size_t(d - 1), lonelyTop = size_t((m - 1) * d);
      for (size_t v : {lonelyBottom, lonelyTop}) EXPECT_EQ(Length(ff.Normals[v]), 0.0);
      for (size_t v = 0; v < ff.Vertices.size(); ++v) {
        if (v == lonelyBottom || v == lonelyTop) continue;
        const TVector3f& n = ff.Normals[v];
        EXPECT_GT(Dot(n, ff.Vertices[v]) / Length(ff.Vertices[v]), 0.3)
            << "AR " << ar << " L " << level << " v " << v;
      }
    }
  }
}

TEST_F(MeshTest, NormalsAreMeansOfTheFacesAround) {
  NewCtrlState(*cs, 0);
  BuildMesh(cs->CP, ff);
  const int d = 33;
  // The bottom cap is flat; in mesh coordinates it faces +z. The pole copies
  // take only their one triangle with area, so they stay unit length.
  for (int f = 0; f + 1 < d; ++f) {
    const TVector3f& n = ff.Normals[size_t(f)];
    EXPECT_NEAR(n.x, 0.0, 1e-6);
    EXPECT_NEAR(n.y, 0.0, 1e-6);
    EXPECT_NEAR(n.z, 1.0, 1e-6);
  }
  // Mid-side ring, column 8 (angle 90 degrees): model +y, mesh +y; the mean
  // of the four face normals around is a little shorter than one.
  const TVector3f& n = ff.Normals[size_t(16 * d + 8)];
  EXPECT_NEAR(n.x, 0.0, 1e-6);
  EXPECT_NEAR(n.z, 0.0, 1e-6);
  EXPECT_NEAR(n.y, std::cos(M_PI / 32.0), 1e-5);
}

TEST_F(MeshTest, CollapsedShapeGivesZeroNormalsNotNaN) {
  NewCtrlState(*cs, 0);
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) cs->CP[c][r] = TVector3f{0.25f, 0.25f, 0.25f};
  BuildMesh(cs->CP, ff);
  ASSERT_EQ(ff.Normals.size(), 1089u);
  for (const TVector3f& n : ff.Normals) {
    EXPECT_EQ(n.x, 0.0f);
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_EQ(n.z, 0.0f);
  }
}

TEST_F(MeshTest, BuildNotifiesOnceAndSwallowsErrors) {
  NewCtrlState(*cs, 0);
  int calls = 0;
  ff.OnChanged = [&calls] {
    ++calls;
    throw std::runtime_error("view failed");
  };
  EXPECT_NO_THROW(BuildMesh(cs->CP, ff));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ff.MeshRevision, 1u);
  EXPECT_EQ(ff.TextureRevision, 0u);
  EXPECT_EQ(ff.Vertices.size(), 1089u);
}

TEST_F(MeshTest, RefreshMeshCopiesUsedPointsToDPThenBuilds) {
  NewCtrlState(*cs, 3);
  const TVector3f marker{9.0f, 9.0f, 9.0f};
  for (int c = 0; c < kMaxGrid; ++c)
    for (int r = 0; r < kMaxGrid; ++r) cs->DP[c][r] = marker;
  cs->CP[5][2] = TVector3f{0.5f, -0.25f, 0.125f};
  RefreshMesh(*cs, ff);
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) ASSERT_EQ(std::memcmp(&cs->DP[c][r], &cs->CP[c][r], sizeof(TVector3f)), 0);
  EXPECT_EQ(cs->DP[0][Rows].x, 9.0f);  // beyond the used grid: untouched
  ASSERT_EQ(ff.Vertices.size(), 257u * 5u);
  const TVector3f& v = ff.Vertices[size_t(2 * 257 + 5)];
  EXPECT_EQ(v.x, -0.5f);
  EXPECT_EQ(v.y, -0.25f);
  EXPECT_EQ(v.z, -0.125f);
}
