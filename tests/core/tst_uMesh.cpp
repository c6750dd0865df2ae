#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
        // Pole copies are shortened by their flat triangles: compare directions.
        EXPECT_GT(Dot(n, ff.Vertices[v]) / (Length(n) * Length(ff.Vertices[v])), 0.3)
            << "AR " << ar << " L " << level << " v " << v;
      }
    }
  }
}

TEST_F(MeshTest, NormalsAreMeansOfTheFacesAround) {
  NewCtrlState(*cs, 0);
  BuildMesh(cs->CP, ff);
  const int d = 33;
  // The bottom cap is flat; in mesh coordinates it faces +z. A triangle
  // without area adds nothing but still counts: the first pole copy has one
  // triangle with area of two, the inner copies one of three.
  for (int f = 0; f + 1 < d; ++f) {
    const TVector3f& n = ff.Normals[size_t(f)];
    EXPECT_NEAR(n.x, 0.0, 1e-6);
    EXPECT_NEAR(n.y, 0.0, 1e-6);
    EXPECT_NEAR(n.z, f == 0 ? 1.0 / 2.0 : 1.0 / 3.0, 1e-6) << f;
  }
  // Ring 1 next to the pole: six triangles, one of them the pole cell's
  // flat one, and five flat cap faces facing +z.
  const TVector3f& rim = ff.Normals[size_t(d + 5)];
  EXPECT_NEAR(rim.x, 0.0, 1e-6);
  EXPECT_NEAR(rim.y, 0.0, 1e-6);
  EXPECT_NEAR(rim.z, 5.0 / 6.0, 1e-6);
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

// ---- textures ----

namespace {

constexpr QRgb kWhite = 0xffffffff, kRed = 0xffff0000, kBlue = 0xff0000ff, kBlack = 0xff000000,
               kGrey = 0xff808080, kMagenta = 0xffff00ff;

// Pixel of the texture in picture coordinates (y from the top).
QRgb PicturePixel(const QImage& tex, int x, int y) { return tex.pixel(x, tex.height() - 1 - y); }

bool OnLine(int v) { return v % 16 == 0 || v % 16 == 15; }

// One label character drawn alone in the grid texture's font, top-left at (0, 0).
QImage ReferenceGlyph(QChar ch) {
  QImage img(32, 40, QImage::Format_RGB32);
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  img.fill(Qt::white);
  QPainter p(&img);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(16);
  p.setFont(font);
  p.setPen(Qt::black);
  p.drawText(QPoint(0, QFontMetrics(font, &img).ascent()), QString(ch));
  return img;
}

QChar Hex(int i) { return QStringLiteral("0123456789ABCDEF").at(i % 16); }

struct GridCase {
  int ar;
  int labelCols, labelRows;                                     // label pairs across and down
  std::vector<std::pair<int, QRgb>> columnColours, rowColours;  // line index -> colour
};
std::ostream& operator<<(std::ostream& os, const GridCase& c) { return os << "AR" << c.ar; }

class GridTexture : public MeshTest, public ::testing::WithParamInterface<GridCase> {};

}  // namespace

TEST_P(GridTexture, LinesColoursAndLabels) {
  const GridCase c = GetParam();
  ApplyAspectRatio(c.ar);
  SetGridTexture(ff, 0, 1);
  const QImage& tex = ff.Texture;
  EXPECT_EQ(ff.TextureRevision, 1u);
  ASSERT_EQ(tex.format(), QImage::Format_RGBA8888);
  ASSERT_EQ(tex.width(), TexWidth);
  ASSERT_EQ(tex.height(), TexHeight);
  const int w = TexWidth, h = TexHeight;

  // Vertical lines, seen along a pixel row that no label reaches.
  std::vector<int> lineXs, expectedXs;
  for (int x = 0; x < w; ++x)
    if (PicturePixel(tex, x, 30) != kWhite) lineXs.push_back(x);
  for (int x = 0; x < w; ++x)
    if (OnLine(x)) expectedXs.push_back(x);
  EXPECT_EQ(lineXs, expectedXs);
  for (const auto& [index, colour] : c.columnColours) {
    if (index > 0) {
      EXPECT_EQ(PicturePixel(tex, 16 * index - 1, 30), colour) << "column line " << index;
    }
    if (index < Cols - 1) {
      EXPECT_EQ(PicturePixel(tex, 16 * index, 30), colour) << "column line " << index;
    }
  }
  // Horizontal lines, seen along a pixel column left of every label.
  std::vector<int> lineYs, expectedYs;
  for (int y = 0; y < h; ++y)
    if (PicturePixel(tex, 2, y) != kWhite) lineYs.push_back(y);
  for (int y = 0; y < h; ++y)
    if (OnLine(y)) expectedYs.push_back(y);
  EXPECT_EQ(lineYs, expectedYs);
  for (const auto& [index, colour] : c.rowColours) {
    if (index > 0) {
      EXPECT_EQ(PicturePixel(tex, 2, 16 * index - 1), colour) << "row line " << index;
    }
    if (index < Rows - 1) {
      EXPECT_EQ(PicturePixel(tex, 2, 16 * index), colour) << "row line " << index;
    }
  }
  // Row lines lie over column lines; the last pixel of each line is not drawn.
  EXPECT_EQ(PicturePixel(tex, 32, 16), PicturePixel(tex, 2, 16));
  EXPECT_EQ(PicturePixel(tex, w - 1, h - 1), kWhite);
  EXPECT_EQ(PicturePixel(tex, w - 1, h - 2), kRed);
  EXPECT_EQ(PicturePixel(tex, w - 2, h - 1), PicturePixel(tex, 2, h - 1));

  // Labels: everywhere off the lines the texture is the labels drawn alone.
  QImage labels(w, h, QImage::Format_RGB32);
  labels.fill(Qt::white);
  int pairs = 0;
  for (int m = 0; m < c.labelCols; ++m) {
    for (int r = 0; r < c.labelRows; ++r, ++pairs) {
      QPainter p(&labels);
      // Black text over what is there: the picture times the glyph's coverage.
      p.setCompositionMode(QPainter::CompositionMode_Multiply);
      p.drawImage(32 * m + 4, 32 * r + 4, ReferenceGlyph(Hex(m)));
      p.drawImage(32 * m + 16, 32 * r + 4, ReferenceGlyph(Hex(r)));
    }
  }
  EXPECT_EQ(pairs, c.labelCols * c.labelRows);
  int textPixels = 0, mismatches = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (OnLine(x) || OnLine(y)) continue;
      const int expected = qGray(labels.pixel(x, y)), actual = qGray(PicturePixel(tex, x, y));
      if (expected < 255) ++textPixels;
      if (std::abs(expected - actual) > 2) ++mismatches;
    }
  }
  EXPECT_GT(textPixels, pairs * 2 * 40);  // the references did draw glyphs
  EXPECT_EQ(mismatches, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ASSERT_EQ(qAlpha(tex.pixel(x, y)), 255);
}

INSTANTIATE_TEST_SUITE_P(
    TwoRatios, GridTexture,
    ::testing::Values(
        GridCase{
            0,
            16,
            16,
            {{0, kRed}, {1, kGrey}, {2, kBlack}, {4, kBlue}, {8, kRed}, {16, kRed}, {31, kGrey}, {32, kRed}},
            {{0, kRed},
             {1, kGrey},
             {4, kBlue},
             {6, kBlack},
             {8, kMagenta},
             {16, kRed},
             {24, kRed},
             {32, kRed}}},
        GridCase{3,
                 128,
                 2,
                 {{0, kRed},
                  {1, kGrey},
                  {2, kBlack},
                  {4, kBlue},
                  {8, kRed},
                  {12, kBlue},
                  {255, kGrey},
                  {256, kRed}},
                 {{0, kRed}, {1, kMagenta}, {2, kBlack}, {3, kGrey}, {4, kBlue}}}));

TEST_F(MeshTest, GridTextureKindsChooseTheRimColour) {
  QImage picture;
  DrawGridTexture(picture, 1, 0);
  ASSERT_EQ(picture.size(), QSize(512, 512));
  EXPECT_EQ(picture.pixel(128, 2), kMagenta);  // column 8 with the row kind
  EXPECT_EQ(picture.pixel(2, 128), kRed);      // row 8 with the column kind
}

TEST_F(MeshTest, TextureBitmapFlipsRowsAndTakesAlphaFromMask) {
  ApplyAspectRatio(1);  // 1024 x 256
  for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_BGR888, QImage::Format_RGB888}) {
    QImage picture(1030, 260, format);  // larger than the texture: the top-left part is used
    picture.fill(Qt::white);
    picture.setPixel(0, 0, qRgb(10, 20, 30));
    picture.setPixel(1023, 255, qRgb(40, 50, 60));
    QImage mask(1024, 256, QImage::Format_Grayscale8);
    mask.fill(200);
    mask.scanLine(0)[0] = 77;
    QImage bitmap;
    MakeTextureBitmap(picture, mask, bitmap);
    ASSERT_EQ(bitmap.format(), QImage::Format_RGBA8888);
    ASSERT_EQ(bitmap.size(), QSize(1024, 256));
    const uchar* bottomRow = bitmap.constScanLine(255);  // picture row 0
    EXPECT_EQ(std::vector<int>(bottomRow, bottomRow + 4), (std::vector<int>{10, 20, 30, 77}));
    const uchar* topRow = bitmap.constScanLine(0);  // picture row 255
    EXPECT_EQ(std::vector<int>(topRow + 4 * 1023, topRow + 4 * 1024), (std::vector<int>{40, 50, 60, 200}));
  }
}

TEST_F(MeshTest, TextureBitmapRefusesASmallPicture) {
  QImage bitmap(4, 4, QImage::Format_RGBA8888);
  bitmap.fill(Qt::green);
  const QImage before = bitmap;
  QImage small(511, 512, QImage::Format_RGB32);
  QImage mask(512, 512, QImage::Format_Grayscale8);
  EXPECT_THROW(MakeTextureBitmap(small, mask, bitmap), std::invalid_argument);
  QImage picture(512, 512, QImage::Format_RGB32);
  QImage smallMask(512, 100, QImage::Format_Grayscale8);
  EXPECT_THROW(MakeTextureBitmap(picture, smallMask, bitmap), std::invalid_argument);
  EXPECT_EQ(bitmap, before);
}

namespace {

// A 300 x 200 picture: left half transparent, right half opaque, blue above
// and green below.
QString WriteAlphaPicture(const QTemporaryDir& dir) {
  QImage img(300, 200, QImage::Format_ARGB32);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x)
      img.setPixel(x, y,
                   x < 150 ? qRgba(255, 0, 0, 0) : (y < 100 ? qRgba(0, 0, 255, 255) : qRgba(0, 255, 0, 255)));
  const QString path = dir.filePath(QStringLiteral("alpha.png"));
  EXPECT_TRUE(img.save(path));
  return path;
}

// RGBA bytes of the texture at picture coordinates (y from the top).
std::vector<int> TexelAt(const QImage& tex, int x, int y) {
  const uchar* p = tex.constScanLine(tex.height() - 1 - y) + 4 * x;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST_F(MeshTest, PictureTextureIsStretchedWithItsAlpha) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = WriteAlphaPicture(dir);
  int notified = 0;
  ff.OnChanged = [&notified] { ++notified; };

  SetFileTexture(path, ff);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(ff.TextureRevision, 1u);
  ASSERT_EQ(ff.Texture.size(), QSize(512, 512));
  ASSERT_EQ(ff.Texture.format(), QImage::Format_RGBA8888);
  EXPECT_EQ(TexelAt(ff.Texture, 60, 256)[3], 0);  // transparent half
  EXPECT_EQ(TexelAt(ff.Texture, 450, 60), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(TexelAt(ff.Texture, 450, 450), (std::vector<int>{0, 255, 0, 255}));

  ApplyAspectRatio(1);
  SetFileTexture(path, ff);
  ASSERT_EQ(ff.Texture.size(), QSize(1024, 256));
  EXPECT_EQ(TexelAt(ff.Texture, 100, 128)[3], 0);
  EXPECT_EQ(TexelAt(ff.Texture, 900, 30), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(TexelAt(ff.Texture, 900, 220), (std::vector<int>{0, 255, 0, 255}));
}

TEST_F(MeshTest, PictureWithoutAlphaIsOpaqueAndExactSizeIsNotResampled) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // A one-pixel checkerboard: any resampling would blur it.
  QImage img(512, 512, QImage::Format_RGB32);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) img.setPixel(x, y, (x + y) % 2 ? qRgb(250, 10, 20) : qRgb(5, 200, 90));
  const QString path = dir.filePath(QStringLiteral("checker.png"));
  ASSERT_TRUE(img.save(path));

  SetFileTexture(path, ff);
  ASSERT_EQ(ff.Texture.size(), QSize(512, 512));
  int wrong = 0;
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      const std::vector<int> expected =
          (x + y) % 2 ? std::vector<int>{250, 10, 20, 255} : std::vector<int>{5, 200, 90, 255};
      if (TexelAt(ff.Texture, x, y) != expected) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(MeshTest, UnreadablePictureThrowsAndKeepsThePreviousTexture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SetGridTexture(ff, 0, 1);
  const QImage grid = ff.Texture;
  const uint64_t revision = ff.TextureRevision;

  const QString missing = dir.filePath(QStringLiteral("missing-texture.png"));
  try {
    SetFileTexture(missing, ff);
    ADD_FAILURE() << "no exception for a missing file";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing-texture.png"), std::string::npos) << e.what();
  }
  // A PNG cut short after its header.
  const QString broken = dir.filePath(QStringLiteral("broken.png"));
  {
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.left(40));
  }
  EXPECT_THROW(SetFileTexture(broken, ff), std::runtime_error);

  EXPECT_EQ(ff.TextureRevision, revision);
  EXPECT_EQ(ff.Texture, grid);
  QImage bitmap(2, 2, QImage::Format_RGBA8888);
  bitmap.fill(Qt::blue);
  const QImage before = bitmap;
  EXPECT_THROW(LoadTextureBitmap(missing, bitmap), std::runtime_error);
  EXPECT_EQ(bitmap, before);
}
