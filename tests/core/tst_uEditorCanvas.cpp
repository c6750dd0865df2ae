/*
 * Checks the editor canvas helpers against tables of expected values: mapping unit coordinates to
 * screen pixels, snapping selected control points to the grid, grid pen colours and row and column
 * labels, building the editor image with or without a stretched background and with a polygon
 * darkened into it, loading a background picture, and the two stretch routines. Tests that change
 * Zoom, SnapGrid or the aspect ratio derive from CanvasTest, which puts them back afterwards.
 * Pixel checks on the stretched image go through ImagePixelOf, so each one looks at the image
 * pixel that shows a chosen background pixel, not at a raw image position.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPen>
#include <QPolygon>
#include <QTemporaryDir>
#include <climits>
#include <cmath>
#include <memory>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileTestHelpers.h"
#include "uEditorCanvas.h"
#include "uEditorCanvasStretch.h"
#include "uReg.h"
#include "uSculptedPrim.h"

using namespace tarven;

namespace {

// Puts back the grid and the view settings a test changes.
class CanvasTest : public ::testing::Test {
 protected:
  // The grid is put back to aspect ratio 0 whatever the test chose, because several tests call
  // ApplyAspectRatio and the grid is shared by every later test.
  void TearDown() override {
    ApplyAspectRatio(0);
    Zoom = savedZoom;
    SnapGrid = savedSnap;
  }
  // Member initializers run when the fixture is built, before the test body, so these hold the
  // values as they were before the test changed them.
  int32_t savedZoom = Zoom;
  int32_t savedSnap = SnapGrid;
};

// Pixel of the editor image (size square, larger than the background) that
// shows background pixel s.
int ImagePixelOf(int s, int size) { return static_cast<int>((s + 0.5) * size / kBackgroundSize); }

// Splits at pixel 256 on both axes, so on a 512-pixel background each colour fills one quarter;
// the corners and the pixels either side of the middle tell whether a stretch kept each quarter in
// place.
QImage Quadrants(QRgb a, QRgb b, QRgb c, QRgb d) {
  QImage img(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
  for (int y = 0; y < kBackgroundSize; ++y)
    for (int x = 0; x < kBackgroundSize; ++x)
      img.setPixel(x, y, y < 256 ? (x < 256 ? a : b) : (x < 256 ? c : d));
  return img;
}

// Reads each scan line as QRgb words, so it expects a 32-bit format; the comparison includes the
// alpha byte.
bool AllPixels(const QImage& img, QRgb v) {
  for (int y = 0; y < img.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if (line[x] != v) return false;
  }
  return true;
}

// ---- CoordToScreen, CoordToUnitsFlipped

struct ScreenCase {
  float v;
  int zoom;
  int expected;
};
std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.v << " zoom " << c.zoom; }

class CoordToScreenTable : public CanvasTest, public ::testing::WithParamInterface<ScreenCase> {};

// The table expects (v + 1) × 127 × Zoom with halves going to the even integer: 0.5 at zoom 1 is
// 190.5 and gives 190, at zoom 3 it is 571.5 and gives 572, and −0.5 is 63.5 and gives 64.
TEST_P(CoordToScreenTable, RoundsHalvesToEven) {
  Zoom = GetParam().zoom;
  EXPECT_EQ(CoordToScreen(GetParam().v), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, CoordToScreenTable,
    ::testing::Values(ScreenCase{-1.0f, 1, 0}, ScreenCase{0.0f, 1, 127}, ScreenCase{1.0f, 1, 254},
                      ScreenCase{-1.0f, 8, 0}, ScreenCase{0.0f, 8, 1016}, ScreenCase{1.0f, 8, 2032},
                      ScreenCase{0.5f, 1, 190}, ScreenCase{0.5f, 3, 572}, ScreenCase{-0.5f, 1, 64},
                      // 190.5000076 in double is 190.5 in float32, which rounds to the even 190.
                      ScreenCase{std::nextafter(0.5f, 1.0f), 1, 190}));

// The expected values follow (1 − v) × 127, so +1 maps to 0 and −1 to 254; 0.5 gives 63.5,
// unrounded.
TEST(CoordToUnitsFlipped, FlipsTheUnitScale) {
  EXPECT_EQ(CoordToUnitsFlipped(1.0f), 0.0f);
  EXPECT_EQ(CoordToUnitsFlipped(0.0f), 127.0f);
  EXPECT_EQ(CoordToUnitsFlipped(-1.0f), 254.0f);
  EXPECT_EQ(CoordToUnitsFlipped(0.5f), 63.5f);
}

// ---- SnapToGrid

struct SnapCase {
  double v;
  double expected;  // in 1/127
};
std::ostream& operator<<(std::ostream& os, const SnapCase& c) { return os << c.v; }

class SnapToGridTable : public CanvasTest, public ::testing::WithParamInterface<SnapCase> {};

// Only the point marked in SP may move, and all three of its coordinates are snapped, including
// the negative y; the unselected neighbour must keep its exact values.
TEST_P(SnapToGridTable, SnapsAllThreeCoordinatesOfSelectedPoints) {
  auto cs = std::make_unique<TSPCtrlState>();
  NewCtrlState(*cs, 0);
  SnapGrid = 4;
  const float v = static_cast<float>(GetParam().v);
  const float want = static_cast<float>(GetParam().expected / 127.0);
  cs->CP[5][7] = {v, -v, v};
  cs->SP[5][7] = 1;
  cs->CP[6][7] = {v, v, v};  // not selected
  SnapToGrid(*cs);
  EXPECT_EQ(cs->CP[5][7].x, want);
  EXPECT_EQ(cs->CP[5][7].y, -want);
  EXPECT_EQ(cs->CP[5][7].z, want);
  EXPECT_EQ(cs->CP[6][7].x, v);
  EXPECT_EQ(cs->CP[6][7].z, v);
}

// With SnapGrid 4 the expected results are multiples of 4/127, with ties going to the even
// multiple: 6/127 is 1.5 steps and goes to 8, 2/127 is 0.5 steps and goes to 0, and −0.9 is
// −114.3/127, or −28.575 steps, so −116. 1.0 goes to 128/127, just past 1.
INSTANTIATE_TEST_SUITE_P(Values, SnapToGridTable,
                         ::testing::Values(SnapCase{0.05, 8}, SnapCase{6 / 127.0, 8}, SnapCase{10 / 127.0, 8},
                                           SnapCase{2 / 127.0, 0}, SnapCase{-6 / 127.0, -8},
                                           SnapCase{1.0, 128}, SnapCase{-0.9, -116}));

TEST_F(CanvasTest, SnapToGridWithSnapOffChangesNothing) {
  auto cs = std::make_unique<TSPCtrlState>();
  NewCtrlState(*cs, 0);
  cs->CP[3][3] = {0.05f, 0.05f, 0.05f};
  cs->SP[3][3] = 1;
  SnapGrid = 0;
  SnapToGrid(*cs);
  EXPECT_EQ(cs->CP[3][3].x, 0.05f);
}

// 0.05 is 6.35/127, about 1.59 steps of 4, so the last point of the grid snaps to 8/127; the point
// in row 5 lies outside the 257 x 5 grid and must be left untouched even though it is selected.
TEST_F(CanvasTest, SnapToGridStaysInsideTheUsedGrid) {
  auto cs = std::make_unique<TSPCtrlState>();
  NewCtrlState(*cs, 3);  // 257 x 5
  SnapGrid = 4;
  cs->CP[256][4] = {0.05f, 0.05f, 0.05f};
  cs->SP[256][4] = 1;
  cs->CP[10][5] = {0.05f, 0.05f, 0.05f};  // row 5 is outside the grid
  cs->SP[10][5] = 1;
  SnapToGrid(*cs);
  EXPECT_EQ(cs->CP[256][4].y, static_cast<float>(8 / 127.0));
  EXPECT_EQ(cs->CP[10][5].y, 0.05f);
}

// ---- Colours and labels

struct PenCase {
  int ar, index, kind;
  QRgb colour;
};
std::ostream& operator<<(std::ostream& os, const PenCase& c) {
  return os << "AR" << c.ar << " index " << c.index << " kind " << c.kind;
}

class GridPenColorTable : public CanvasTest, public ::testing::WithParamInterface<PenCase> {};

// The QColor and the QPen overloads must give the same colour for each case, and the pen must keep
// its width of 3, so only its colour is replaced.
TEST_P(GridPenColorTable, ColourOfIndex) {
  const PenCase p = GetParam();
  ApplyAspectRatio(p.ar);
  QColor colour(1, 2, 3);
  SetGridPenColor(p.index, colour, p.kind);
  EXPECT_EQ(colour.rgb(), p.colour);
  QPen pen(QColor(1, 2, 3), 3);
  SetGridPenColor(p.index, pen, p.kind);
  EXPECT_EQ(pen.color().rgb(), p.colour);
  EXPECT_EQ(pen.width(), 3);
}

// Written with a full alpha byte because QColor::rgb() always returns an opaque value.
constexpr QRgb kMagenta = 0xffff00ffu, kRed = 0xffff0000u, kBlue = 0xff0000ffu, kBlack = 0xff000000u,
               kGrey = 0xff808080u;

// The same index can give different colours by kind (index 8 at aspect ratio 0 is magenta for kind
// 1, red for kind 0) and by aspect ratio (index 1 at ratio 3 is magenta or grey).
INSTANTIATE_TEST_SUITE_P(
    Values, GridPenColorTable,
    ::testing::Values(PenCase{0, 8, 1, kMagenta}, PenCase{0, 8, 0, kRed}, PenCase{0, 0, 0, kRed},
                      PenCase{0, 0, 1, kRed}, PenCase{0, 16, 1, kRed}, PenCase{0, 4, 0, kBlue},
                      PenCase{0, 12, 1, kBlue}, PenCase{0, 2, 0, kBlack}, PenCase{0, 30, 1, kBlack},
                      PenCase{0, 3, 0, kGrey}, PenCase{0, 31, 1, kGrey}, PenCase{3, 1, 1, kMagenta},
                      PenCase{3, 1, 0, kGrey}, PenCase{2, 2, 1, kMagenta}, PenCase{2, 2, 0, kBlack}));

// The expected labels are the hex digit of i / 2 taken modulo 16: 20 gives 10, "A"; 32 gives 16,
// wrapping to "0"; 255 gives 127, whose low digit is "F".
TEST_F(CanvasTest, ColumnLabelIsHexDigitOfHalfIndex) {
  const char* want[] = {"0", "0", "1", "1", "2", "2"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ColumnLabel(i), QString::fromLatin1(want[i])) << i;
  EXPECT_EQ(ColumnLabel(20), "A");
  EXPECT_EQ(ColumnLabel(31), "F");
  EXPECT_EQ(ColumnLabel(32), "0");
  EXPECT_EQ(ColumnLabel(255), "F");
  EXPECT_EQ(ColumnLabel(-2).size(), 1);  // never out of the digits
}

// Rows are labelled like columns (row 3 is "1", row 32 of a 65-row grid is "0"), except that the
// last row of the current grid is "G"; row 32 is the last row only at ratio 0, so the same row
// number is labelled by grid size.
TEST_F(CanvasTest, RowLabelMarksTheLastRow) {
  ApplyAspectRatio(0);
  EXPECT_EQ(RowLabel(31), "F");
  EXPECT_EQ(RowLabel(32), "G");
  EXPECT_EQ(RowLabel(0), "0");
  ApplyAspectRatio(4);  // 17 x 65
  EXPECT_EQ(RowLabel(32), "0");
  EXPECT_EQ(RowLabel(64), "G");
  ApplyAspectRatio(3);  // 257 x 5
  EXPECT_EQ(RowLabel(4), "G");
  EXPECT_EQ(RowLabel(3), "1");
}

// ---- PrepareEditorImage

TEST_F(CanvasTest, PrepareEditorImageWithoutBackgroundIsWhite) {
  // The image starts 10 x 10 and red, so each check shows that the old size and pixels are
  // discarded: the result is always 255 × Zoom square, RGB32 and white when no background is
  // shown.
  for (int zoom : {1, 8}) {
    Zoom = zoom;
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    EXPECT_EQ(PrepareEditorImage(img, false, Quadrants(0, 0, 0, 0)), 255 * zoom);
    EXPECT_EQ(img.size(), QSize(255 * zoom, 255 * zoom));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_TRUE(AllPixels(img, 0xffffffffu)) << "zoom " << zoom;
  }
}

// At zoom 1 the image is 255 pixels, smaller than the background, so some background pixels have
// no image pixel and the checks beside the middle are skipped.
TEST_F(CanvasTest, PrepareEditorImageStretchesTheBackground) {
  const QRgb a = 0xff102030u, b = 0xff405060u, c = 0xff708090u, d = 0xffa0b0c0u;
  const QImage bg = Quadrants(a, b, c, d);
  for (int zoom : {1, 3, 8}) {
    Zoom = zoom;
    QImage img;
    const int size = PrepareEditorImage(img, true, bg);
    ASSERT_EQ(img.size(), QSize(size, size));
    EXPECT_EQ(img.pixel(0, 0), a);
    EXPECT_EQ(img.pixel(size - 1, 0), b);
    EXPECT_EQ(img.pixel(0, size - 1), c);
    EXPECT_EQ(img.pixel(size - 1, size - 1), d);
    if (size < kBackgroundSize) continue;  // shrunk: not every pixel shows
    EXPECT_EQ(img.pixel(ImagePixelOf(255, size), ImagePixelOf(255, size)), a);
    EXPECT_EQ(img.pixel(ImagePixelOf(256, size), ImagePixelOf(255, size)), b);
    EXPECT_EQ(img.pixel(ImagePixelOf(255, size), ImagePixelOf(256, size)), c);
    EXPECT_EQ(img.pixel(ImagePixelOf(256, size), ImagePixelOf(256, size)), d);
  }
}

// A 4 x 2 picture in a 24-bit format must still fill the whole image with its single colour; a
// null picture shown gives white, as if none were shown.
TEST_F(CanvasTest, PrepareEditorImageTakesAnyBackgroundFormatAndSize) {
  Zoom = 1;
  QImage bg(4, 2, QImage::Format_BGR888);
  bg.fill(QColor(9, 99, 199));
  QImage img;
  PrepareEditorImage(img, true, bg);
  EXPECT_TRUE(AllPixels(img, qRgb(9, 99, 199)));
  // Shown but never loaded: white.
  PrepareEditorImage(img, true, QImage());
  EXPECT_TRUE(AllPixels(img, 0xffffffffu));
}

// QImage copies share their pixels until written, so the copy taken as the widget's must stay
// white after the image is prepared again; writing into the shared pixels would change it too.
TEST_F(CanvasTest, PrepareEditorImageLeavesCopiesOfTheOldImageAlone) {
  Zoom = 1;
  QImage img;
  PrepareEditorImage(img, false, QImage());
  const QImage shown = img;  // e.g. the widget's copy
  PrepareEditorImage(img, true, Quadrants(0xff000000u, 0xff000000u, 0xff000000u, 0xff000000u));
  EXPECT_TRUE(AllPixels(shown, 0xffffffffu));
  EXPECT_TRUE(AllPixels(img, 0xff000000u));
}

// ---- PrepareEditorImagePoly

TEST_F(CanvasTest, PrepareEditorImagePolyDarkensTheBackgroundInsideOnly) {
  // Left half blue 255, green 5, red 100; right half 255 everywhere.
  const QRgb left = qRgb(100, 5, 255), right = qRgb(255, 255, 255);
  // copy() takes a deep copy, so the closing comparison shows the background's own pixels were
  // never darkened in place.
  const QImage bg = Quadrants(left, right, left, right);
  const QImage before = bg.copy();
  const QPolygon square({QPoint(100, 100), QPoint(300, 100), QPoint(300, 300), QPoint(100, 300)});
  Zoom = 8;
  QImage img;
  const int size = PrepareEditorImagePoly(img, true, bg, square);
  // 255 × 8 at zoom 8.
  ASSERT_EQ(size, 2040);
  ASSERT_EQ(img.size(), QSize(2040, 2040));
  auto at = [&](int sx, int sy) { return img.pixel(ImagePixelOf(sx, size), ImagePixelOf(sy, size)); };
  // Darkening scales every channel by 0.8: red 100 becomes 80, green 5 becomes 4 and 255 becomes
  // 204.
  const QRgb leftDark = qRgb(80, 4, 204), rightDark = qRgb(204, 204, 204);
  EXPECT_EQ(at(150, 150), leftDark);
  EXPECT_EQ(at(280, 280), rightDark);
  // Corners and edges of the polygon count as inside.
  EXPECT_EQ(at(100, 100), leftDark);
  EXPECT_EQ(at(300, 300), rightDark);
  EXPECT_EQ(at(300, 200), rightDark);
  EXPECT_EQ(at(200, 300), leftDark);
  // Just outside, and far away, unchanged.
  EXPECT_EQ(at(99, 150), left);
  EXPECT_EQ(at(301, 150), right);
  EXPECT_EQ(at(150, 301), left);
  EXPECT_EQ(at(150, 99), left);
  EXPECT_EQ(at(10, 500), left);
  EXPECT_EQ(at(511, 0), right);
  // The page's own background keeps its pixels.
  EXPECT_EQ(bg, before);
}

// Every blue value from 0 to 255 occurs, so the darkening is checked across the whole byte range.
TEST_F(CanvasTest, PrepareEditorImagePolyDarkensEveryByteValue) {
  // Column x holds blue x % 256, green its inverse and red a scramble of it.
  QImage bg(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
  for (int y = 0; y < kBackgroundSize; ++y)
    for (int x = 0; x < kBackgroundSize; ++x) bg.setPixel(x, y, qRgb((x * 7) & 255, 255 - (x & 255), x & 255));
  const QPolygon band({QPoint(0, 90), QPoint(511, 90), QPoint(511, 120), QPoint(0, 120)});
  Zoom = 3;
  QImage img;
  const int size = PrepareEditorImagePoly(img, true, bg, band);
  // The expected value is 0.8 × b worked out in double, narrowed to float, then rounded in the
  // current rounding mode.
  auto dark = [](int b) { return static_cast<int>(std::nearbyint(static_cast<float>(0.8 * b))); };
  int wrong = 0;
  for (int x = 0; x < kBackgroundSize; ++x) {
    const QRgb v = bg.pixel(x, 105);
    const QRgb want = qRgb(dark(qRed(v)), dark(qGreen(v)), dark(qBlue(v)));
    // Row 105 lies inside the band from 90 to 120 and must be darkened; row 130 lies outside and
    // must match the background exactly.
    if (img.pixel(ImagePixelOf(x, size), ImagePixelOf(105, size)) != want) ++wrong;
    if (img.pixel(ImagePixelOf(x, size), ImagePixelOf(130, size)) != bg.pixel(x, 130)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(CanvasTest, PrepareEditorImagePolyUsesEvenOddFill) {
  // A pentagram: its centre is covered twice and stays light.
  const QImage bg = Quadrants(0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu);
  // Joining the five points in this order draws the sides as a star, so the middle pentagon is
  // crossed by two windings; under the odd-even rule it stays unfilled while the top point,
  // covered once, is darkened.
  const QPolygon star(
      {QPoint(256, 50), QPoint(380, 450), QPoint(60, 200), QPoint(450, 200), QPoint(130, 450)});
  Zoom = 2;
  QImage img;
  const int size = PrepareEditorImagePoly(img, true, bg, star);
  auto at = [&](int sx, int sy) { return img.pixel(ImagePixelOf(sx, size), ImagePixelOf(sy, size)); };
  EXPECT_EQ(at(256, 290), 0xffffffffu);
  EXPECT_EQ(at(256, 120), qRgb(204, 204, 204));
}

TEST_F(CanvasTest, PrepareEditorImagePolyWithoutBackgroundDrawsGreyOnWhite) {
  Zoom = 1;
  const QPolygon poly({QPoint(10, 10), QPoint(100, 10), QPoint(100, 50), QPoint(10, 50)});
  QImage img;
  // Without a background the inside is filled with the same 204 grey that darkening white would
  // give, and the corners and the right and lower edges count as inside.
  EXPECT_EQ(PrepareEditorImagePoly(img, false, Quadrants(0, 0, 0, 0), poly), 255);
  const QRgb grey = qRgb(204, 204, 204), white = 0xffffffffu;
  EXPECT_EQ(img.pixel(50, 30), grey);
  EXPECT_EQ(img.pixel(10, 10), grey);
  EXPECT_EQ(img.pixel(100, 50), grey);
  EXPECT_EQ(img.pixel(100, 30), grey);
  EXPECT_EQ(img.pixel(101, 30), white);
  EXPECT_EQ(img.pixel(50, 51), white);
  EXPECT_EQ(img.pixel(9, 9), white);
  EXPECT_EQ(img.pixel(200, 200), white);
}

TEST_F(CanvasTest, PrepareEditorImagePolyClipsAPolygonOffThePicture) {
  const QImage bg = Quadrants(0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu);
  // The polygon covers rows −100 to 100 and columns far past both sides, so only its part over the
  // picture shows: row 100 is darkened at the right edge, row 101 is not.
  const QPolygon poly({QPoint(-100, -100), QPoint(900, -100), QPoint(900, 100), QPoint(-100, 100)});
  Zoom = 3;
  QImage img;
  const int size = PrepareEditorImagePoly(img, true, bg, poly);
  EXPECT_EQ(img.pixel(0, 0), qRgb(204, 204, 204));
  EXPECT_EQ(img.pixel(size - 1, ImagePixelOf(100, size)), qRgb(204, 204, 204));
  EXPECT_EQ(img.pixel(size - 1, ImagePixelOf(101, size)), 0xffffffffu);
  // An empty polygon darkens nothing.
  PrepareEditorImagePoly(img, true, bg, QPolygon());
  EXPECT_TRUE(AllPixels(img, 0xffffffffu));
}

TEST_F(CanvasTest, PrepareEditorImagePolyTakesPointsAtTheEndsOfTheIntRange) {
  // Broken coordinates may reach the page as huge pixel values: no overflow,
  // and the polygon still covers what it covers.
  const QImage bg = Quadrants(0xffffffffu, 0xffffffffu, 0xffffffffu, 0xffffffffu);
  // Covers the whole picture, so every pixel must come out 204 grey, both darkened white when
  // shown and filled grey on white when not.
  const QPolygon all({QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MIN), QPoint(INT_MAX, INT_MAX),
                      QPoint(INT_MIN, INT_MAX)});
  Zoom = 1;
  QImage img;
  for (bool show : {true, false}) {
    PrepareEditorImagePoly(img, show, bg, all);
    EXPECT_TRUE(AllPixels(img, qRgb(204, 204, 204))) << show;
  }
  // Wholly off the picture, beyond its right and lower edges.
  const QPolygon off({QPoint(INT_MAX - 5, INT_MAX - 5), QPoint(INT_MAX, INT_MAX - 5), QPoint(INT_MAX, INT_MAX)});
  PrepareEditorImagePoly(img, true, bg, off);
  EXPECT_TRUE(AllPixels(img, 0xffffffffu));
}

// ---- LoadBackgroundImage

// A 4 x 2 grid of colours, 200 x 100 pixels each.
const QRgb kTiles[2][4] = {{qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(220, 220, 40)},
                           {qRgb(40, 220, 220), qRgb(220, 40, 220), qRgb(90, 90, 90), qRgb(250, 250, 250)}};

// Allows each of the red, green and blue channels to differ by up to tol; alpha is not compared.
bool Near(QRgb a, QRgb b, int tol) {
  return std::abs(qRed(a) - qRed(b)) <= tol && std::abs(qGreen(a) - qGreen(b)) <= tol &&
         std::abs(qBlue(a) - qBlue(b)) <= tol;
}

// An 800 x 200 picture becomes 512 x 512, so each 200 x 100 tile must become 128 x 256; the aspect
// ratio is not kept and nothing is cropped. Each tile is sampled at its centre and 10 pixels
// inside two opposite corners.
TEST(LoadBackgroundImage, StretchesThePictureTo512Square) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage wide(800, 200, QImage::Format_RGB32);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 800; ++x) wide.setPixel(x, y, kTiles[y / 100][x / 200]);
  const QString file = dir.filePath(QStringLiteral("wide.png"));
  ASSERT_TRUE(wide.save(file));
  // Starts 3 x 3 so that the result size shows the image was replaced.
  QImage bg(3, 3, QImage::Format_RGB32);
  LoadBackgroundImage(file, bg);
  ASSERT_EQ(bg.size(), QSize(512, 512));
  EXPECT_EQ(bg.format(), QImage::Format_RGB32);
  // Every tile keeps its place: 128 x 256 pixels each, nothing cropped.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_TRUE(Near(bg.pixel(128 * c + 64, 256 * r + 128), kTiles[r][c], 1)) << r << "," << c;
      EXPECT_TRUE(Near(bg.pixel(128 * c + 10, 256 * r + 10), kTiles[r][c], 1)) << r << "," << c;
      EXPECT_TRUE(Near(bg.pixel(128 * c + 117, 256 * r + 245), kTiles[r][c], 1)) << r << "," << c;
    }
}

TEST(LoadBackgroundImage, UnreadableFileThrowsAndKeepsTheBackground) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString broken = dir.filePath(QStringLiteral("broken.png"));
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Begins with the PNG signature, so it reaches the decoder and fails there, unlike the missing
    // file, which fails to open.
    f.write("\x89PNG\r\n\x1a\n not really a picture");
  }
  const QString missing = dir.filePath(QStringLiteral("missing.jpg"));
  for (const QString& file : {broken, missing}) {
    QImage bg(512, 512, QImage::Format_RGB32);
    bg.fill(qRgb(1, 2, 3));
    SCOPED_TRACE(file.toStdString());
    test::ExpectThrowNaming([&] { LoadBackgroundImage(file, bg); }, file);
    EXPECT_EQ(bg.size(), QSize(512, 512));
    EXPECT_TRUE(AllPixels(bg, qRgb(1, 2, 3)));
  }
}

// ---- Stretching (vector and plain paths against the centre-sampling rule)

struct StretchCase {
  int sw, sh, dw, dh;
  int offset;  // bytes of the target's first pixel past a 32-byte boundary
  int pad;     // bytes of padding at the end of each target row
};
std::ostream& operator<<(std::ostream& os, const StretchCase& c) {
  return os << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " +" << c.offset << " pad " << c.pad;
}

class StretchTable : public ::testing::TestWithParam<StretchCase> {};

// Each target pixel must take the source pixel under its centre: sx = floor((x + 0.5) × sw / dw),
// worked in integers as (2x + 1) × sw / (2 dw). For 512 to 2040, x = 2039 gives 4079 × 512 / 8160,
// 255.9, so 255 when the source is 512 wide... the last pixel gives 4079 × 512 / 4080 = 511.87, so
// 511.
TEST_P(StretchTable, EveryPixelTakesTheSourcePixelUnderItsCentre) {
  const StretchCase t = GetParam();
  QImage src(t.sw, t.sh, QImage::Format_RGB32);
  std::mt19937 rng(7);
  for (int y = 0; y < t.sh; ++y)
    for (int x = 0; x < t.sw; ++x) src.setPixel(x, y, 0xff000000u | (rng() & 0xffffffu));
  const qsizetype bpl = t.dw * 4 + t.pad;
  // 64 spare bytes cover the up to 31 bytes skipped to reach a 32-byte boundary plus an offset of
  // up to 28.
  std::vector<uchar> buffer(static_cast<size_t>(bpl * t.dh + 64));
  // Rounds the buffer start up to a 32-byte boundary and then moves it by the case's offset, so
  // the vector path meets target rows that start unaligned.
  uchar* start = buffer.data() + (32 - reinterpret_cast<uintptr_t>(buffer.data()) % 32) % 32 + t.offset;
  for (bool plain : {false, true}) {
    QImage dst(start, t.dw, t.dh, bpl, QImage::Format_RGB32);
    // Both paths write into the same buffer, so it is cleared first so that pixels left by the
    // first path cannot pass for the second.
    dst.fill(0u);
    if (plain)
      StretchRGB32Plain(src, dst);
    else
      StretchRGB32(src, dst);
    int wrong = 0;
    for (int y = 0; y < t.dh; ++y) {
      // The 64-bit products keep (2y + 1) × sh from overflowing int on large sizes.
      const int sy = static_cast<int>((2LL * y + 1) * t.sh / (2LL * t.dh));
      for (int x = 0; x < t.dw; ++x) {
        const int sx = static_cast<int>((2LL * x + 1) * t.sw / (2LL * t.dw));
        if (dst.pixel(x, y) != src.pixel(sx, sy)) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << (plain ? "plain" : "vector");
  }
}

// Covers enlarging, shrinking below the source size, tiny and odd sources, a non-square target
// with padded rows, and a 1 x 1 target, which must take the source pixel at 256, 256.
INSTANTIATE_TEST_SUITE_P(
    Sizes, StretchTable,
    ::testing::Values(StretchCase{512, 512, 2040, 2040, 0, 0}, StretchCase{512, 512, 765, 765, 16, 0},
                      StretchCase{512, 512, 255, 255, 4, 0}, StretchCase{512, 512, 510, 510, 8, 4},
                      StretchCase{7, 3, 765, 765, 0, 0}, StretchCase{300, 200, 1021, 1021, 12, 0},
                      StretchCase{9, 2, 1000, 13, 4, 12}, StretchCase{512, 3, 2040, 2040, 28, 0},
                      StretchCase{512, 512, 1, 1, 0, 0}));

}  // namespace
