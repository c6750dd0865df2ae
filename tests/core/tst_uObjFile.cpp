/*
 * Tests the OBJ export and import of the sculpted-prim model: the number formatting and parsing
 * helpers, the exact text of a saved file, its vertex and face counts at every aspect ratio, round
 * trips of edited points, and how the reader treats odd vertex lines, unknown counts, line ends,
 * byte-order marks and failing files. The ObjFile fixture saves into a temporary directory made
 * for each test. Its TearDown resets the ratio because NewModel and LoadObj change the grid size
 * that Cols and Rows report. Most load tests start from the bytes of a freshly saved model,
 * replace single lines, write them back and check which points LoadObj kept.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <utility>

#include "FileTestHelpers.h"
#include "tst_uFileFailure.h"
#include "uObjFile.h"
#include "uSculptedPrim.h"

using namespace tarven;

namespace {

using test::ExpectThrowNaming;
using test::NewModel;
using test::ReadAll;
using test::WriteAll;

// The lines of a file written with CR LF endings.
QList<QByteArray> CrLfLines(const QByteArray& bytes) {
  // Splitting on '\n' leaves one empty element after the final line end; dropping it keeps only
  // real lines, so "a\r\nb\r\n" gives {"a", "b"}.
  QList<QByteArray> lines = bytes.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  // Only a trailing CR is removed, so a line that ended in a bare LF is kept unchanged.
  for (QByteArray& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  return lines;
}

// Largest distance of a used coordinate from the default shape.
double DistanceFromDefault(const TControlPoints& cp) {
  // The reference is the default shape without NormalizePoints, unlike IsDefaultShape, so a saved
  // default shape read back unscaled gives a distance near zero.
  auto ref = std::make_unique<TSPCtrlState>();
  MakeDefaultShape(ref->CP);
  double d = 0.0;
  // Every column and row of the current grid is checked, seam and pole copies included. The result
  // is the largest absolute difference of any single coordinate.
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) {
      d = std::max(d, static_cast<double>(std::fabs(cp[c][r].x - ref->CP[c][r].x)));
      d = std::max(d, static_cast<double>(std::fabs(cp[c][r].y - ref->CP[c][r].y)));
      d = std::max(d, static_cast<double>(std::fabs(cp[c][r].z - ref->CP[c][r].z)));
    }
  return d;
}

// Bitwise comparison with the normalised default shape: it is true only when every point matches
// exactly, so -0.0 and 0.0 differ, and a shape read from a file usually gives false even when it
// rounds to the default.
bool IsDefaultShape(const TControlPoints& cp) {
  auto ref = std::make_unique<TSPCtrlState>();
  MakeDefaultShape(ref->CP);
  NormalizePoints(ref->CP);
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      if (std::memcmp(&cp[c][r], &ref->CP[c][r], sizeof(TVector3f)) != 0) return false;
  return true;
}

class ObjFile : public ::testing::Test {
 protected:
  // Resetting to ratio 0 keeps a grid size set by NewModel or LoadObj from carrying over into the
  // next test.
  void TearDown() override { ApplyAspectRatio(0); }
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  // The file of a new model at ar.
  QByteArray SavedModel(int ar) {
    auto cs = NewModel(ar);
    SaveObj(*cs, Path("base.obj"));
    return ReadAll(Path("base.obj"));
  }

  // The directory and everything in it are removed when the fixture is destroyed, so tests can
  // reuse the same file names.
  QTemporaryDir dir_;
};

}  // namespace

// Eight decimals with '.', one blank between fields: 96/127 prints as 0.75590551 and 128/127 as
// 1.00787401. Face lines give each index followed by "//".
TEST(ObjNumbers, VertexLineUsesEightDecimalsAndPoint) {
  EXPECT_EQ(ObjVertexLine({-0.5f, 96.0f / 127.0f, 0.0f}), "v -0.50000000 0.75590551 0.00000000");
  EXPECT_EQ(ObjVertexLine({1.0f, -1.0f, 128.0f / 127.0f}), "v 1.00000000 -1.00000000 1.00787401");
  EXPECT_EQ(ObjFaceLine(1, 3, 2), "f 1// 3// 2//");
}

// One FormatFixed case: the value, the number of decimals and the exact text expected.
struct FixedCase {
  double v;
  int decimals;
  const char* text;
};

class FormatFixedTable : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTable, GivesText) {
  EXPECT_EQ(FormatFixed(GetParam().v, GetParam().decimals), QString::fromLatin1(GetParam().text));
}

// The tie cases are exact binary fractions, e.g. 0.001953125 = 1/512, so they test how a true half
// is rounded and not representation error: 0.00195312|5 becomes 0.00195313.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatFixedTable,
    ::testing::Values(FixedCase{0.001953125, 8, "0.00195313"},     // exact tie goes away from zero
                      FixedCase{-0.001953125, 8, "-0.00195313"},   // on both sides
                      FixedCase{0.005859375, 8, "0.00585938"},     // not to the even digit
                      FixedCase{9.5, 0, "10"},                      // carry into a new digit
                      FixedCase{0.125, 2, "0.13"}, FixedCase{-99.875, 2, "-99.88"},
                      FixedCase{-1e-10, 8, "-0.00000000"},         // a negative value keeps its sign
                      FixedCase{-1e-16, 8, "-0.00000000"}, FixedCase{-0.0, 8, "-0.00000000"},
                      FixedCase{0.0, 8, "0.00000000"},
                      FixedCase{-0.000000005, 8, "-0.00000001"},   // the tie of the last place FixedCase{2.5, 0, "3"}, FixedCase{1e20, 2, "100000000000000000000.00"},
                      FixedCase{static_cast<double>(0.1f), 8, "0.10000000"}));

// Sets both Qt's default locale and the C runtime locale to German, whose decimal separator is a
// comma. Then it checks that InitPrimFormatSettings still picks '.', vertex lines use '.', and
// TryTextToFloat refuses the German form. A failing EXPECT does not leave the test, so the restore
// at the end still runs.
TEST(ObjNumbers, DecimalSeparatorStaysPointUnderAnotherLocale) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Passing nullptr only queries the locale; the text is copied into savedC because a later
  // setlocale call may overwrite the returned buffer.
  const char* cLocale = std::setlocale(LC_ALL, nullptr);
  const std::string savedC = cLocale ? cLocale : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");  // may be missing; Qt's default locale is changed anyway
  InitPrimFormatSettings();
  EXPECT_EQ(PrimFormatSettings.DecimalSeparator, QChar(u'.'));
  EXPECT_EQ(ObjVertexLine({1.25f, -2.5f, 1000.0f}), "v 1.25000000 -2.50000000 1000.00000000");
  double v = 0.0;
  EXPECT_TRUE(TryTextToFloat(u"1000.5", v));
  EXPECT_EQ(v, 1000.5);
  EXPECT_FALSE(TryTextToFloat(u"1.000,5", v));
  std::setlocale(LC_ALL, savedC.c_str());
  QLocale::setDefault(saved);
}

// One TryTextToFloat case: the input, whether it must succeed, and the value expected on success.
struct ReadCase {
  const char* text;
  bool ok;
  double value;
};

class TextToFloatTable : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TextToFloatTable, Reads) {
  // The sentinel -777 shows that a failed read leaves the output untouched, while a good one must
  // store the exact value.
  double v = -777.0;
  EXPECT_EQ(TryTextToFloat(QString::fromLatin1(GetParam().text), v), GetParam().ok) << GetParam().text;
  EXPECT_EQ(v, GetParam().ok ? GetParam().value : -777.0) << GetParam().text;
}

// Exponents out of range are accepted and become ±HUGE_VAL or 0. Surrounding blanks are allowed.
// The words nan and inf, hex, commas, inner blanks, and a lone sign, dot or exponent are all
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextToFloatTable,
    ::testing::Values(ReadCase{"1.5", true, 1.5}, ReadCase{"-3.5", true, -3.5}, ReadCase{"+2", true, 2.0},
                      ReadCase{".25", true, 0.25}, ReadCase{"4.", true, 4.0}, ReadCase{"1e2", true, 100.0},
                      ReadCase{"-2.5E-1", true, -0.25}, ReadCase{" 7 ", true, 7.0},
                      ReadCase{"0.75590551", true, 0.75590551}, ReadCase{"1e999", true, HUGE_VAL},
                      ReadCase{"-1e999", true, -HUGE_VAL}, ReadCase{"1e-999", true, 0.0},
                      ReadCase{"00000000000000000000000000000012.5", true, 12.5}, ReadCase{"", false, 0},
                      ReadCase{".", false, 0}, ReadCase{"-", false, 0}, ReadCase{"1e", false, 0},
                      ReadCase{"1,5", false, 0}, ReadCase{"1.2.3", false, 0}, ReadCase{"abc", false, 0},
                      ReadCase{"nan", false, 0}, ReadCase{"inf", false, 0}, ReadCase{"0x10", false, 0},
                      ReadCase{"1 000", false, 0}));

TEST_F(ObjFile, NewModelWritesHeaderVerticesAndFaces) {
  const QByteArray bytes = SavedModel(0);
  // 2982 lines = 4 header lines + 994 vertex lines + 1984 face lines. Equal counts of CR LF, LF
  // and CR show that every line ends in CR LF and no bare CR or LF appears.
  EXPECT_EQ(bytes.count("\r\n"), 2982);
  EXPECT_EQ(bytes.count('\n'), 2982);
  EXPECT_EQ(bytes.count('\r'), 2982);
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  const QList<QByteArray> lines = CrLfLines(bytes);
  ASSERT_EQ(lines.size(), 2982);
  EXPECT_EQ(lines[0], "# Exported from TARVEN PRO");
  EXPECT_EQ(lines[1], "o SOLTU_VEXAM");
  EXPECT_EQ(lines[2], "# 994 vertices, 1984 faces");
  EXPECT_EQ(lines[3], "g SOLTU_default");
  // Bottom pole of the default can: (0, 0, -96/127).
  EXPECT_EQ(lines[4], "v 0.00000000 0.00000000 -0.75590551");
  // Top pole: its y is -0.0, which "%1.8f" prints with its sign.
  EXPECT_EQ(lines[4 + 993], "v 0.00000000 -0.00000000 0.75590551");
  // The first face follows the 4 header lines and all 994 vertex lines; the indices count from 1.
  EXPECT_EQ(lines[4 + 994], "f 1// 3// 2//");
  EXPECT_EQ(lines.back(), "f 993// 994// 992//");
}

// One row for each aspect ratio: the vertex and face counts the header must state.
struct CountRow {
  int ar, vertices, faces;
};

class ObjCounts : public ObjFile, public ::testing::WithParamInterface<CountRow> {};

// Every face of the default shape turns counter-clockwise seen from outside,
// uses vertices of the file, and the counts match the header.
TEST_P(ObjCounts, FacesCoverTheMeshOutward) {
  // Each face's normal (b-a)×(c-a) is dotted with the sum of its three vertices. A positive value
  // means the normal points away from the origin, which is outward for this shape around the
  // origin. Vertices are collected as they are read, so a face may only use vertices listed before
  // it.
  const CountRow row = GetParam();
  const QList<QByteArray> lines = CrLfLines(SavedModel(row.ar));
  EXPECT_EQ(lines[2], QStringLiteral("# %1 vertices, %2 faces").arg(row.vertices).arg(row.faces).toLatin1());
  std::vector<std::array<double, 3>> v;
  int faces = 0;
  for (const QByteArray& l : lines) {
    const QList<QByteArray> f = l.split(' ');
    if (l.startsWith("v ")) {
      ASSERT_EQ(f.size(), 4);
      v.push_back({f[1].toDouble(), f[2].toDouble(), f[3].toDouble()});
    } else if (l.startsWith("f ")) {
      ASSERT_EQ(f.size(), 4);
      int idx[3];
      for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(f[k + 1].endsWith("//")) << l.constData();
        // chopped(2) strips the "//" so that only the vertex index is parsed.
        idx[k] = f[k + 1].chopped(2).toInt();
        ASSERT_GE(idx[k], 1);
        ASSERT_LE(idx[k], static_cast<int>(v.size()));
      }
      const auto& a = v[idx[0] - 1];
      const auto& b = v[idx[1] - 1];
      const auto& c = v[idx[2] - 1];
      const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      const double w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
      const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
      // The sum is not divided by 3, because only the sign of the dot product is tested.
      const double centre[3] = {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]};
      EXPECT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0.0) << l.constData();
      ++faces;
    }
  }
  EXPECT_EQ(static_cast<int>(v.size()), row.vertices);
  EXPECT_EQ(faces, row.faces);
}

// Each coordinate of the default shape is written with a "-" exactly when its
// sign is negative, also where it rounds to zero; at AR 0 that gives 32 such
// zeros.
TEST_P(ObjCounts, NegativeCoordinatesKeepTheirSign) {
  // Collects the coordinates in the order the file writes them. The bottom pole comes once, then
  // rows 1 to Rows-2 with columns 0 to Cols-2 (the seam column left out), then the top pole once.
  // At ratio 0 that is 1 + 31*32 + 1 = 994 points.
  const CountRow row = GetParam();
  auto cs = NewModel(row.ar);
  std::vector<float> coords;
  const auto add = [&coords](const TVector3f& p) { coords.insert(coords.end(), {p.x, p.y, p.z}); };
  add(cs->CP[0][0]);
  for (int r = 1; r <= Rows - 2; ++r)
    for (int i = 0; i <= Cols - 2; ++i) add(cs->CP[i][r]);
  add(cs->CP[Cols - 1][Rows - 1]);
  std::vector<QByteArray> fields;
  for (const QByteArray& l : CrLfLines(SavedModel(row.ar)))
    if (l.startsWith("v "))
      for (const QByteArray& f : l.split(' ').mid(1)) fields.push_back(f);
  ASSERT_EQ(fields.size(), coords.size());
  int negativeZeros = 0;
  for (size_t k = 0; k < fields.size(); ++k) {
    // std::signbit is also true for -0.0, so a coordinate that is negative zero, like the top
    // pole's y, must be printed with '-'.
    EXPECT_EQ(fields[k].startsWith('-'), std::signbit(coords[k])) << k << " " << fields[k].constData();
    if (fields[k] == "-0.00000000") ++negativeZeros;
  }
  if (row.ar == 0) {
    EXPECT_EQ(negativeZeros, 32);
  }
}

// The counts fit (Cols-1)*(Rows-2)+2 vertices and twice that minus 4 faces. At ratio 0 that is
// 32*31+2 = 994 and 2*994-4 = 1984; at ratio 6 it is 4*255+2 = 1022 and 2040.
INSTANTIATE_TEST_SUITE_P(AllRatios, ObjCounts,
                         ::testing::Values(CountRow{0, 994, 1984}, CountRow{1, 962, 1920}, CountRow{2, 898, 1792},
                                           CountRow{3, 770, 1536}, CountRow{4, 1010, 2016},
                                           CountRow{5, 1018, 2032}, CountRow{6, 1022, 2040}));

// At ratio 6 each ring has four points, so the bottom fan is four triangles around vertex 1, and
// the last one wraps from vertex 5 back to 2.
TEST_F(ObjFile, BottomFanOfFourPointRingsWraps) {
  const QList<QByteArray> lines = CrLfLines(SavedModel(6));
  // The faces start after the 4 header lines and the 1022 vertex lines of ratio 6.
  const int firstFace = 4 + 1022;
  EXPECT_EQ(lines[firstFace], "f 1// 3// 2//");
  EXPECT_EQ(lines[firstFace + 1], "f 1// 4// 3//");
  EXPECT_EQ(lines[firstFace + 2], "f 1// 5// 4//");
  EXPECT_EQ(lines[firstFace + 3], "f 1// 2// 5//");
  // Then the first side quad: V(1,0)=2, V(1,1)=3, V(2,1)=7, V(2,0)=6.
  EXPECT_EQ(lines[firstFace + 4], "f 2// 3// 7//");
  EXPECT_EQ(lines[firstFace + 5], "f 2// 7// 6//");
}

class ObjRoundTrip : public ObjFile, public ::testing::WithParamInterface<int> {};

TEST_P(ObjRoundTrip, EveryPointComesBack) {
  const int ar = GetParam();
  auto cs = NewModel(ar);
  // The seed depends on ar, so each ratio gets its own values, and the same ones on every run.
  std::mt19937 rng(1234 + ar);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) cs->CP[c][r] = {d(rng), d(rng), d(rng)};
  // 5 % (Cols-1) keeps the column inside the grid at every ratio; at ratio 6, Cols-1 is 4 and the
  // point goes to column 1.
  cs->CP[5 % (Cols - 1)][1] = {1.0f, -1.0f, 0.0f};  // the extremes stay unscaled
  UpdateCtrlState(*cs);  // seam and poles as the model keeps them
  SaveObj(*cs, Path("trip.obj"));

  // The ratio is reset and the target model made at ratio 0, so LoadObj must take the ratio from
  // the file's vertex count. SP[3][3] and Count get marker values to show that the selection is
  // left alone.
  ApplyAspectRatio(0);
  auto back = NewModel(0);
  back->SP[3][3] = 1;
  back->Count = 42;
  LoadObj(*back, Path("trip.obj"));
  EXPECT_EQ(back->AR, ar);
  int32_t cols = 0, rows = 0;
  GetGridSize(ar, cols, rows);
  EXPECT_EQ(Cols, cols);
  EXPECT_EQ(Rows, rows);
  EXPECT_EQ(back->Count, 42);  // SP, Count untouched
  EXPECT_EQ(back->SP[3][3], 1);
  // The file holds every coordinate within 5e-9; the model gets the float32
  // nearest to the file's 8 decimals.
  const auto text = [](float v) { return std::round(static_cast<double>(v) * 1e8) / 1e8; };
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) {
      const TVector3f& a = cs->CP[c][r];
      const TVector3f& b = back->CP[c][r];
      for (auto [orig, read] : {std::pair{a.x, b.x}, std::pair{a.y, b.y}, std::pair{a.z, b.z}}) {
        ASSERT_LE(std::fabs(text(orig) - orig), 5e-9) << c << "," << r;
        ASSERT_EQ(read, static_cast<float>(text(orig))) << c << "," << r;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(AllRatios, ObjRoundTrip, ::testing::Range(0, 7));

// A saved AR 0 file with its vertex line k (0-based among vertex lines) replaced.
struct LineCase {
  // The name becomes the suffix of the test's name through the generator below, so it must be a
  // valid identifier.
  const char* name;
  const char* line;
  bool good;        // the load keeps the file's points
  float x, y, z;    // the point read for that line when good
};

class ObjVertexLineCases : public ObjFile, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ObjVertexLineCases, Reads) {
  const LineCase lc = GetParam();
  QList<QByteArray> lines = CrLfLines(SavedModel(0));
  // 4 header lines, 1 bottom pole and the 32 vertices of row 1 come before row 2; column 7 of that
  // row is 7 further on.
  const int k = 4 + 1 + 32 + 7;  // vertex of row 2, column 7
  lines[k] = lc.line;
  WriteAll(Path("case.obj"), lines.join("\r\n") + "\r\n");
  // The model is made at ratio 1, so the ratio 0 and Cols of 33 checked below can only come from
  // the file.
  auto cs = NewModel(1);
  LoadObj(*cs, Path("case.obj"));
  EXPECT_EQ(cs->AR, 0);
  EXPECT_EQ(Cols, 33);
  if (lc.good) {
    EXPECT_EQ(cs->CP[7][2].x, lc.x);
    EXPECT_EQ(cs->CP[7][2].y, lc.y);
    EXPECT_EQ(cs->CP[7][2].z, lc.z);
    EXPECT_FALSE(IsDefaultShape(cs->CP));
  } else {
    // A bad line makes the load keep the default shape for the whole grid, not only for the point
    // of that line.
    EXPECT_TRUE(IsDefaultShape(cs->CP));
  }
}

// Blanks, tabs and control characters all separate fields, and decimal commas are read. A field
// that is not a number, 1e-1x included, reads as 0. A line must hold exactly three fields after
// 'v'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjVertexLineCases,
    ::testing::Values(LineCase{"ExtraBlanks", "v  0.5\t 0.25   -0.125  \t", true, 0.5f, 0.25f, -0.125f},
                      LineCase{"ControlCharsSeparate", "v \x01 0.5\x1f" "0.25\x0b-0.125", true, 0.5f, 0.25f, -0.125f},
                      LineCase{"DecimalCommas", "v 0,5 0,25 -0,125", true, 0.5f, 0.25f, -0.125f},
                      LineCase{"NotANumberIsZero", "v abc 0.25 1e-1x", true, 0.0f, 0.25f, 0.0f},
                      LineCase{"Exponent", "v 5E-1 -2.5e-1 1e0", true, 0.5f, -0.25f, 1.0f},
                      LineCase{"FiveFields", "v 0.5 0.25 -0.125 1.0", false, 0, 0, 0},
                      LineCase{"ThreeFields", "v 0.5 0.25", false, 0, 0, 0},
                      LineCase{"OnlyV", "v ", false, 0, 0, 0}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

// A field longer than 4096 characters reads as no number (0); the line is good.
TEST_F(ObjFile, OverlongFieldReadsAsZero) {
  QList<QByteArray> lines = CrLfLines(SavedModel(0));
  // Appending the zeros to 0.75 keeps its value. The first field becomes 5004 characters and the
  // second 4004, on either side of the 4096 limit.
  lines[4 + 1 + 32 + 7] = "v 0.5 0.75" + QByteArray(5000, '0') + " -0.25";
  lines[4 + 1 + 32 + 8] = "v 0.5 0.75" + QByteArray(4000, '0') + " -0.25";
  WriteAll(Path("long.obj"), lines.join("\r\n") + "\r\n");
  auto cs = NewModel(0);
  LoadObj(*cs, Path("long.obj"));
  EXPECT_FALSE(IsDefaultShape(cs->CP));
  EXPECT_EQ(cs->CP[7][2].x, 0.5f);
  EXPECT_EQ(cs->CP[7][2].y, 0.0f);
  EXPECT_EQ(cs->CP[7][2].z, -0.25f);
  EXPECT_EQ(cs->CP[8][2].y, 0.75f);  // 4004 characters are still read
  EXPECT_EQ(cs->CP[8][2].z, -0.25f);
}

// Lines that are no vertex lines change the count, so 993 are left: not a known count.
TEST_F(ObjFile, OnlyLowerCaseVAndBlankInFirstColumnCount) {
  // Each variant replaces one vertex line, leaving 993 counted vertex lines. Row 1 of the ratio 3
  // model is set to 0.9 first, so a default result shows that the whole grid was replaced at ratio
  // 0.
  for (const char* notVertex : {"V 0.5 0.5 0.5", " v 0.5 0.5 0.5", "v\t0.5 0.5 0.5", "vt 0.5 0.5", "v"}) {
    QList<QByteArray> lines = CrLfLines(SavedModel(0));
    lines[4 + 100] = notVertex;
    WriteAll(Path("nv.obj"), lines.join("\r\n") + "\r\n");
    auto cs = NewModel(3);
    for (int c = 0; c < Cols; ++c) cs->CP[c][1] = {0.9f, 0.9f, 0.9f};
    LoadObj(*cs, Path("nv.obj"));
    EXPECT_EQ(cs->AR, 0) << notVertex;
    EXPECT_TRUE(IsDefaultShape(cs->CP)) << notVertex;
  }
  // And added to a good file they are ignored.
  QByteArray bytes = SavedModel(2);
  // An upper-case V, a leading blank, a normal line and a comment are appended to a good ratio 2
  // file; none of them may change its count.
  bytes += "V 9 9 9\r\n v 9 9 9\r\nvn 0 0 1\r\n# v 9 9 9\r\n";
  WriteAll(Path("extra.obj"), bytes);
  auto cs = NewModel(0);
  LoadObj(*cs, Path("extra.obj"));
  EXPECT_EQ(cs->AR, 2);
  EXPECT_EQ(Cols, 129);
  EXPECT_LE(DistanceFromDefault(cs->CP), 1e-8);  // the saved default shape, read back unscaled
  EXPECT_EQ(cs->CP[0][0].z, -0.75590551f);
}

// The lines end in a bare LF, and the single face line has no "//". Vertex 40 has the largest
// magnitude, 3.5, so every coordinate is divided by it: -3.5 becomes -1 and 0.7 becomes 0.2.
TEST_F(ObjFile, CommaFileNormalisesByLargestCoordinate) {
  // 994 vertex lines with decimal commas; the largest magnitude is 3.5.
  QByteArray text = "# made elsewhere\r\n";
  for (int i = 0; i < 994; ++i) {
    if (i == 40)
      text += "v 1,5 2,5 -3,5\n";
    else
      text += "v 0,7 -0,35 " + QByteArray::number(i % 3) + ",0\n";
  }
  text += "f 1 2 3\n";
  WriteAll(Path("comma.obj"), text);
  auto cs = NewModel(5);
  LoadObj(*cs, Path("comma.obj"));
  EXPECT_EQ(cs->AR, 0);
  // Vertex 40 (0-based) is row 2, column 7.
  EXPECT_FLOAT_EQ(cs->CP[7][2].x, 1.5f / 3.5f);
  EXPECT_FLOAT_EQ(cs->CP[7][2].y, 2.5f / 3.5f);
  EXPECT_FLOAT_EQ(cs->CP[7][2].z, -1.0f);
  EXPECT_FLOAT_EQ(cs->CP[0][0].x, 0.7f / 3.5f);
  EXPECT_FLOAT_EQ(cs->CP[32][1].y, -0.35f / 3.5f);  // seam copy of column 0
  EXPECT_FLOAT_EQ(cs->CP[20][32].z, 0.0f);          // top pole (i = 993, 993 % 3 = 0), copied
}

// 995 vertex lines and an empty file both give a count that no ratio uses. The load then falls
// back to ratio 0 and the default shape, replacing the ratio 4 model.
TEST_F(ObjFile, UnknownCountGivesDefaultShapeAtRatioZero) {
  QByteArray text;
  for (int i = 0; i < 995; ++i) text += "v 0.1 0.2 0.3\r\n";
  WriteAll(Path("995.obj"), text);
  WriteAll(Path("empty.obj"), QByteArray());
  for (const char* name : {"995.obj", "empty.obj"}) {
    auto cs = NewModel(4);
    LoadObj(*cs, Path(name));
    EXPECT_EQ(cs->AR, 0) << name;
    EXPECT_EQ(Cols, 33) << name;
    EXPECT_TRUE(IsDefaultShape(cs->CP)) << name;
  }
}

// Line ends and byte-order marks the reader takes: the same 770-vertex file.
TEST_F(ObjFile, ReadsEveryLineEndAndByteOrderMark) {
  // The ratio 3 file is written five more ways: with LF or CR line ends, as UTF-8 with a BOM, and
  // as UTF-16 in both byte orders with their BOMs. The text is ASCII, so each character is written
  // as its low and high byte.
  const QByteArray crlf = SavedModel(3);
  QByteArray lf = crlf;
  lf.replace("\r\n", "\n");
  QByteArray cr = crlf;
  cr.replace("\r\n", "\r");
  const QByteArray utf8 = "\xEF\xBB\xBF" + crlf;
  const QString text = QString::fromLatin1(crlf);
  QByteArray utf16le("\xFF\xFE", 2);
  QByteArray utf16be("\xFE\xFF", 2);
  for (QChar ch : text) {
    utf16le += char(ch.unicode() & 0xFF);
    utf16le += char(ch.unicode() >> 8);
    utf16be += char(ch.unicode() >> 8);
    utf16be += char(ch.unicode() & 0xFF);
  }
  for (const QByteArray& variant : {lf, cr, utf8, utf16le, utf16be}) {
    WriteAll(Path("variant.obj"), variant);
    auto cs = NewModel(0);
    LoadObj(*cs, Path("variant.obj"));
    EXPECT_EQ(cs->AR, 3);
    EXPECT_LE(DistanceFromDefault(cs->CP), 1e-8);
    EXPECT_FALSE(IsDefaultShape(cs->CP));  // read from the file, not made afresh
  }
}

// The file name contains a blank and does not exist. The error must name it, and the model must be
// byte for byte unchanged, its grid size still that of ratio 2.
TEST_F(ObjFile, MissingFileThrowsWithItsNameAndLeavesModel) {
  auto cs = NewModel(2);
  cs->CP[1][1] = {0.3f, 0.2f, 0.1f};
  auto before = std::make_unique<TSPCtrlState>(*cs);
  const QString name = Path("no such.obj");
  ExpectThrowNaming([&] { LoadObj(*cs, name); }, name);
  EXPECT_EQ(std::memcmp(cs.get(), before.get(), sizeof(TSPCtrlState)), 0);
  EXPECT_EQ(Cols, 129);
}

// Saving into folders that do not exist must throw an error that names the target file.
TEST_F(ObjFile, SaveIntoMissingFolderThrowsWithName) {
  auto cs = NewModel(0);
  const QString name = Path("missing/folder/x.obj");
  ExpectThrowNaming([&] { SaveObj(*cs, name); }, name);
}

// A write cut short (a full disk) keeps the earlier file.
TEST_F(ObjFile, FailedSaveKeepsTheEarlierFile) {
  const QString name = Path("keep.obj");
  WriteAll(name, "earlier contents\r\n");
  auto cs = NewModel(0);
  // The failure scope covers writes under dir_; the ASSERT stops the test, with WhyNot as the
  // message, if the failure could not be set up.
  filefailure::TFailureScope failure(filefailure::TFailure::FileSizeLimit, dir_.path());
  ASSERT_TRUE(failure.Active()) << failure.WhyNot();
  EXPECT_THROW(SaveObj(*cs, name), std::runtime_error);
  // The failure is ended before the file is read back, so the check reads the disk normally.
  failure.End();
  EXPECT_EQ(ReadAll(name), "earlier contents\r\n");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind
}
