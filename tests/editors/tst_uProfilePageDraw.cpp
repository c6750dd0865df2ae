// The three profile pages draw a point's mark and a line between two points
// with the same pixels, and the extrusion page's rim covers the outline of
// the cross-section drawn through the same points.
#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <set>
#include <string>
#include <utility>

#include "PageFixture.h"
#include "PagePixels.h"
#include "uProfilePage.h"
#include "uSculptedMirvostan.h"
#include "uSculptedMirvostanShown.h"
#include "uSculptedTarven.h"
#include "uSculptedZelk.h"

using namespace tarven;
using namespace tarven::test;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Model coordinates of image pixel (x, y) at Zoom 1 on each page.
TVector3f LatheAt(QPoint p) {
  return {static_cast<float>((p.x() - 127) / 127.0), 0.0f, static_cast<float>((p.y() - 127) / 127.0)};
}
TVector3f ExtrusionAt(QPoint p, float z) {
  return {static_cast<float>((127 - p.x()) / 127.0), static_cast<float>((127 - p.y()) / 127.0), z};
}
TVector3f BendAt(QPoint p) {
  return {static_cast<float>((127 - p.x()) / 127.0), 0.0f, static_cast<float>((p.y() - 127) / 127.0)};
}

// The pixels of `colour` in [x0, x1] x [y0, y1], relative to `origin`.
PixelSet PixelsOf(const QImage& img, QRgb colour, int x0, int y0, int x1, int y1, QPoint origin = {}) {
  PixelSet s;
  for (int y = std::max(y0, 0); y <= std::min(y1, img.height() - 1); ++y)
    for (int x = std::max(x0, 0); x <= std::min(x1, img.width() - 1); ++x)
      if (Px(img, x, y) == colour) s.insert({x - origin.x(), y - origin.y()});
  return s;
}

std::string Text(const PixelSet& s) {
  std::string t;
  for (auto [x, y] : s) t += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return t;
}

// At aspect ratio 3 (257 x 5) the rim is row 1, magenta, an odd row: its
// marks are circles on every page.
class PageRules : public ::testing::Test, public PageTest {
 protected:
  void SetUp() override {
    Restore();
    Zoom = 1;
    ViewLevel = 1;
    SnapGrid = 0;
    Reset(3);
    ASSERT_EQ(CapRows, 1);
    ASSERT_EQ(Rows, 5);
  }
  void TearDown() override { Restore(); }

  // Each page with `far` for the points not named, drawn.
  QImage Lathe(std::initializer_list<std::pair<int, QPoint>> rows, QPoint far) {
    for (int j = 0; j < Rows; ++j) cs.CP[0][j] = LatheAt(far);
    for (auto [j, p] : rows) cs.CP[0][j] = LatheAt(p);
    for (auto [j, p] : rows) EXPECT_EQ(QPoint(TarvenScreenX(cs.CP[0][j].x, 0.0f), CoordToScreen(cs.CP[0][j].z)), p);
    QImage img;
    TarvenDraw(cs, img, QImage());
    return img;
  }
  QImage Bend(std::initializer_list<std::pair<int, QPoint>> rows, QPoint far) {
    for (int j = 0; j < Rows; ++j) cs.CP[0][j] = cs.CP[HalfCol][j] = BendAt(far);
    for (auto [j, p] : rows) cs.CP[0][j] = cs.CP[HalfCol][j] = BendAt(p);
    for (auto [j, p] : rows) EXPECT_EQ(QPoint(ZelkScreenX(cs.CP[0][j].x), CoordToScreen(cs.CP[0][j].z)), p);
    QImage img;
    ZelkDraw(cs, img, QImage());
    return img;
  }
  // Row j's columns up to `split` at a, the others (but the seam) at b.
  void ExtrusionRow(int j, QPoint a, QPoint b, int split) {
    for (int i = 0; i < Cols; ++i) cs.CP[i][j] = ExtrusionAt(i <= split || i == Cols - 1 ? a : b, cs.CP[i][j].z);
    const TScreenPoint s = MirvostanScreenOf(cs.CP[0][j]);
    EXPECT_EQ(QPoint(s.x, s.y), a);
  }
  QImage Extrusion() {
    QImage img;
    MirvostanDraw(cs, img, QImage());
    return img;
  }
};

// A selected and an unselected circle of every pointer size, alone on its
// page, in the rim's magenta: the same pixels on all three pages.
TEST_F(PageRules, MarksAreTheSameOnAllPages) {
  const QPoint m(190, 60), far(200, 200);
  for (int p = 1; p <= 12; ++p) {
    PointerSize = p;
    for (bool selected : {false, true}) {
      const int r = p + 2;
      auto marks = [&](const QImage& img) { return PixelsOf(img, kMagenta, m.x() - r, m.y() - r, m.x() + r, m.y() + r, m); };
      Reset(3);
      cs.SP[0][1] = selected;
      const PixelSet lathe = marks(Lathe({{1, m}}, far));
      Reset(3);
      cs.SP[0][1] = cs.SP[HalfCol][1] = selected;
      const PixelSet bend = marks(Bend({{1, m}}, far));
      Reset(3);
      // The whole cap at m: its rings and spokes have no length.
      ExtrusionRow(0, m, m, Cols);
      ExtrusionRow(1, m, m, Cols);
      for (int i = 0; i < Cols; ++i) cs.SP[i][1] = selected;
      const PixelSet extrusion = marks(Extrusion());
      EXPECT_FALSE(lathe.empty());
      EXPECT_EQ(bend, lathe) << "pointer " << p << (selected ? " selected" : "") << ": bend " << Text(bend)
                             << " lathe " << Text(lathe);
      EXPECT_EQ(extrusion, lathe) << "pointer " << p << (selected ? " selected" : "") << ": extrusion "
                                  << Text(extrusion) << " lathe " << Text(lathe);
    }
  }
}

// A slanted line from a to b: the lathe page's profile, the bend page's
// outline (there and back) and the extrusion page's rim (there and back)
// set the same pixels between the two marks.
TEST_F(PageRules, SlantedLineIsTheSameOnAllPages) {
  PointerSize = 1;
  const QPoint a(140, 40), b(177, 54), far(230, 230);  // 37 steps, no halves
  auto between = [&](const QImage& img, QRgb colour) { return PixelsOf(img, colour, a.x() + 2, 0, b.x() - 5, 254); };
  const PixelSet lathe = between(Lathe({{0, a}, {1, a}, {2, b}, {3, b}, {4, b}}, far), kBlack);
  Reset(3);
  const PixelSet bend = between(Bend({{0, a}, {1, a}, {2, b}, {3, b}, {4, b}}, far), kBlack);
  Reset(3);
  ExtrusionRow(0, QPoint(100, 120), QPoint(100, 120), Cols);  // spokes come in from below
  ExtrusionRow(1, a, b, HalfCol);
  const PixelSet extrusion = between(Extrusion(), kMagenta);
  EXPECT_EQ(lathe.size(), size_t(b.x() - 5 - (a.x() + 2) + 1)) << Text(lathe);
  EXPECT_EQ(bend, lathe) << "bend " << Text(bend) << " lathe " << Text(lathe);
  EXPECT_EQ(extrusion, lathe) << "extrusion " << Text(extrusion) << " lathe " << Text(lathe);
}

// The default can's cross-section at every zoom: no grey pixel of its
// outline lies beyond the rim drawn through the same points (left or right
// of the rim's pixels in its row, or in a row the rim does not reach).
TEST_F(PageRules, CrossSectionOutlineLiesWithinTheRim) {
  constexpr QRgb kCrossSection = 0xcccccc;
  PointerSize = 1;
  for (int zoom = 1; zoom <= 8; ++zoom) {
    Zoom = zoom;
    Reset(0);
    QImage img;
    MirvostanDraw(cs, img, QImage());
    ASSERT_FALSE(img.isNull());
    int outside = 0, grey = 0;
    for (int y = 0; y < img.height(); ++y) {
      int left = img.width(), right = -1;
      for (int x = 0; x < img.width(); ++x)
        if (Px(img, x, y) == kMagenta) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
      for (int x = 0; x < img.width(); ++x) {
        if (Px(img, x, y) != kCrossSection) continue;
        ++grey;
        outside += x < left || x > right;
      }
    }
    EXPECT_GT(grey, 0) << "zoom " << zoom;
    EXPECT_EQ(outside, 0) << "zoom " << zoom;
  }
}

}  // namespace
