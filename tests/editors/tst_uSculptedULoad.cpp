// The loaders of the lathe, extrusion and bend text files: where each line
// goes, how fields read, and the result codes of bad files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "TextFileFixture.h"
#include "uSculptedTarven.h"

using namespace tarven;
using namespace tarven::test;

namespace {

void ExpectPoint(const TVector3f& p, double x, double y, double z, double tol = 1e-6) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

// Data lines of a lathe file whose row j lies at R = 10 + j, Z = 100 - 2j
// (the writer's order: the top row, the one with the greatest z, first).
QList<QByteArray> LatheData() {
  QList<QByteArray> l;
  for (int j = Rows - 1; j >= 0; --j) l << QByteArray::number(10 + j) + "\t" + QByteArray::number(100 - 2 * j);
  return l;
}

QList<QByteArray> Framed(QByteArrayView header, const QList<QByteArray>& data, QByteArrayView footer) {
  QList<QByteArray> l{header.toByteArray()};
  l << data << footer.toByteArray();
  return l;
}

// The lines of a case: "DATA" stands for the data lines, "SHORT" for all
// of them but the first.
QList<QByteArray> Expand(const QList<QByteArray>& lines, const QList<QByteArray>& data) {
  QList<QByteArray> out;
  for (const QByteArray& l : lines) {
    if (l == "DATA")
      out << data;
    else if (l == "SHORT")
      out << data.mid(1);
    else
      out << l;
  }
  return out;
}

}  // namespace

// ---- lathe ----

// Blanks and TABs, a quoted field, fields that are no number (127), an
// exponent, a header with a trailing blank that is none, lines before the
// header and after the footer, LF line ends.
TEST_F(TextFixture, LatheReadingRules) {
  Reset(3);  // Rows 5
  EXPECT_EQ(TarvenLoadText(Data("lathe_reading_rules_ar3.txt"), cp), -1);
  ExpectPoint(cp[0][4], 0.0, 0.0, 96.0 / 127.0);
  ExpectPoint(cp[0][3], 0.5, 0.0, 27.0 / 127.0);
  ExpectPoint(cp[0][2], 1.0, 0.0, 0.0);
  ExpectPoint(cp[0][1], 1.0, 0.0, -1.0);
  ExpectPoint(cp[0][0], 0.0, 0.0, -96.0 / 127.0);
  for (int c = 1; c < Cols; ++c)  // only column 0 is written
    EXPECT_EQ(std::memcmp(cp[c], ref->CP[c], sizeof(TVector3f) * 5), 0) << c;
}

TEST_F(TextFixture, LatheRowsFromEitherEnd) {
  const QList<QByteArray> data = LatheData();
  QList<QByteArray> reversed = data;
  std::reverse(reversed.begin(), reversed.end());
  for (const auto& d : {data, reversed}) {
    Reset(0);
    ASSERT_EQ(TarvenLoadText(Put("l.txt", Framed(kTarvenHeader, d, kTarvenFooter)), cp), -1);
    for (int j = 0; j < Rows; ++j) ExpectPoint(cp[0][j], (10 + j) / 127.0, 0.0, (27 + 2 * j) / 127.0);
  }
}

// The orientation test compares the heights of the first and the last data
// line in double, before rounding to float32; a short first or last line
// takes part with z 0.
struct OrientationCase {
  const char* first;  // the first data line
  const char* last;   // the last data line
  bool writerOrder;
  int32_t code;  // the index of the last short line, or -1
};
std::ostream& operator<<(std::ostream& os, const OrientationCase& c) { return os << c.first << " | " << c.last; }

class LatheOrientation : public TextTableFixture<OrientationCase> {};

TEST_P(LatheOrientation, EndWithGreaterHeightBecomesTopRow) {
  Reset(3);
  const OrientationCase c = GetParam();
  const QString f = Put("l.txt", {"--TARVEN DATA V3", c.first, "10\t254", "20\t127", "30\t127", c.last,
                                  "--END OF TARVEN DATA V3"});
  EXPECT_EQ(TarvenLoadText(f, cp), c.code);
  const int second = c.writerOrder ? 3 : 1;  // where "10 254" goes
  ExpectPoint(cp[0][second], 10.0 / 127.0, 0.0, -1.0);
  const int first = c.writerOrder ? 4 : 0;  // the first line's row
  if (QByteArray(c.first).contains('\t'))
    ExpectPoint(cp[0][first], 0.0, 0.0, 96.0 / 127.0);
  else  // a short line's row keeps its point
    EXPECT_EQ(std::memcmp(&cp[0][first], &ref->CP[0][first], sizeof(TVector3f)), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LatheOrientation,
                         ::testing::Values(OrientationCase{"50", "40\t0", false, 1},    // z +1 above 0
                                           OrientationCase{"50", "40\t254", true, 1},   // z -1 below 0
                                           OrientationCase{"50", "40\t127", true, 1},   // equal: writer's order
                                           OrientationCase{"50", "40", true, 5},         // both short
                                           OrientationCase{"0\t31", "40\t31", true, -1},
                                           // the same float32 height, yet the first end lies lower
                                           OrientationCase{"0\t31.0000001", "40\t31", false, -1},
                                           OrientationCase{"0\t31", "40\t31.0000001", true, -1}));

TEST_F(TextFixture, LatheShortLinesGiveLastIndexAndKeepTheirRows) {
  QList<QByteArray> data = LatheData();
  data[3] = "13";       // row 29
  data[20] = "  30  ";  // row 12
  const QString f = Put("l.txt", QList<QByteArray>{"preamble", ""} + Framed(kTarvenHeader, data, kTarvenFooter));
  EXPECT_EQ(TarvenLoadText(f, cp), 23);  // line 0 preamble, 1 blank, 2 header, 3.. data
  for (int j = 0; j < Rows; ++j) {
    if (j == 29 || j == 12)
      EXPECT_EQ(std::memcmp(&cp[0][j], &ref->CP[0][j], sizeof(TVector3f)), 0) << j;
    else
      ExpectPoint(cp[0][j], (10 + j) / 127.0, 0.0, (27 + 2 * j) / 127.0);
  }
}

TEST_F(TextFixture, LatheWithoutFooterLoadsAndGivesMinus3) {
  const QString f = Put("l.txt", QList<QByteArray>{"--TARVEN DATA V3"} + LatheData());
  EXPECT_EQ(TarvenLoadText(f, cp), -3);
  ExpectPoint(cp[0][5], 15 / 127.0, 0.0, 37 / 127.0);
}

// Files that write nothing.
struct BadCase {
  const char* name;
  int ar;  // grid at load time
  QList<QByteArray> lines;
  int32_t code;
};
std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.name; }

class LatheBadFile : public TextTableFixture<BadCase> {};

TEST_P(LatheBadFile, WritesNothing) {
  const BadCase c = GetParam();
  ApplyAspectRatio(0);
  const QList<QByteArray> data = LatheData();  // 33 data lines
  Reset(c.ar);
  EXPECT_EQ(TarvenLoadText(Put("bad.txt", Expand(c.lines, data)), cp), c.code);
  EXPECT_TRUE(SameUsedGrid(cp, ref->CP));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LatheBadFile,
    ::testing::Values(BadCase{"RatioOf33RowsAt64x16", 1, {"--TARVEN DATA V3", "DATA", "--END OF TARVEN DATA V3"}, -4},
                      BadCase{"NoHeader", 0, {"DATA", "--END OF TARVEN DATA V3"}, -4},
                      BadCase{"LowerCaseHeader", 0, {"--tarven data v3", "DATA", "--END OF TARVEN DATA V3"}, -4},
                      BadCase{"OtherHeader", 0, {"--ZELK DATA V1", "DATA", "--END OF TARVEN DATA V3"}, -4},
                      BadCase{"OneLineTooMany", 0, {"--TARVEN DATA V3", "DATA", "1\t1", "--END OF TARVEN DATA V3"}, -4},
                      BadCase{"TooManyWithoutFooter", 0, {"--TARVEN DATA V3", "DATA", "1\t1"}, -4},
                      BadCase{"BlankLineCounts", 0, {"--TARVEN DATA V3", "DATA", "", "--END OF TARVEN DATA V3"}, -4},
                      BadCase{"EmptyBlock", 0, {"--TARVEN DATA V3", "--END OF TARVEN DATA V3"}, -4},
                      BadCase{"Empty", 0, {}, -4}));

// Every line end and byte-order mark the text loader knows reads alike.
TEST_F(TextFixture, LatheLineEndsAndEncodings) {
  const QByteArray lf = JoinCrLf(Framed(kTarvenHeader, LatheData(), kTarvenFooter)).replace("\r\n", "\n");
  QByteArray cr = lf;
  cr.replace('\n', '\r');
  QByteArray noLastEnd = lf;
  noLastEnd.chop(1);
  const QString text = QString::fromLatin1(lf);
  QStringEncoder le(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  QStringEncoder be(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom);
  QStringEncoder u8(QStringConverter::Utf8, QStringConverter::Flag::WriteBom);
  const QByteArray utf16le = le.encode(text), utf16be = be.encode(text), utf8 = u8.encode(text);
  for (const QByteArray& bytes : {lf, cr, noLastEnd, utf16le, utf16be, utf8}) {
    Reset(0);
    WriteAll(Path("e.txt"), bytes);
    EXPECT_EQ(TarvenLoadText(Path("e.txt"), cp), -1) << bytes.left(8).toHex().toStdString();
    ExpectPoint(cp[0][7], 17 / 127.0, 0.0, 41 / 127.0);
  }
  // Only the first mark selects the encoding; a second one belongs to the
  // header line, which then is none.
  for (QByteArray bytes : {utf16le, utf16be, utf8}) {
    bytes.insert(bytes.startsWith("\xEF") ? 3 : 2, bytes.left(bytes.startsWith("\xEF") ? 3 : 2));
    Reset(0);
    WriteAll(Path("e.txt"), bytes);
    EXPECT_EQ(TarvenLoadText(Path("e.txt"), cp), -4) << bytes.left(8).toHex().toStdString();
    EXPECT_TRUE(SameUsedGrid(cp, ref->CP));
  }
}

TEST_F(TextFixture, MissingFileThrowsWithItsName) {
  const QString name = Path("no such.txt");
  for (auto load : {TarvenLoadText, MirvostanLoadText, ZelkLoadText}) ExpectThrowNaming([&] { load(name, cp, nullptr); }, name);
  EXPECT_TRUE(SameUsedGrid(cp, ref->CP));
}

// Something that is no regular file under a ".txt" name: every loader refuses
// it at once, naming it (a read would wait for a writer or never end), and
// the template loader leaves the default shape.
enum class TNotAFile { Fifo, LinkToDevZero, Directory };
std::ostream& operator<<(std::ostream& os, TNotAFile k) {
  return os << (k == TNotAFile::Fifo ? "Fifo" : k == TNotAFile::Directory ? "Directory" : "LinkToDevZero");
}

class TextNotAFile : public TextTableFixture<TNotAFile> {};

TEST_P(TextNotAFile, EveryLoaderRefusesIt) {
  const QString name = Path("thing.txt");
  const QByteArray p = QFile::encodeName(name);
  switch (GetParam()) {
    case TNotAFile::Fifo: ASSERT_EQ(mkfifo(p.constData(), 0600), 0); break;
    case TNotAFile::LinkToDevZero: ASSERT_EQ(symlink("/dev/zero", p.constData()), 0); break;
    case TNotAFile::Directory: ASSERT_TRUE(QDir().mkdir(name)); break;
  }
  for (auto load : {TarvenLoadText, MirvostanLoadText, ZelkLoadText}) ExpectThrowNaming([&] { load(name, cp, nullptr); }, name);
  cp[4][2] = {0.9f, 0.9f, 0.9f};
  ExpectThrowNaming([&] { LoadTemplateText(cp, name); }, name);
  EXPECT_TRUE(SameUsedGrid(cp, ref->CP));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextNotAFile,
                         ::testing::Values(TNotAFile::Fifo, TNotAFile::LinkToDevZero, TNotAFile::Directory));

// ---- extrusion ----

// Cap point (i, r) at X = i + 2r, Y = 3i - r, lines in the writer's order.
QList<QByteArray> CapData() {
  QList<QByteArray> l;
  for (int r = CapRows; r >= 1; --r)
    for (int i = 0; i <= Cols - 2; ++i) l << QByteArray::number(i + 2 * r) + " \t" + QByteArray::number(3 * i - r);
  l << "127\t100";
  return l;
}

TEST_F(TextFixture, ExtrusionFillsRingsSeamAndCentre) {
  const QString f = Put("m.txt", Framed(kMirvostanHeader, CapData(), kMirvostanFooter));
  EXPECT_EQ(MirvostanLoadText(f, cp), -1);
  for (int r = 1; r <= CapRows; ++r) {
    for (int i = 0; i <= Cols - 2; ++i)
      ExpectPoint(cp[i][r], (127 - i - 2 * r) / 127.0, (127 - 3 * i + r) / 127.0, ref->CP[i][r].z);
    EXPECT_EQ(std::memcmp(&cp[Cols - 1][r], &cp[0][r], sizeof(TVector3f)), 0) << r;
  }
  for (int i = 0; i < Cols; ++i) ExpectPoint(cp[i][0], 0.0, 27 / 127.0, ref->CP[0][0].z);
  EXPECT_TRUE(std::memcmp(cp[0] + CapRows + 1, ref->CP[0] + CapRows + 1, sizeof(TVector3f) * (Rows - CapRows - 1)) ==
              0);  // the rows above the cap are not touched
}

// 257 data lines at 32x32, 128x8 and 256x4: the lines fill the current grid's rings.
class ExtrusionAcross : public TextTableFixture<int> {};

TEST_P(ExtrusionAcross, FileOf257LinesLoadsAtEachRatio) {
  const QList<QByteArray> data = CapData();  // 32x32
  ASSERT_EQ(data.size(), 257);
  Reset(GetParam());
  ASSERT_EQ((Cols - 1) * CapRows + 1, 257);
  EXPECT_EQ(MirvostanLoadText(Put("m.txt", Framed(kMirvostanHeader, data, kMirvostanFooter)), cp), -1);
  int t = 0;
  for (int r = CapRows; r >= 1; --r)
    for (int i = 0; i <= Cols - 2; ++i, ++t) {
      const QList<QByteArray> f = data[t].simplified().split(' ');
      ExpectPoint(cp[i][r], (127 - f[0].toDouble()) / 127.0, (127 - f[1].toDouble()) / 127.0, ref->CP[i][r].z);
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, ExtrusionAcross, ::testing::Values(0, 2, 3));

class ExtrusionBadFile : public TextTableFixture<BadCase> {};

TEST_P(ExtrusionBadFile, WritesNothing) {
  const BadCase c = GetParam();
  EXPECT_EQ(MirvostanLoadText(Put("bad.txt", Expand(c.lines, CapData())), cp), c.code);
  EXPECT_TRUE(SameUsedGrid(cp, ref->CP));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExtrusionBadFile,
    ::testing::Values(BadCase{"NoHeader", 0, {"DATA", "--END OF MIRVOSTAN DATA V3"}, -2},
                      BadCase{"LowerCaseHeader", 0, {"--Mirvostan Data V3", "DATA", "--END OF MIRVOSTAN DATA V3"}, -2},
                      BadCase{"NoFooter", 0, {"--MIRVOSTAN DATA V3", "DATA"}, -3},
                      BadCase{"FooterOnlyBeforeHeader", 0, {"--END OF MIRVOSTAN DATA V3", "--MIRVOSTAN DATA V3", "DATA"}, -3},
                      BadCase{"NoFooterAndTooFew", 0, {"--MIRVOSTAN DATA V3", "SHORT"}, -3},
                      BadCase{"OneLineShort", 0, {"--MIRVOSTAN DATA V3", "SHORT", "--END OF MIRVOSTAN DATA V3"}, -4},
                      BadCase{"OneLineTooMany", 0, {"--MIRVOSTAN DATA V3", "DATA", "1 1", "--END OF MIRVOSTAN DATA V3"}, -4}));

TEST_F(TextFixture, ExtrusionShortLineKeepsItsPoint) {
  QList<QByteArray> data = CapData();
  data[40] = "7";  // ring 7, column 8
  data[256] = "";  // the centre
  EXPECT_EQ(MirvostanLoadText(Put("m.txt", Framed(kMirvostanHeader, data, kMirvostanFooter)), cp), 257);
  EXPECT_EQ(std::memcmp(&cp[8][7], &ref->CP[8][7], sizeof(TVector3f)), 0);
  for (int i = 0; i < Cols; ++i) EXPECT_EQ(std::memcmp(&cp[i][0], &ref->CP[0][0], sizeof(TVector3f)), 0) << i;
  ExpectPoint(cp[9][7], (127 - 23) / 127.0, (127 - 20) / 127.0, ref->CP[9][7].z);
}

// ---- bend ----

// Row j: column 0 at X = 100 + j, Z = 2j; column HalfCol at X = 50 - j, Z = 3j.
QList<QByteArray> BendData() {
  QList<QByteArray> l;
  for (int j = Rows - 1; j >= 0; --j) {
    QByteArray line = QByteArray::number(100 + j) + "\t" + QByteArray::number(2 * j);
    if (j > 0 && j < Rows - 1) line += "\t" + QByteArray::number(50 - j) + "\t" + QByteArray::number(3 * j);
    l << line;
  }
  return l;
}

TEST_F(TextFixture, BendFillsTwoColumns) {
  for (auto& p : cp[0]) p.y = 0.5f;  // the loader sets y to 0
  EXPECT_EQ(ZelkLoadText(Put("z.txt", Framed(kZelkHeader, BendData(), kZelkFooter)), cp), -1);
  for (int j = 0; j < Rows; ++j) {
    ExpectPoint(cp[0][j], (100 + j - 127) / 127.0, 0.0, (2 * j - 127) / 127.0);
    if (j > 0 && j < Rows - 1)
      ExpectPoint(cp[HalfCol][j], (50 - j - 127) / 127.0, 0.0, (3 * j - 127) / 127.0);
    else
      EXPECT_EQ(std::memcmp(&cp[HalfCol][j], &ref->CP[HalfCol][j], sizeof(TVector3f)), 0) << j;
    EXPECT_EQ(std::memcmp(&cp[3][j], &ref->CP[3][j], sizeof(TVector3f)), 0) << j;
  }
}

TEST_F(TextFixture, BendFieldCountsAndCodes) {
  QList<QByteArray> data = BendData();
  data[5] = "1\t2\t3";  // an inner row needs four fields: row 27
  data[32] = "1 x";     // the bottom pole needs two; x reads as 127
  EXPECT_EQ(ZelkLoadText(Put("z.txt", Framed(kZelkHeader, data, kZelkFooter)), cp), 6);
  EXPECT_EQ(std::memcmp(&cp[0][27], &ref->CP[0][27], sizeof(TVector3f)), 0);
  ExpectPoint(cp[0][0], -126 / 127.0, 0.0, 0.0);

  Reset(0);
  EXPECT_EQ(ZelkLoadText(Put("z.txt", QList<QByteArray>{"--ZELK DATA V1"} + BendData()), cp), -3);
  ExpectPoint(cp[0][1], -26 / 127.0, 0.0, -125 / 127.0);

  for (const QList<QByteArray>& bad : {QList<QByteArray>{"--zelk data v1"} + BendData() << "--END OF ZELK DATA V1",
                                       Framed(kZelkHeader, BendData().mid(1), kZelkFooter)}) {
    Reset(0);
    EXPECT_EQ(ZelkLoadText(Put("z.txt", bad), cp), -4);
    EXPECT_TRUE(SameUsedGrid(cp, ref->CP));
  }
}

// A field longer than 4096 characters reads as no number, whatever it holds;
// a line that only begins with the header is none.
TEST_F(TextFixture, OverlongFieldsAndLines) {
  Reset(3);
  const QByteArray zeros(5000, '0');
  const QByteArray longHeader = "--TARVEN DATA V3" + QByteArray(100, ' ') + "x";
  const QString f = Put("l.txt", {longHeader, "--TARVEN DATA V3", "0\t0", zeros + "96\t" + QByteArray(4000, '0') + "64",
                                  "100\t127", "50\t190", "0\t254", "--END OF TARVEN DATA V3"});
  EXPECT_EQ(TarvenLoadText(f, cp), -1);
  ExpectPoint(cp[0][3], 1.0, 0.0, 63 / 127.0);
}

// ---- what the template loader says of a file it cannot use ----

namespace {

QList<QByteArray> Many(int n, const char* line) { return QList<QByteArray>(n, QByteArray(line)); }

// Lathe and bend data at 256x4 (5 lines), extrusion data at 4x256 (33 lines).
const QList<QByteArray> kLathe5{"0\t0", "50\t64", "90\t127", "50\t190", "0\t254"};
const QList<QByteArray> kBend5{"127\t254", "1\t2\t3\t4", "1\t2\t3\t4", "1\t2\t3\t4", "127\t0"};
const QList<QByteArray> kExtrusion33 = Many(33, "1\t2");

QList<QByteArray> Replaced(QList<QByteArray> data, int t, const char* line) {
  data[t] = line;
  return data;
}

struct ReasonCase {
  const char* name;
  int ar;
  QList<QByteArray> lines;
  int32_t code;
  const char* reason;
};
std::ostream& operator<<(std::ostream& os, const ReasonCase& c) { return os << c.name; }

class TemplateFailure : public TextTableFixture<ReasonCase> {};

TEST_P(TemplateFailure, NamesTheFileAndSaysWhy) {
  const ReasonCase c = GetParam();
  Reset(c.ar);
  const QString f = Put("bad.txt", c.lines);
  TLoadResult loaded;
  EXPECT_EQ(LoadTemplateText(cp, f, &loaded), c.code);
  EXPECT_EQ(loaded.Failure, "Cannot load file \"" + f + "\": " + QString::fromUtf8(c.reason));
}

constexpr const char* kNoKind =
    "it is no TARVEN, MIRVOSTAN or ZELK text file: it holds none of their header lines \"--TARVEN DATA V3\", "
    "\"--MIRVOSTAN DATA V3\" and \"--ZELK DATA V1\"";
const QByteArray kLH = "--TARVEN DATA V3", kLF = "--END OF TARVEN DATA V3";
const QByteArray kEH = "--MIRVOSTAN DATA V3", kEF = "--END OF MIRVOSTAN DATA V3";
const QByteArray kBH = "--ZELK DATA V1", kBF = "--END OF ZELK DATA V1";

INSTANTIATE_TEST_SUITE_P(
    Table, TemplateFailure,
    ::testing::Values(
        ReasonCase{"NoHeader", 3, {"0 0", "1 1", kLF}, 0, kNoKind},
        ReasonCase{"Empty", 3, {}, 0, kNoKind},
        ReasonCase{"HeaderWithBlank", 3, QList<QByteArray>{" " + kLH} + kLathe5 + QList<QByteArray>{kLF}, 0, kNoKind},
        ReasonCase{"LowerCaseLathe", 3, QList<QByteArray>{"--tarven data v3"} + kLathe5 + QList<QByteArray>{kLF}, -4,
                   "its header line differs only in letter case from \"--TARVEN DATA V3\", the header line of a "
                   "TARVEN text file"},
        ReasonCase{"MixedCaseExtrusion", 6, QList<QByteArray>{"--Mirvostan Data V3"} + kExtrusion33 + QList<QByteArray>{kEF},
                   -2,
                   "its header line differs only in letter case from \"--MIRVOSTAN DATA V3\", the header line of a "
                   "MIRVOSTAN text file"},
        ReasonCase{"LowerCaseBend", 3, QList<QByteArray>{"--zelk data v1"} + kBend5 + QList<QByteArray>{kBF}, -4,
                   "its header line differs only in letter case from \"--ZELK DATA V1\", the header line of a ZELK "
                   "text file"},
        ReasonCase{"LatheOf64x16At32x32", 0, QList<QByteArray>{kLH} + Many(17, "1\t2") + QList<QByteArray>{kLF}, -4,
                   "it is a TARVEN text file of 17 data lines, where the grid of 32x32 takes 33; the file may have "
                   "been written at another aspect ratio"},
        ReasonCase{"LatheTooManyWithoutFooter", 3, QList<QByteArray>{kLH} + kLathe5 + QList<QByteArray>{"1\t2"}, -4,
                   "it is a TARVEN text file of 6 data lines, where the grid of 256x4 takes 5; the file may have been "
                   "written at another aspect ratio"},
        ReasonCase{"LatheEmptyBlock", 3, {kLH, kLF}, -4,
                   "it is a TARVEN text file of no data lines, where the grid of 256x4 takes 5; the file may have "
                   "been written at another aspect ratio"},
        ReasonCase{"LatheNoFooter", 3, QList<QByteArray>{kLH} + kLathe5, -3,
                   "it is a TARVEN text file without its end line \"--END OF TARVEN DATA V3\""},
        ReasonCase{"LatheNoFooterAndShortLine", 3, QList<QByteArray>{kLH} + Replaced(kLathe5, 1, "50"), -3,
                   "it is a TARVEN text file without its end line \"--END OF TARVEN DATA V3\""},
        ReasonCase{"LatheShortLine", 3,
                   QList<QByteArray>{"preamble", kLH} + Replaced(kLathe5, 1, "50") + QList<QByteArray>{kLF}, 3,
                   "it is a TARVEN text file whose line 4 holds 1 number, where a data line needs 2"},
        ReasonCase{"LatheTwoShortLinesNameTheLast", 3,
                   QList<QByteArray>{kLH} + Replaced(Replaced(kLathe5, 1, "50"), 3, "") + QList<QByteArray>{kLF}, 4,
                   "it is a TARVEN text file whose line 5 holds no numbers, where a data line needs 2"},
        ReasonCase{"ExtrusionOneLineShort", 6, QList<QByteArray>{kEH} + kExtrusion33.mid(1) + QList<QByteArray>{kEF}, -4,
                   "it is a MIRVOSTAN text file of 32 data lines, where the grid of 4x256 takes 33; the file may have "
                   "been written at another aspect ratio"},
        ReasonCase{"ExtrusionNoFooter", 6, QList<QByteArray>{kEH} + kExtrusion33, -3,
                   "it is a MIRVOSTAN text file without its end line \"--END OF MIRVOSTAN DATA V3\""},
        ReasonCase{"ExtrusionShortCentre", 6,
                   QList<QByteArray>{kEH} + Replaced(kExtrusion33, 32, "\"7 7\"") + QList<QByteArray>{kEF}, 33,
                   "it is a MIRVOSTAN text file whose line 34 holds 1 number, where a data line needs 2"},
        ReasonCase{"BendOneLineShort", 3, QList<QByteArray>{kBH} + kBend5.mid(1) + QList<QByteArray>{kBF}, -4,
                   "it is a ZELK text file of 4 data lines, where the grid of 256x4 takes 5; the file may have been "
                   "written at another aspect ratio"},
        ReasonCase{"BendNoFooter", 3, QList<QByteArray>{kBH} + kBend5, -3,
                   "it is a ZELK text file without its end line \"--END OF ZELK DATA V1\""},
        ReasonCase{"BendShortPole", 3, QList<QByteArray>{kBH} + Replaced(kBend5, 0, "x") + QList<QByteArray>{kBF}, 1,
                   "it is a ZELK text file whose line 2 holds 1 number, where a pole's data line needs 2"},
        ReasonCase{"BendShortInnerLine", 3, QList<QByteArray>{kBH} + Replaced(kBend5, 2, "1\t2") + QList<QByteArray>{kBF},
                   3, "it is a ZELK text file whose line 4 holds 2 numbers, where a data line between the poles needs 4"}));

// A file that loads hands back no failure, whatever the result held before:
// each kind, a lathe file from the bottom up with a field that is no number.
TEST_F(TextFixture, LoadedFileHandsBackNoFailure) {
  const struct {
    int ar;
    QList<QByteArray> lines;
  } files[] = {
      {3, QList<QByteArray>{kLH, "0\t254", "x\t190", "90\t127", "50\t64", "0\t0", kLF}},
      {6, QList<QByteArray>{kEH} + kExtrusion33 + QList<QByteArray>{kEF}},
      {3, QList<QByteArray>{kBH} + kBend5 + QList<QByteArray>{kBF}},
  };
  for (const auto& file : files) {
    Reset(file.ar);
    TLoadResult loaded{QStringLiteral("earlier")};
    EXPECT_EQ(LoadTemplateText(cp, Put("good.txt", file.lines), &loaded), -1) << file.lines[0].constData();
    EXPECT_TRUE(loaded.Loaded()) << loaded.Failure.toStdString();
  }
}

}  // namespace
