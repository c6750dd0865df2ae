/*
 * Tests the point grid page: how control points map to RGB values and pixels, the size and layout
 * of the drawn page, selection frames, cell labels and their ink colour, click and band selection,
 * the readout at a position, and the edits that nudge or set the selected points. The page shows
 * display column i as model column Cols-1-i. Display column 0 is therefore the seam column, a copy
 * of column 0, and a pole row stands for the single point at column 0 of that row. The fixture
 * keeps one TSPCtrlState, rebuilt by New, and TearDown resets the ratio because the grid size is
 * shared by all tests.
 */
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "uEditorCanvas.h"
#include "uFreeForm.h"
#include "uPointGrid.h"
#include "uSculptedPrim.h"

using namespace tarven;

namespace {

constexpr int P = kPointGridPitch;
// Opaque pure blue in QRgb's ARGB order, the colour of a selection frame.
constexpr QRgb kBlue = 0xff0000ffu;

class PointGridTest : public ::testing::Test {
 protected:
  void SetUp() override { cs = std::make_unique<TSPCtrlState>(); }
  void TearDown() override { ApplyAspectRatio(0); }
  void New(int ar) {
    NewCtrlState(*cs, ar);
    CopyCPToDP(*cs);
  }
  // Centre of the cell of display column i, row l.
  static QPoint Cell(int i, int l) { return {P * i + 14, P * l + 14}; }
  // Lists every flag set in the grid, seam and pole copies included, so it can be compared with
  // Sealed.
  std::set<std::pair<int, int>> Selected() const {
    std::set<std::pair<int, int>> s;
    for (int c = 0; c < Cols; ++c)
      for (int r = 0; r < Rows; ++r)
        if (cs->SP[c][r]) s.insert({c, r});
    return s;
  }
  std::unique_ptr<TSPCtrlState> cs;
};

// The selection as it reads after UpdateCtrlState: seam and pole copies included.
std::set<std::pair<int, int>> Sealed(std::set<std::pair<int, int>> pts) {
  std::set<std::pair<int, int>> s;
  for (auto [c, r] : pts) {
    if (r == 0 || r == Rows - 1) {
      for (int k = 0; k < Cols; ++k) s.insert({k, r});
    } else {
      s.insert({c, r});
      if (c == 0) s.insert({Cols - 1, r});
    }
  }
  return s;
}

// Maps a byte 0..254 to [-1, 1] with 127 at zero: Unit(254) = 1 and Unit(0) = -1.
float Unit(int n) { return static_cast<float>((n - 127) / 127.0); }

// ---- PointToRGB and the page geometry

TEST_F(PointGridTest, PointToRGBRoundsHalvesToEven) {
  New(0);
  const float vals[] = {0.0f, 1.0f, -1.0f, 0.5f, -0.5f, 1.0f / 127.0f};
  const int want[] = {127, 254, 0, 190, 64, 128};
  for (int k = 0; k < 6; ++k) {
    cs->CP[3][4] = {vals[k], -vals[k], vals[k]};
    int32_t r = -1, g = -1, b = -1;
    PointToRGB(cs->CP, 3, 4, r, g, b);
    EXPECT_EQ(r, want[k]) << vals[k];
    EXPECT_EQ(g, 254 - want[k]) << vals[k];
    EXPECT_EQ(b, want[k]) << vals[k];
  }
}

struct PageSize {
  int ar, width, height;
};
std::ostream& operator<<(std::ostream& os, const PageSize& p) { return os << "AR" << p.ar; }

class PageSizeTable : public PointGridTest, public ::testing::WithParamInterface<PageSize> {};

// Red is the model column and green the row, so each sampled cell can be traced back to its point.
// Roughly ten cells per axis are checked, each at its first and last coloured pixel and at the gap
// pixel on its left edge. Columns appear mirrored; rows are not flipped.
TEST_P(PageSizeTable, PageShowsEveryPointMirrored) {
  New(GetParam().ar);
  // Each point's red value is its column, green its row.
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) cs->CP[c][r] = {Unit(c % 255), Unit(r % 255), Unit(7)};
  QImage img;
  DrawPointGrid(*cs, img);
  ASSERT_EQ(img.size(), QSize(GetParam().width, GetParam().height));
  const QRgb face = QGuiApplication::palette().color(QPalette::Button).rgb();
  EXPECT_EQ(img.pixel(0, 0), face);
  EXPECT_EQ(img.pixel(img.width() - 1, img.height() - 1), face);
  for (int i = 0; i <= Cols - 2; i += std::max(1, (Cols - 2) / 9)) {
    for (int l = 0; l < Rows; l += std::max(1, (Rows - 1) / 9)) {
      const int c = Cols - 1 - i;
      const QRgb want = qRgb(c % 255, l % 255, 7);
      EXPECT_EQ(img.pixel(P * i + 1, P * l + 1), want) << i << "," << l;
      EXPECT_EQ(img.pixel(P * i + 28, P * l + 28), want) << i << "," << l;
      EXPECT_EQ(img.pixel(P * i, P * l + 5), face) << i << "," << l;  // gap
    }
  }
}

// The sizes fit a pitch of 29 plus one closing pixel: at ratio 0, 32 display columns give 32*29+1
// = 929, and 33 rows give 958.
INSTANTIATE_TEST_SUITE_P(Sizes, PageSizeTable,
                         ::testing::Values(PageSize{0, 929, 958}, PageSize{3, 7425, 146},
                                           PageSize{6, 117, 7454}, PageSize{1, 1857, 494}));

// The frame runs along the gap lines from P*i to P*(i+1) inclusive, so it shares edges with the
// neighbouring cells while their far edges and the cell's inside stay unframed.
TEST_F(PointGridTest, SelectedPointsAreFramedInBlue) {
  New(0);
  cs->SP[5][10] = 1;  // display column 27
  cs->SP[0][0] = 1;   // bottom pole
  UpdateCtrlState(*cs);
  QImage img;
  DrawPointGrid(*cs, img);
  const int x = P * 27, y = P * 10;
  for (int k = 0; k <= P; ++k) {
    EXPECT_EQ(img.pixel(x + k, y), kBlue) << k;
    EXPECT_EQ(img.pixel(x + k, y + P), kBlue) << k;
    EXPECT_EQ(img.pixel(x, y + k), kBlue) << k;
    EXPECT_EQ(img.pixel(x + P, y + k), kBlue) << k;
  }
  EXPECT_NE(img.pixel(x + 1, y + 1), kBlue);
  EXPECT_NE(img.pixel(x - P, y + 5), kBlue);      // the neighbour's left edge
  EXPECT_NE(img.pixel(x + 5, y + 2 * P), kBlue);  // the cell below's lower edge
  // The selected pole frames its whole row.
  for (int i = 0; i <= Cols - 2; ++i) EXPECT_EQ(img.pixel(P * i + 5, 0), kBlue) << i;
  // Row 1 is not selected, so the line between rows 1 and 2 is not blue.
  EXPECT_NE(img.pixel(5, 2 * P), kBlue);
}

// ---- Labels

// The label font: a text line (ascent plus descent) of 15 pixels.
QFont LineHeight15Font() {
  QFont font(QStringLiteral("DejaVu Sans"));
  for (int size = 30; size > 1; --size) {
    font.setPixelSize(size);
    const QFontMetrics fm(font);
    if (fm.ascent() + fm.descent() == 15) break;
  }
  return font;
}

// Renders a cell with the two labels as the page should show them: text on
// an opaque background of the cell colour, the row label after the column
// label.
QImage ReferenceCell(QRgb cell, QRgb ink, QChar colLabel, QChar rowLabel) {
  // The image is the cell's inside without its gap lines. The labels sit at x 7 and 14 with their
  // baseline at 6 plus the ascent, and the opaque background fills each label's box with the cell
  // colour.
  QImage img(P - 1, P - 1, QImage::Format_RGB32);
  img.fill(cell);
  const QFont font = LineHeight15Font();
  const QFontMetrics fm(font);
  QPainter p(&img);
  p.setFont(font);
  p.setPen(QColor(ink));
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(QColor(cell));
  p.drawText(7, 6 + fm.ascent(), QString(colLabel));
  p.drawText(14, 6 + fm.ascent(), QString(rowLabel));
  return img;
}

// The sum of absolute channel differences over the cell's inside; 0 means an exact match.
long Distance(const QImage& page, int i, int l, const QImage& ref) {
  long d = 0;
  for (int y = 0; y < ref.height(); ++y)
    for (int x = 0; x < ref.width(); ++x) {
      const QRgb a = page.pixel(P * i + 1 + x, P * l + 1 + y), b = ref.pixel(x, y);
      d += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
    }
  return d;
}

// The two labels that the cell of display column i, row l shows best.
QString ReadLabels(const QImage& page, int i, int l) {
  const QRgb cell = page.pixel(P * i + 1, P * l + 1);
  const QString chars = QStringLiteral("0123456789ABCDEFG");
  long best = -1;
  QString label;
  for (QRgb ink : {qRgb(0, 0, 0), qRgb(255, 255, 255)})
    for (QChar a : chars)
      for (QChar b : chars) {
        const long d = Distance(page, i, l, ReferenceCell(cell, ink, a, b));
        if (best < 0 || d < best) {
          best = d;
          label = QString(a) + b;
        }
      }
  return label;
}

struct LabelCase {
  int ar, i, l;
  const char* labels;
};
std::ostream& operator<<(std::ostream& os, const LabelCase& c) {
  return os << "AR" << c.ar << " (" << c.i << "," << c.l << ")";
}

class LabelTable : public PointGridTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(LabelTable, CellShowsColumnAndRowLabel) {
  New(GetParam().ar);
  QImage img;
  DrawPointGrid(*cs, img);
  EXPECT_EQ(ReadLabels(img, GetParam().i, GetParam().l).toStdString(), GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(Cells, LabelTable,
                         ::testing::Values(LabelCase{0, 5, 3, "21"}, LabelCase{0, 31, 31, "FF"},
                                           LabelCase{0, 0, 32, "0G"}, LabelCase{0, 20, 0, "A0"},
                                           LabelCase{1, 32, 16, "0G"}, LabelCase{1, 33, 9, "04"},
                                           LabelCase{3, 255, 2, "F1"}));

// The labels are drawn as the reference draws them, pixel for pixel up to
// the blending of the glyph edges.
TEST_F(PointGridTest, LabelsMatchTextOfA15PixelLineOnTheCellColour) {
  // The ink is black when the cell's gray exceeds 127 and white otherwise. Up to 24 levels per
  // channel are allowed for anti-aliased glyph edges.
  ASSERT_EQ(QFontMetrics(LineHeight15Font()).ascent() + QFontMetrics(LineHeight15Font()).descent(), 15);
  New(0);
  QImage img;
  DrawPointGrid(*cs, img);
  for (int i : {0, 1, 10, 15, 31})
    for (int l : {0, 1, 10, 16, 32}) {
      const QRgb cell = img.pixel(P * i + 1, P * l + 1);
      const QRgb ink = qGray(cell) > 127 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
      const QImage ref = ReferenceCell(cell, ink, ColumnLabel(i).at(0), RowLabel(l).at(0));
      int worst = 0;
      for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
          const QRgb a = img.pixel(P * i + 1 + x, P * l + 1 + y), b = ref.pixel(x, y);
          worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                            std::abs(qBlue(a) - qBlue(b))});
        }
      EXPECT_LE(worst, 24) << i << "," << l;
    }
}

// The row label's box starts 7 pixels right of the column label and covers
// it from there: right of that edge a cell does not depend on its column label.
TEST_F(PointGridTest, RowLabelBoxCoversTheColumnLabelsEdge) {
  New(0);
  // Setting every point to the origin gives all cells one colour, so the cells can differ only in
  // their labels.
  for (int k = 0; k < Cols; ++k)
    for (int r = 0; r < Rows; ++r) cs->CP[k][r] = {0.0f, 0.0f, 0.0f};
  QImage img;
  DrawPointGrid(*cs, img);
  for (int l : {1, 8, 32}) {
    // Each copy starts at offset 15 in the cell, where the row label begins. Equal copies over
    // display columns 1 to 15 show that the differing column labels leave no pixel from there on.
    const QImage first = img.copy(15, P * l, P - 15, P);
    for (int i = 1; i < 16; ++i) EXPECT_EQ(img.copy(P * i + 15, P * l, P - 15, P), first) << i << "," << l;
  }
}

// Darkest and lightest pixel of the label area of a cell.
std::pair<int, int> InkRange(const QImage& img, int i, int l) {
  // Scans a 19 by 19 window of the label area; the cell colour forms one end of the range and the
  // label ink the other.
  int lo = 255, hi = 0;
  for (int y = P * l + 7; y < P * l + 26; ++y)
    for (int x = P * i + 8; x < P * i + 27; ++x) {
      const int g = qGray(img.pixel(x, y));
      lo = std::min(lo, g);
      hi = std::max(hi, g);
    }
  return {lo, hi};
}

// Display columns 0 to 3 show model columns 32 to 29 of row 5, set directly without
// UpdateCtrlState. The expected ends 127, 254 and 128 are the cell's own gray.
TEST_F(PointGridTest, LabelColourFollowsTheWeightedSum) {
  New(0);
  cs->CP[32][5] = {0.0f, 0.0f, 0.0f};                 // 127: not above 127, white labels
  cs->CP[31][5] = {1.0f, 1.0f, 1.0f};                 // 254: black labels
  cs->CP[30][5] = {Unit(128), Unit(128), Unit(128)};  // 128: black
  cs->CP[29][5] = {Unit(254), Unit(0), Unit(0)};      // 0.299 * 254 = 76: white
  QImage img;
  DrawPointGrid(*cs, img);
  auto [lo0, hi0] = InkRange(img, 0, 5);
  EXPECT_GT(hi0, 240);
  EXPECT_EQ(lo0, 127);
  auto [lo1, hi1] = InkRange(img, 1, 5);
  EXPECT_LT(lo1, 15);
  EXPECT_EQ(hi1, 254);
  auto [lo2, hi2] = InkRange(img, 2, 5);
  EXPECT_LT(lo2, 15);
  EXPECT_EQ(hi2, 128);
  auto [lo3, hi3] = InkRange(img, 3, 5);
  EXPECT_GT(hi3, 200);
  (void)lo3;
}

// ---- Click selection

TEST_F(PointGridTest, ClickSelectsThePointOfTheCell) {
  // A click without toggle replaces the selection, clearing SP[10][10]. Count counts a point once,
  // not its seam copy.
  New(0);
  cs->SP[10][10] = 1;
  QPoint p = Cell(31, 5);
  SelectPointAt(*cs, p.x(), p.y(), false);
  EXPECT_EQ(Selected(), Sealed({{1, 5}}));
  EXPECT_EQ(cs->Count, 1);
  // Display column 0 shows the seam: the point is column 0's.
  for (int x : {0, 13, 28}) {
    SelectPointAt(*cs, x, Cell(0, 5).y(), false);
    EXPECT_EQ(Selected(), Sealed({{0, 5}})) << x;
  }
  // With toggle the flag flips and the rest stays.
  p = Cell(4, 7);
  SelectPointAt(*cs, p.x(), p.y(), true);
  EXPECT_EQ(Selected(), Sealed({{0, 5}, {28, 7}}));
  SelectPointAt(*cs, p.x(), p.y(), true);
  EXPECT_EQ(Selected(), Sealed({{0, 5}}));
  EXPECT_EQ(cs->Count, 1);
}

// Any display column of a pole row selects column 0 of that row. The toggles at columns 9 and 20
// show that the whole row flips as one point.
TEST_F(PointGridTest, ClickInAPoleRowSelectsThePole) {
  New(0);
  for (int i : {0, 7, 31}) {
    SelectPointAt(*cs, Cell(i, 0).x(), Cell(i, 0).y(), false);
    EXPECT_EQ(Selected(), Sealed({{0, 0}})) << i;
    SelectPointAt(*cs, Cell(i, 32).x(), Cell(i, 32).y(), false);
    EXPECT_EQ(Selected(), Sealed({{0, 32}})) << i;
  }
  SelectPointAt(*cs, Cell(9, 0).x(), Cell(9, 0).y(), true);
  EXPECT_EQ(Selected(), Sealed({{0, 0}, {0, 32}}));
  SelectPointAt(*cs, Cell(20, 32).x(), Cell(20, 32).y(), true);
  EXPECT_EQ(Selected(), Sealed({{0, 0}}));
  EXPECT_EQ(cs->Count, 1);
}

TEST_F(PointGridTest, ClickOutsideTheGridChangesNothing) {
  New(0);
  cs->SP[6][6] = 1;
  UpdateCtrlState(*cs);
  const auto before = Selected();
  // Unlike band selection and the readout, a click outside the cells is not clamped into the grid.
  const int lastRow = P * Rows;  // the image's last pixel row
  for (bool toggle : {false, true}) {
    SelectPointAt(*cs, 100, lastRow, toggle);
    SelectPointAt(*cs, -5, 100, toggle);
    SelectPointAt(*cs, 100, -5, toggle);
    SelectPointAt(*cs, 5000, 100, toggle);
    EXPECT_EQ(Selected(), before);
  }
  EXPECT_EQ(cs->Count, 1);
}

TEST_F(PointGridTest, ClickOnATallGrid) {
  // With 17 columns, display column 3 is model column 17-1-3 = 13.
  New(4);  // 17 x 65
  SelectPointAt(*cs, Cell(3, 40).x(), Cell(3, 40).y(), false);
  EXPECT_EQ(Selected(), Sealed({{13, 40}}));
}

// ---- Band selection

TEST_F(PointGridTest, BandSelectsCoveredPoints) {
  New(0);
  cs->SP[10][10] = 1;
  // Display columns 0 to 3 are model columns 32 (the seam, so 0), 31, 30 and 29. Rows 0 to 2 add
  // the pole once and four points in each of rows 1 and 2, so Count is 1 + 4 + 4 = 9.
  SelectPointsInRect(*cs, Cell(0, 0).x(), Cell(0, 0).y(), Cell(3, 2).x(), Cell(3, 2).y(), false);
  const auto want = Sealed({{0, 0}, {0, 1}, {31, 1}, {30, 1}, {29, 1}, {0, 2}, {31, 2}, {30, 2}, {29, 2}});
  EXPECT_EQ(Selected(), want);
  EXPECT_EQ(cs->Count, 9);
  // Corners in any order.
  SelectPointsInRect(*cs, Cell(3, 2).x(), Cell(3, 2).y(), Cell(0, 0).x(), Cell(0, 0).y(), false);
  EXPECT_EQ(Selected(), want);
  SelectPointsInRect(*cs, Cell(3, 0).x(), Cell(3, 0).y(), Cell(0, 2).x(), Cell(0, 2).y(), false);
  EXPECT_EQ(Selected(), want);
}

TEST_F(PointGridTest, BandWithToggleFlipsEachPointOnce) {
  New(0);
  cs->SP[0][0] = 1;
  cs->SP[30][1] = 1;
  cs->SP[10][10] = 1;
  UpdateCtrlState(*cs);
  // The pole and (30,1) were selected and get cleared, the other covered points get set, and
  // (10,10) lies outside the band.
  SelectPointsInRect(*cs, Cell(0, 0).x(), Cell(0, 0).y(), Cell(3, 2).x(), Cell(3, 2).y(), true);
  EXPECT_EQ(Selected(), Sealed({{0, 1}, {31, 1}, {29, 1}, {0, 2}, {31, 2}, {30, 2}, {29, 2}, {10, 10}}));
  // From display column 1 the pole flips the same way.
  SelectPointsInRect(*cs, Cell(1, 0).x(), Cell(1, 0).y(), Cell(3, 0).x(), Cell(3, 0).y(), true);
  EXPECT_TRUE(cs->SP[0][0]);
  // A band over every column covers column 0 (shown through the seam) once.
  SelectPointsInRect(*cs, 0, Cell(0, 20).y(), P * (Cols - 1), Cell(0, 20).y(), true);
  for (int c = 0; c < Cols; ++c) EXPECT_TRUE(cs->SP[c][20]) << c;
}

TEST_F(PointGridTest, BandOffThePageIsClampedIntoTheGrid) {
  New(0);
  // Both corners lie far off the page and are clamped, so all 32*31+2 = 994 points are counted.
  SelectPointsInRect(*cs, -300, -300, 5000, 5000, false);
  EXPECT_EQ(static_cast<int>(Selected().size()), Cols * Rows);
  EXPECT_EQ(cs->Count, (Cols - 1) * (Rows - 2) + 2);
  // Below the last row: the top pole and the row above it.
  SelectPointsInRect(*cs, Cell(2, 31).x(), Cell(2, 31).y(), Cell(2, 31).x(), P * Rows + 50, false);
  EXPECT_EQ(Selected(), Sealed({{30, 31}, {0, 32}}));
}

TEST_F(PointGridTest, SelectAllPointsSelectsTheUsedGrid) {
  New(3);
  cs->CP[5][2].x = 0.25f;
  // SelectAllPoints also copies CP into DP, which is why DP[5][2] picks up 0.25. The first row
  // past the used grid stays unselected.
  SelectAllPoints(*cs);
  EXPECT_EQ(static_cast<int>(Selected().size()), Cols * Rows);
  EXPECT_EQ(cs->Count, (Cols - 1) * (Rows - 2) + 2);
  EXPECT_EQ(cs->DP[5][2].x, 0.25f);
  EXPECT_FALSE(cs->SP[0][Rows]);
}

// ---- Readout

TEST_F(PointGridTest, PointRGBAtReadsThePointUnderThePosition) {
  New(0);
  cs->CP[0][3] = {Unit(10), Unit(20), Unit(30)};
  cs->CP[1][3] = {Unit(11), Unit(21), Unit(31)};
  cs->CP[0][32] = {Unit(1), Unit(2), Unit(3)};
  cs->CP[5][32] = cs->CP[0][32];
  // These copies are set by hand because UpdateCtrlState is not called. The last probe reads the
  // unchanged bottom pole, whose z is -96/127.
  cs->CP[32][3] = cs->CP[0][3];
  struct Probe {
    int x, y, r, g, b;
  } probes[] = {
      {Cell(0, 3).x(), Cell(0, 3).y(), 10, 20, 30},  // seam shows column 0
      {Cell(31, 3).x(), Cell(31, 3).y(), 11, 21, 31},
      {P * 31 + 28, P * 3 + 28, 11, 21, 31},
      // Off the grid: clamped to the nearest row and column.
      {Cell(27, 0).x(), P * Rows, 1, 2, 3},
      {-40, Cell(0, 3).y(), 10, 20, 30},
      {9000, Cell(0, 3).y(), 10, 20, 30},  // column 0, the same point as the seam
      {P * 31 + 5, -100, 127, 127, 127 - 96},
  };
  for (const Probe& p : probes) {
    int32_t r = -1, g = -1, b = -1;
    PointRGBAt(cs->CP, p.x, p.y, r, g, b);
    EXPECT_EQ(r, p.r) << p.x << "," << p.y;
    EXPECT_EQ(g, p.g) << p.x << "," << p.y;
    EXPECT_EQ(b, p.b) << p.x << "," << p.y;
  }
}

// ---- Edits by value

TEST_F(PointGridTest, NudgeStopsAtTheEdgesAndKeepsCountAndMean) {
  // Steps are in 127ths. x gains 1 from 1.0 and stops at 1, y loses 254 from 1.0 and lands at -1,
  // and z gains 5 from 0. Count and the mean's x and y stay, while DP keeps the value from before
  // the nudge.
  New(0);
  cs->CP[4][4] = {1.0f, 1.0f, 0.0f};
  cs->CP[5][4] = {0.5f, 0.5f, 0.5f};
  cs->SP[4][4] = 1;
  UpdateCtrlState(*cs);
  CopyCPToDP(*cs);
  const TVector3f gp = cs->GP;
  TFreeForm ff;
  QImage img;
  NudgeSelection(*cs, 1, -254, 5, img, ff);
  EXPECT_EQ(cs->CP[4][4].x, 1.0f);
  EXPECT_EQ(cs->CP[4][4].y, -1.0f);
  EXPECT_EQ(cs->CP[4][4].z, static_cast<float>(5 / 127.0));
  EXPECT_EQ(cs->CP[5][4].x, 0.5f);  // not selected
  EXPECT_EQ(cs->Count, 1);
  EXPECT_EQ(cs->GP.x, gp.x);
  EXPECT_EQ(cs->GP.y, gp.y);
  EXPECT_EQ(cs->DP[4][4].y, 1.0f);
  // The page shows the new values and the mesh was rebuilt.
  ASSERT_EQ(img.size(), QSize(929, 958));
  // Display column 28 is model column 4; its new colour is (254, 0, 127+5).
  EXPECT_EQ(img.pixel(P * 28 + 1, P * 4 + 1), qRgb(254, 0, 132));
  // The mesh is rebuilt once: one revision, with a vertex for each of the 33*33 grid points.
  EXPECT_EQ(ff.MeshRevision, 1u);
  EXPECT_EQ(ff.Vertices.size(), 33u * 33u);
}

TEST_F(PointGridTest, NudgeMovesSeamAndPoleCopiesAlike) {
  New(0);
  cs->SP[0][9] = 1;
  cs->SP[0][0] = 1;
  UpdateCtrlState(*cs);
  // The move reaches the seam copy of (0,9) and every column of the pole row. The expected z adds
  // 3/127 in double to the float pole value, then casts back to float.
  MoveSelectedPoints(0, 0, 3, *cs);
  EXPECT_EQ(cs->CP[0][9].z, cs->CP[32][9].z);
  for (int c = 1; c < Cols; ++c) EXPECT_EQ(cs->CP[c][0].z, cs->CP[0][0].z) << c;
  EXPECT_EQ(cs->CP[0][0].z, static_cast<float>(static_cast<float>(-96 / 127.0) + 3 / 127.0));
}

// The colour passed in, and the point coordinates expected for it.
struct ApplyCase {
  int r, g, b;
  float x, y, z;
};
std::ostream& operator<<(std::ostream& os, const ApplyCase& c) {
  return os << c.r << "," << c.g << "," << c.b;
}

class ApplyTable : public PointGridTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(ApplyTable, SetsEverySelectedPoint) {
  const ApplyCase a = GetParam();
  New(0);
  cs->SP[0][12] = 1;
  cs->SP[7][3] = 1;
  UpdateCtrlState(*cs);
  const TVector3f other = cs->CP[8][3];
  TFreeForm ff;
  QImage img;
  // Every selected point, the seam copy (32,12) included, is set. Count stays 2, the mesh is
  // rebuilt once, and display column 25 (model column 7) shows the new colour.
  ApplyRGBToSelection(*cs, a.r, a.g, a.b, img, ff);
  for (auto [c, r] : {std::pair{0, 12}, {32, 12}, {7, 3}}) {
    EXPECT_EQ(cs->CP[c][r].x, a.x) << c;
    EXPECT_EQ(cs->CP[c][r].y, a.y) << c;
    EXPECT_EQ(cs->CP[c][r].z, a.z) << c;
  }
  EXPECT_EQ(cs->CP[8][3].x, other.x);
  EXPECT_EQ(cs->Count, 2);
  EXPECT_EQ(ff.MeshRevision, 1u);
  int32_t r = 0, g = 0, b = 0;
  PointToRGB(cs->CP, 7, 3, r, g, b);
  EXPECT_EQ(img.pixel(P * 25 + 1, P * 3 + 1), qRgb(r, g, b));
}

// Inputs are clamped to 0..254 before mapping, so -50 gives -1, 1000 and 255 give 1, and 190 gives
// (190-127)/127 = 63/127.
INSTANTIATE_TEST_SUITE_P(
    Values, ApplyTable,
    ::testing::Values(ApplyCase{127, 127, 127, 0.0f, 0.0f, 0.0f}, ApplyCase{0, 254, 255, -1.0f, 1.0f, 1.0f},
                      ApplyCase{-50, 1000, 190, -1.0f, 1.0f, static_cast<float>(63 / 127.0)}));

}  // namespace
