// The writers of the lathe, extrusion and bend text files.
#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <cmath>
#include <limits>
#include <string>

#include "TextFileFixture.h"
#include "core/tst_uFileFailure.h"

using namespace tarven;
using namespace tarven::test;

namespace {

double Field(const QByteArray& line, int k) { return line.split('\t').value(k).toDouble(); }

}  // namespace

// The default can at 33 x 33: rim radius and half height 96 units, caps of
// 8 rows of 12 units each, side rows 12 units apart.
TEST_F(TextFixture, DefaultCanLatheLines) {
  TarvenSaveText(cp, Path("lathe.txt"));
  const QByteArray bytes = ReadAll(Path("lathe.txt"));
  EXPECT_TRUE(bytes.endsWith("--END OF TARVEN DATA V3\r\n"));
  EXPECT_EQ(bytes.count("\r\n"), 35);
  EXPECT_EQ(bytes.count('\n'), 35);
  const QList<QByteArray> l = FileLines(Path("lathe.txt"));
  ASSERT_EQ(l.size(), 35);
  EXPECT_EQ(l[0], "--TARVEN DATA V3");
  for (int k = 0; k <= 8; ++k) {
    EXPECT_EQ(l[1 + k], QByteArray::number(12 * k) + "\t31") << k;         // top cap, pole first
    EXPECT_EQ(l[33 - k], QByteArray::number(12 * k) + "\t223") << k;       // bottom cap, pole last
  }
  for (int k = 8; k <= 24; ++k) {  // side rows, from the top rim down
    EXPECT_TRUE(l[1 + k].startsWith("96\t")) << l[1 + k].toStdString();
    EXPECT_NEAR(Field(l[1 + k], 1), 31 + 12 * (k - 8), 1e-4) << k;
  }
}

TEST_F(TextFixture, DefaultCanExtrusionLines) {
  MirvostanSaveText(cp, Path("extrusion.txt"));
  const QList<QByteArray> l = FileLines(Path("extrusion.txt"));
  ASSERT_EQ(l.size(), 259);
  EXPECT_EQ(l[0], "--MIRVOSTAN DATA V3");
  EXPECT_EQ(l[1], "31\t127");   // rim, column 0
  EXPECT_EQ(l[9], "127\t31");   // rim, column 8: a quarter turn
  EXPECT_EQ(l[17], "223\t127");  // rim, column 16
  EXPECT_NEAR(l[33].split('\t')[0].toDouble(), 43.0, 1e-5);   // ring 7, column 0
  EXPECT_NEAR(l[225].split('\t')[0].toDouble(), 115.0, 1e-5);  // ring 1, column 0
  EXPECT_EQ(l[257], "127\t127");  // the centre
  EXPECT_EQ(l[258], "--END OF MIRVOSTAN DATA V3");
}

TEST_F(TextFixture, DefaultCanBendLines) {
  ZelkSaveText(cp, Path("bend.txt"));
  const QList<QByteArray> l = FileLines(Path("bend.txt"));
  ASSERT_EQ(l.size(), 35);
  EXPECT_EQ(l[0], "--ZELK DATA V1");
  EXPECT_EQ(l[1], "127\t223");                // top pole
  EXPECT_EQ(l[2], "139\t223\t115\t223");      // row 31: columns 0 and 16
  EXPECT_EQ(l[9], "223\t223\t31\t223");       // row 24, the top rim
  EXPECT_EQ(l[25], "223\t31\t31\t31");        // row 8, the bottom rim
  EXPECT_EQ(l[33], "127\t31");                // bottom pole
  EXPECT_EQ(l[34], "--END OF ZELK DATA V1");
}

// Line counts and field counts at every aspect ratio.
class TextLayout : public TextTableFixture<int> {};

TEST_P(TextLayout, LinesAndFieldsOfEveryFormat) {
  Reset(GetParam());
  TarvenSaveText(cp, Path("l.txt"));
  MirvostanSaveText(cp, Path("m.txt"));
  ZelkSaveText(cp, Path("z.txt"));
  const QList<QByteArray> l = FileLines(Path("l.txt"));
  const QList<QByteArray> m = FileLines(Path("m.txt"));
  const QList<QByteArray> z = FileLines(Path("z.txt"));
  ASSERT_EQ(l.size(), Rows + 2);
  ASSERT_EQ(m.size(), (Cols - 1) * CapRows + 3);
  ASSERT_EQ(z.size(), Rows + 2);
  for (int k = 1; k <= Rows; ++k) {
    EXPECT_EQ(l[k].count('\t'), 1) << k;
    EXPECT_EQ(z[k].count('\t'), (k == 1 || k == Rows) ? 1 : 3) << k;
  }
  for (int k = 1; k < m.size() - 1; ++k) EXPECT_EQ(m[k].count('\t'), 1) << k;
  EXPECT_EQ(l.back(), "--END OF TARVEN DATA V3");
  EXPECT_EQ(m.back(), "--END OF MIRVOSTAN DATA V3");
  EXPECT_EQ(z.back(), "--END OF ZELK DATA V1");
}

INSTANTIATE_TEST_SUITE_P(AllRatios, TextLayout, ::testing::Range(0, 7));

namespace {

// Every point from its indices, with rows near the poles whose units need the
// power-of-ten form; make_golden.py beside the golden files builds the same.
void GoldenModel(TControlPoints& cp) {
  const auto unit = [](int k, double d) { return static_cast<float>((k % 255 - 127) / d); };
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      cp[c][r] = {unit(c * 37 + r * 11, 127.0), unit(c * 53 + r * 7, 131.0), unit(c * 19 + r * 29, 127.0)};
  cp[0][Rows - 1] = {0.0f, 0.0f, static_cast<float>(1.0 - std::ldexp(1.0, -24))};
  cp[0][0] = {static_cast<float>(1.0 - std::ldexp(1.0, -24)), 0.0f, static_cast<float>(-1.0 + std::ldexp(1.0, -24))};
  cp[0][1].z = static_cast<float>(1.0 - 1e-7);
}

}  // namespace

// The bytes of each format, as a second writer of the formats gives them, at
// ratios with different caps and edit columns.
class TextGolden : public TextTableFixture<int> {};

TEST_P(TextGolden, FilesMatchByteForByte) {
  Reset(GetParam());
  GoldenModel(cp);
  const std::string ar = std::to_string(GetParam());
  const auto expectSame = [&](const char* kind, void (*save)(const TControlPoints&, const QString&)) {
    const std::string name = std::string(kind) + "_ar" + ar + ".txt";
    save(cp, Path(name.c_str()));
    const QByteArray golden = ReadAll(Data(("golden/" + name).c_str()));
    ASSERT_FALSE(golden.isEmpty()) << name;
    const QList<QByteArray> got = ReadAll(Path(name.c_str())).split('\n'), want = golden.split('\n');
    ASSERT_EQ(got.size(), want.size()) << name;
    for (qsizetype k = 0; k < got.size(); ++k) ASSERT_EQ(got[k], want[k]) << name << " line " << k;
  };
  expectSame("lathe", TarvenSaveText);
  expectSame("extrusion", MirvostanSaveText);
  expectSame("bend", ZelkSaveText);
}

INSTANTIATE_TEST_SUITE_P(Ratios, TextGolden, ::testing::Values(0, 1, 3, 6));

// Values carry their float32 rounding, printed with "." under any locale.
TEST_F(TextFixture, NumbersKeepFloat32AndPointUnderAnotherLocale) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  cp[0][Rows - 1] = {0.0f, 0.0f, static_cast<float>(-0.5 / 127.0)};  // 127.5
  cp[0][0] = {0.0f, 0.0f, 1.0f - std::ldexp(1.0f, -20)};
  TarvenSaveText(cp, Path("l.txt"));
  QLocale::setDefault(before);
  const QList<QByteArray> l = FileLines(Path("l.txt"));
  EXPECT_EQ(l[1], "0\t127.5");
  EXPECT_EQ(l[33], "0\t0.000121116638183594");  // 127 * 2^-20 through float32
}

TEST_F(TextFixture, RadiusUnits) {
  EXPECT_EQ(TarvenRadiusUnits(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(TarvenRadiusUnits(-0.6f, 0.8f), 127.0f);
  EXPECT_EQ(TarvenRadiusUnits(1.0f, 0.0f), 127.0f);
  EXPECT_FLOAT_EQ(TarvenRadiusUnits(0.3f, 0.4f), 63.5f);
  const float big = std::numeric_limits<float>::max();
  EXPECT_EQ(TarvenRadiusUnits(big, big), big);  // held at the float32 range
}

TEST_F(TextFixture, SaveIntoMissingFolderThrowsWithName) {
  const QString name = Path("missing/folder/x.txt");
  for (auto save : {TarvenSaveText, MirvostanSaveText, ZelkSaveText}) ExpectThrowNaming([&] { save(cp, name); }, name);
}

// A short write (the size limit stands in for a full disk) throws and leaves
// the earlier file.
TEST_F(TextFixture, FailedSaveKeepsTheEarlierFile) {
  const QString name = Path("keep.txt");
  WriteAll(name, "earlier contents\r\n");
  filefailure::TFailureScope failure(filefailure::TFailure::FileSizeLimit, dir.path());
  ASSERT_TRUE(failure.Active()) << failure.WhyNot();
  EXPECT_THROW(TarvenSaveText(cp, name), std::runtime_error);
  EXPECT_THROW(MirvostanSaveText(cp, name), std::runtime_error);
  EXPECT_THROW(ZelkSaveText(cp, name), std::runtime_error);
  failure.End();
  EXPECT_EQ(ReadAll(name), "earlier contents\r\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary left behind
}
