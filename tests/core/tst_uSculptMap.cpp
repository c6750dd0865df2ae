/*
 * Tests the conversion between a model's control-point grid and a sculpt-map picture. PointToColor
 * and PixelToPoint map each coordinate to a channel in 1/127 steps around 127. PaintSculptMap
 * fills one block per grid point, SaveSculptMap writes a 32-bit TGA sized from TgaSize and the
 * aspect ratio, and LoadSculptMap reads TGA or other Qt formats back, taking the grid from the
 * picture's shape. The global TgaSize, SculptTransparent and the current grid (Cols, Rows, set by
 * NewModel or ApplyAspectRatio) are shared by the tests and restored by the fixture. Pictures that
 * cannot be used leave the model unchanged or give a default shape.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "FileTestHelpers.h"
#include "tst_uFileFailure.h"
#include "uReg.h"
#include "uSculptMap.h"
#include "uSculptedPrim.h"

using namespace tarven;

namespace {

using test::NewModel;
using test::ReadAll;
using test::WriteAll;

// Reads a little-endian 16-bit value, as the TGA header's width at 12 and height at 14 and the
// date words are stored.
int Word(const QByteArray& b, qsizetype at) { return uint8_t(b.at(at)) | (uint8_t(b.at(at + 1)) << 8); }

// Compares bit patterns over the current Cols x Rows only, so 0.0 and -0.0 count as different.
bool SamePoints(const TControlPoints& a, const TControlPoints& b) {
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      if (std::memcmp(&a[c][r], &b[c][r], sizeof(TVector3f)) != 0) return false;
  return true;
}

// The map as this unit paints it, as an RGB32 picture.
QImage PaintedMap(const TControlPoints& cp, int cell) {
  // The picture is one cell per grid interval wide and high, e.g. 33 columns at cell 2 give 64
  // pixels.
  QImage img(cell * (Cols - 1), cell * (Rows - 1), QImage::Format_RGB32);
  img.fill(Qt::black);
  PaintSculptMap(img, cell, cp);
  return img;
}

// Offset of pixel (x, y) of a written map of width w.
qsizetype PixelAt(int w, int x, int y) { return 19 + 4 * (qsizetype(y) * w + x); }

// Tests change the global aspect ratio, TgaSize and SculptTransparent. TearDown puts them back so
// that later tests start from the same state.
class SculptMap : public ::testing::Test {
 protected:
  void TearDown() override {
    ApplyAspectRatio(0);
    TgaSize = savedTgaSize_;
    SculptTransparent = savedTransparent_;
  }
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir_;
  // Captured when the fixture is constructed, before the test body changes the globals.
  int32_t savedTgaSize_ = TgaSize;
  bool savedTransparent_ = SculptTransparent;
};

}  // namespace

struct ColorCase {
  float x, y, z;
  int r, g, b;
};

class PointColors : public ::testing::TestWithParam<ColorCase> {};

// Red is 127 minus 127 y, green 127 plus 127 x, blue 127 plus 127 z, each rounded half to even.
// For example, y = 1 gives red 0.
TEST_P(PointColors, FollowTheRoundingRule) {
  const ColorCase cc = GetParam();
  const uint32_t c = PointToColor({cc.x, cc.y, cc.z});
  // Red is in the lowest byte, then green, then blue.
  EXPECT_EQ(int(c & 0xFF), cc.r);
  EXPECT_EQ(int((c >> 8) & 0xFF), cc.g);
  EXPECT_EQ(int((c >> 16) & 0xFF), cc.b);
}

// Example of a tie: x = 2.5/127 gives green 129.5, which goes to 130, while 128.5 goes to 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointColors,
    ::testing::Values(ColorCase{0, 1, 0, 0, 127, 127}, ColorCase{0, -1, 0, 254, 127, 127},
                      ColorCase{-1, 0, 1, 127, 0, 254}, ColorCase{1, 0, -1, 127, 254, 0},
                      // 127.5, 128.5 and 129.5 go to the even neighbour
                      ColorCase{0.5f / 127, 0, 1.5f / 127, 127, 128, 128}, ColorCase{2.5f / 127, 0, 0, 127, 130, 127},
                      ColorCase{0, 0.5f / 127, 0, 126, 127, 127},
                      // beyond the range only the low 8 bits stay
                      ColorCase{129.0f / 127, 0, -128.0f / 127, 127, 0, 255}, ColorCase{128.0f / 127, 0, 0, 127, 255, 127}));

// PixelToPoint does not clamp, so green 255 gives x = 128/127, just above 1.
TEST(PixelToPoint, ReadsEveryChannelUnclamped) {
  TVector3f p{};
  PixelToPoint(255u << 8, p);  // red 0, green 255, blue 0
  EXPECT_EQ(p.x, static_cast<float>(128.0 / 127.0));
  EXPECT_EQ(p.y, 1.0f);
  EXPECT_EQ(p.z, -1.0f);
  // Red 255 gives y = -128/127, green 127 gives x = 0 and blue 254 gives z = 1.
  PixelToPoint(255u | (127u << 8) | (254u << 16), p);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, static_cast<float>(-128.0 / 127.0));
  EXPECT_EQ(p.z, 1.0f);
  // Whole multiples of 1/127 come back exactly.
  for (int k = -127; k <= 127; ++k) {
    // A value of k/127 converts to a whole channel value and back to the identical float.
    const float v = static_cast<float>(k / 127.0);
    TVector3f q{};
    PixelToPoint(PointToColor({v, v, v}), q);
    ASSERT_EQ(q.x, v);
    ASSERT_EQ(q.y, v);
    ASSERT_EQ(q.z, v);
  }
}

// At TgaSize 64 the default shape must match the stored reference file byte for byte, apart from
// the save date.
TEST_F(SculptMap, DefaultShapeAt64IsTheReferenceFile) {
  auto cs = NewModel(0);
  TgaSize = 64;
  ASSERT_TRUE(SaveSculptMap(cs->CP, Path("default64.tga")));
  QByteArray got = ReadAll(Path("default64.tga"));
  const QByteArray want = ReadAll(QString::fromLatin1(TARVEN_TEST_DATA) + QStringLiteral("/sculptmap/default64.tga"));
  // Both sizes are checked first, so the byte loop below cannot index past either file.
  ASSERT_EQ(want.size(), 16924);
  ASSERT_EQ(got.size(), want.size());
  // The extension area's month, day and year are the day of the save.
  const qsizetype date = 16403 + 367;
  const QDate today = QDate::currentDate();
  // The three words after date are month, day and year. They are compared with today and then
  // zeroed so that the rest can be compared exactly.
  EXPECT_EQ(Word(got, date), today.month());
  EXPECT_EQ(Word(got, date + 2), today.day());
  EXPECT_EQ(Word(got, date + 4), today.year());
  got.replace(date, 6, QByteArray(6, '\0'));
  for (qsizetype i = 0; i < got.size(); ++i) ASSERT_EQ(uint8_t(got[i]), uint8_t(want[i])) << "byte " << i;
}

// The aspect-ratio index, the TgaSize used, and the picture width and height it must produce.
struct SizeRow {
  int ar;
  int tga;
  int w, h;
};

class MapSizes : public SculptMap, public ::testing::WithParamInterface<SizeRow> {};

// For each row the header size words, the total file length (540 plus 4 bytes per pixel) and the
// 32-bit depth byte are checked. The map is then read back with both sampling modes.
TEST_P(MapSizes, WriteAndReadBack) {
  const SizeRow s = GetParam();
  auto cs = NewModel(s.ar);
  TgaSize = s.tga;
  ASSERT_TRUE(SaveSculptMap(cs->CP, Path("size.tga")));
  const QByteArray b = ReadAll(Path("size.tga"));
  EXPECT_EQ(Word(b, 12), s.w);
  EXPECT_EQ(Word(b, 14), s.h);
  EXPECT_EQ(b.size(), 540 + 4 * qsizetype(s.w) * s.h);
  EXPECT_EQ(uint8_t(b[16]), 32);
  EXPECT_EQ(uint8_t(b[17]), 0x28);

  // Starts from a different ratio, so the AR that is checked can only come from the file.
  auto back = NewModel(s.ar == 0 ? 1 : 0);
  // Only AR and CP are the load's: SP, DP, Count and GP stay.
  back->Count = 4242;
  back->GP = {0.5f, 0.25f, 0.125f};
  back->DP[3][4] = {0.75f, -0.75f, 0.5f};
  back->SP[2][5] = 1;
  // A copy taken after the changes, used to show that loading touches only AR and CP.
  auto kept = std::make_unique<TSPCtrlState>(*back);
  for (bool blender : {false, true}) {
    LoadSculptMap(*back, Path("size.tga"), blender);
    EXPECT_EQ(back->AR, s.ar);
    EXPECT_EQ(back->Count, 4242);
    EXPECT_EQ(std::memcmp(&back->GP, &kept->GP, sizeof back->GP), 0);
    EXPECT_EQ(std::memcmp(back->DP, kept->DP, sizeof back->DP), 0);
    EXPECT_EQ(std::memcmp(back->SP, kept->SP, sizeof back->SP), 0);
    int32_t cols = 0, rows = 0;
    // Loading must also switch the global grid size to the one belonging to the file's ratio.
    GetGridSize(s.ar, cols, rows);
    EXPECT_EQ(Cols, cols);
    EXPECT_EQ(Rows, rows);
    for (int c = 0; c < Cols; ++c)
      for (int r = 0; r < Rows; ++r) {
        const TVector3f& a = cs->CP[c][r];
        const TVector3f& p = back->CP[c][r];
        // Allows half a colour step plus float slack, since each coordinate was rounded to a
        // multiple of 1/127.
        ASSERT_NEAR(p.x, a.x, 0.5 / 127 + 1e-6) << c << "," << r << (blender ? " blender" : "");
        ASSERT_NEAR(p.y, a.y, 0.5 / 127 + 1e-6) << c << "," << r;
        ASSERT_NEAR(p.z, a.z, 0.5 / 127 + 1e-6) << c << "," << r;
        // Each read value is a whole number of 1/127 steps from the colour.
        ASSERT_EQ(p.x, static_cast<float>((std::nearbyint(static_cast<float>(127.0 * a.x + 127.0)) - 127.0) / 127.0));
      }
    // The last column repeats the first, closing the seam.
    for (int r = 0; r < Rows; ++r) ASSERT_EQ(std::memcmp(&back->CP[Cols - 1][r], &back->CP[0][r], 12), 0) << r;
    for (int c = 1; c < Cols; ++c) {
      // Rows 0 and Rows - 1 are poles: every column copies the point of column 0.
      ASSERT_EQ(std::memcmp(&back->CP[c][0], &back->CP[0][0], 12), 0);
      ASSERT_EQ(std::memcmp(&back->CP[c][Rows - 1], &back->CP[0][Rows - 1], 12), 0);
    }
  }
}

// At each size w times h equals TgaSize squared. Ratios 1 to 3 make the picture 4, 16 and 64 times
// wider than high, and 4 to 6 the same proportions higher than wide. For example, ratio 3 at 512
// gives 4096 x 64.
INSTANTIATE_TEST_SUITE_P(
    AllRatios, MapSizes,
    ::testing::Values(SizeRow{0, 64, 64, 64}, SizeRow{1, 64, 128, 32}, SizeRow{2, 64, 256, 16}, SizeRow{3, 64, 512, 8},
                      SizeRow{4, 64, 32, 128}, SizeRow{5, 64, 16, 256}, SizeRow{6, 64, 8, 512},
                      SizeRow{0, 512, 512, 512}, SizeRow{1, 512, 1024, 256}, SizeRow{2, 512, 2048, 128},
                      SizeRow{3, 512, 4096, 64}, SizeRow{4, 512, 256, 1024}, SizeRow{5, 512, 128, 2048},
                      SizeRow{6, 512, 64, 4096}, SizeRow{3, 128, 1024, 16}, SizeRow{5, 256, 64, 1024}));

// Each grid point fills its own block: mirrored columns, half blocks at the edges.
TEST_F(SculptMap, BlocksTileTheImage) {
  // Cell 4 on this grid gives a 16 x 1024 picture.
  ApplyAspectRatio(6);  // 5 x 257
  auto cs = std::make_unique<TSPCtrlState>();
  // x varies by column in steps of 20/127 and z by row, which makes every block's colour
  // identifiable.
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) cs->CP[c][r] = {(c * 20 - 40) / 127.0f, 0.0f, ((r % 200) - 100) / 127.0f};
  const int cell = 4;
  const QImage img = PaintedMap(cs->CP, cell);
  ASSERT_EQ(img.size(), QSize(16, 1024));
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      // Blocks are centred on grid points, so edge blocks are half wide. For example, x 0..1 gives
      // block 0, x 2..5 gives block 1 and x 14..15 gives block 4.
      const int i = (x + 2) / 4;
      const int b = (y + 2) / 4;
      const QRgb px = img.pixel(x, y);
      // Columns are mirrored: picture block i shows grid column Cols - 1 - i. Its green is 127 +
      // c*20 - 40 for that column.
      ASSERT_EQ(qGreen(px), (Cols - 1 - i) * 20 - 40 + 127) << x << "," << y;
      ASSERT_EQ(qBlue(px), (b % 200) - 100 + 127) << x << "," << y;
      // y is 0 everywhere, and 127 - 127*0 gives red 127.
      ASSERT_EQ(qRed(px), 127);
    }
}

TEST_F(SculptMap, Green255ReadsAs128Over127AndWritesBack) {
  auto cs = NewModel(0);
  // At cell 2 grid column 30 lands in picture block 2, because columns are mirrored (32 - 30).
  QImage img = PaintedMap(cs->CP, 2);
  // The block of grid column 30 (image column 2), row 5: pixels x 3..4, y 9..10.
  for (int y = 9; y <= 10; ++y)
    for (int x = 3; x <= 4; ++x) img.setPixel(x, y, qRgb(10, 255, 20));
  ASSERT_TRUE(img.save(Path("g255.png"), "png"));
  for (bool blender : {false, true}) {
    auto back = NewModel(0);
    LoadSculptMap(*back, Path("g255.png"), blender);
    // Red 10 gives y = 117/127, blue 20 gives z = -107/127, and green 255 gives x beyond 1.
    const TVector3f p = back->CP[30][5];
    EXPECT_EQ(p.x, static_cast<float>(128.0 / 127.0));
    EXPECT_EQ(p.y, static_cast<float>(117.0 / 127.0));
    EXPECT_EQ(p.z, static_cast<float>(-107.0 / 127.0));
    TgaSize = 64;
    ASSERT_TRUE(SaveSculptMap(back->CP, Path("again.tga")));
    const QByteArray b = ReadAll(Path("again.tga"));
    // At TgaSize 64 the cell is again 2, so pixel (4, 10) lies in the same block. Pixels are
    // stored as blue, green, red, alpha, so green 255 and red 10 must come back unclamped.
    EXPECT_EQ(uint8_t(b[PixelAt(64, 4, 10) + 1]), 255);
    EXPECT_EQ(uint8_t(b[PixelAt(64, 4, 10) + 2]), 10);
  }
}

// Transparency writes alpha 0 instead of 255 and leaves the colour bytes of every pixel the same.
TEST_F(SculptMap, TransparentChangesOnlyAlpha) {
  auto cs = NewModel(4);
  TgaSize = 128;
  SculptTransparent = false;
  ASSERT_TRUE(SaveSculptMap(cs->CP, Path("opaque.tga")));
  SculptTransparent = true;
  ASSERT_TRUE(SaveSculptMap(cs->CP, Path("clear.tga")));
  const QByteArray a = ReadAll(Path("opaque.tga"));
  const QByteArray t = ReadAll(Path("clear.tga"));
  ASSERT_EQ(a.size(), t.size());
  const int w = Word(a, 12);
  const int h = Word(a, 14);
  // Ratio 4 at TgaSize 128 gives a 64 x 256 picture.
  ASSERT_EQ(w * h, 64 * 256);
  for (qsizetype i = 0; i < qsizetype(w) * h; ++i) {
    ASSERT_EQ(uint8_t(a[19 + 4 * i + 3]), 255);
    ASSERT_EQ(uint8_t(t[19 + 4 * i + 3]), 0);
    ASSERT_EQ(a.mid(19 + 4 * i, 3), t.mid(19 + 4 * i, 3));
  }
  // The model reads back from the transparent map as well.
  auto back = NewModel(0);
  // An alpha of 0 does not stop the colours from being read.
  LoadSculptMap(*back, Path("clear.tga"), false);
  EXPECT_EQ(back->AR, 4);
  EXPECT_NEAR(back->CP[3][20].x, cs->CP[3][20].x, 0.5 / 127 + 1e-6);
}

// Saves one after another at changing sizes, aspect ratios, shapes and
// transparency: each file holds its own model's colours and alpha, nothing
// of the save before it; a 24-bit canvas is painted like a 32-bit one.
TEST_F(SculptMap, SavesInARowKeepNothingOfTheLastOne) {
  // One save: ratio, TgaSize, transparency, and a shift that makes each model's x values differ
  // from the previous one.
  struct Step {
    int ar, tga;
    bool transparent;
    float shift;
  };
  for (const Step& st : {Step{0, 512, false, 0.0f}, Step{3, 512, true, 0.3f}, Step{3, 512, false, -0.2f},
                         Step{6, 64, false, 0.1f}, Step{0, 512, true, 0.0f}, Step{5, 256, true, 0.5f}}) {
    auto cs = NewModel(st.ar);
    for (int c = 0; c < Cols; ++c)
      for (int r = 0; r < Rows; ++r) cs->CP[c][r].x = std::fmod(cs->CP[c][r].x + st.shift * float(r % 5), 1.0f);
    TgaSize = st.tga;
    SculptTransparent = st.transparent;
    ASSERT_TRUE(SaveSculptMap(cs->CP, Path("row.tga")));
    const QByteArray b = ReadAll(Path("row.tga"));
    // The cell size is TgaSize/32. For example, 512 gives cell 16.
    const int cell = st.tga / 32;
    const QImage want = PaintedMap(cs->CP, cell);
    // Painting into a 24-bit BGR picture must give the same pixels as painting into RGB32.
    QImage bgr(want.size(), QImage::Format_BGR888);
    bgr.fill(Qt::black);
    PaintSculptMap(bgr, cell, cs->CP);
    ASSERT_EQ(Word(b, 12), want.width());
    ASSERT_EQ(Word(b, 14), want.height());
    ASSERT_EQ(bgr.convertToFormat(QImage::Format_RGB32), want) << st.ar << " " << st.tga;
    for (int y = 0; y < want.height(); ++y)
      for (int x = 0; x < want.width(); ++x) {
        // Each written pixel must equal this model's painted colour, with alpha following this
        // save's setting. Any pixel left over from the previous file would fail here.
        const qsizetype at = PixelAt(want.width(), x, y);
        const QRgb c = want.pixel(x, y);
        ASSERT_EQ(uint8_t(b[at]), qBlue(c)) << st.ar << " " << x << "," << y;
        ASSERT_EQ(uint8_t(b[at + 1]), qGreen(c));
        ASSERT_EQ(uint8_t(b[at + 2]), qRed(c));
        ASSERT_EQ(uint8_t(b[at + 3]), st.transparent ? 0 : 255);
      }
  }
}

// SaveSculptMap replaces the given suffix with .tga and writes the file's base name into the
// extension area.
TEST_F(SculptMap, MetadataAndTgaExtension) {
  auto cs = NewModel(0);
  TgaSize = 64;
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("some.folder")));
  // The folder's dot is left alone; only the file's last suffix is changed.
  ASSERT_TRUE(SaveSculptMap(cs->CP, Path("some.folder/vase.png")));
  EXPECT_FALSE(QFile::exists(Path("some.folder/vase.png")));
  const QByteArray b = ReadAll(Path("some.folder/vase.tga"));
  ASSERT_EQ(b.size(), 16924);
  const qsizetype ext = 16403;
  // A fixed 14-byte string sits at ext + 2, and the NUL-terminated base name at ext + 379.
  EXPECT_EQ(b.mid(ext + 2, 14), QByteArray("VEXAM PROJECT\0", 14));
  EXPECT_EQ(b.mid(ext + 379, 5), QByteArray("vase\0", 5));
  // A name with no suffix gets .tga appended.
  ASSERT_TRUE(SaveSculptMap(cs->CP, Path("noext")));
  EXPECT_EQ(ReadAll(Path("noext.tga")).mid(ext + 379, 6), QByteArray("noext\0", 6));
}

// Normal sampling takes the pixel left of each point's position, Blender
// sampling the pixel at it: on a map whose cells begin at k*c they differ.
TEST_F(SculptMap, BlenderSamplingReadsCellsThatStartAtTheirPosition) {
  ApplyAspectRatio(0);
  const int c = 4;
  QImage img(128, 128, QImage::Format_RGB32);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) img.setPixel(x, y, qRgb(100, x / c + 50, y / c + 60));
  ASSERT_TRUE(img.save(Path("cells.bmp"), "bmp"));

  auto blender = NewModel(0);
  LoadSculptMap(*blender, Path("cells.bmp"), true);
  auto normal = NewModel(0);
  LoadSculptMap(*normal, Path("cells.bmp"), false);
  // Only interior rows are checked here. Rows 0 and 32 are poles and are checked below.
  for (int d = 1; d <= 31; ++d) {
    for (int j = 1; j <= 32; ++j) {
      // Blender: grid column j from image cell 32 - j.
      ASSERT_EQ(blender->CP[j][d].x, static_cast<float>((32 - j + 50 - 127) / 127.0)) << j << "," << d;
      // Rows are not mirrored: row d reads the cell row d.
      ASSERT_EQ(blender->CP[j][d].z, static_cast<float>((d + 60 - 127) / 127.0));
    }
    // In Blender sampling column 0 copies column 32, whereas normal sampling copies column 0 into
    // column 32.
    EXPECT_EQ(std::memcmp(&blender->CP[0][d], &blender->CP[32][d], 12), 0);
    // For example, j = 0 reads cell 31 and j = 31 reads cell 0.
    for (int j = 0; j <= 31; ++j)  // normal: the pixel just left of the position, cell 31 - j
      ASSERT_EQ(normal->CP[j][d].x, static_cast<float>((31 - j + 50 - 127) / 127.0)) << j << "," << d;
    EXPECT_EQ(std::memcmp(&normal->CP[32][d], &normal->CP[0][d], 12), 0);
  }
  // Poles: pixel (0, 0) and (W-1, H-1).
  EXPECT_EQ(normal->CP[17][0].x, static_cast<float>((50 - 127) / 127.0));
  // The Blender bottom pole takes the last pixel, which is cell 31 in both directions.
  EXPECT_EQ(blender->CP[9][32].x, static_cast<float>((31 + 50 - 127) / 127.0));
  EXPECT_EQ(blender->CP[9][32].z, static_cast<float>((31 + 60 - 127) / 127.0));
}

struct FormatCase {
  const char* file;
  const char* format;
  // The largest difference allowed from the TGA load, in model units.
  double tolerance;  // in model units
};

class OtherFormats : public SculptMap, public ::testing::WithParamInterface<FormatCase> {};

// TgaSize 256 gives cell 8, the same as the painted picture, so both files carry identical pixels.
// PNG and BMP must load exactly, and JPEG within six colour steps.
TEST_P(OtherFormats, ReadLikeTheTga) {
  const FormatCase fc = GetParam();
  auto cs = NewModel(1);
  TgaSize = 256;
  ASSERT_TRUE(SaveSculptMap(cs->CP, Path("ref.tga")));
  // JPEG is saved at quality 100 so that its loss stays within the tolerance.
  ASSERT_TRUE(PaintedMap(cs->CP, 8).save(Path(fc.file), fc.format, 100));
  auto fromTga = NewModel(0);
  LoadSculptMap(*fromTga, Path("ref.tga"), false);
  auto other = NewModel(0);
  LoadSculptMap(*other, Path(fc.file), false);
  // AR is taken from the picture's proportions alone: 512 x 128 is 4:1, which is ratio 1.
  EXPECT_EQ(other->AR, 1);
  double worst = 0.0;
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) {
      worst = std::max(worst, double(std::fabs(other->CP[c][r].x - fromTga->CP[c][r].x)));
      worst = std::max(worst, double(std::fabs(other->CP[c][r].y - fromTga->CP[c][r].y)));
      worst = std::max(worst, double(std::fabs(other->CP[c][r].z - fromTga->CP[c][r].z)));
    }
  EXPECT_LE(worst, fc.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, OtherFormats,
                         ::testing::Values(FormatCase{"map.png", "png", 0.0}, FormatCase{"map.bmp", "bmp", 0.0},
                                           FormatCase{"map.jpg", "jpeg", 6.0 / 127}));

// The ratios in use are 1:1, 4:1, 16:1, 64:1 and their inverses, so a 2:1 picture matches none of
// them.
TEST_F(SculptMap, UnknownRatioLeavesTheModel) {
  auto cs = NewModel(2);
  cs->CP[7][3] = {0.1f, 0.2f, 0.3f};
  auto before = std::make_unique<TSPCtrlState>(*cs);
  QImage img(512, 256, QImage::Format_RGB32);  // ratio 2
  img.fill(Qt::gray);
  ASSERT_TRUE(img.save(Path("r2.png"), "png"));
  LoadSculptMap(*cs, Path("r2.png"), false);
  // The whole struct is compared byte for byte, and the grid stays at ratio 2's 129 columns.
  EXPECT_EQ(std::memcmp(cs.get(), before.get(), sizeof(TSPCtrlState)), 0);
  EXPECT_EQ(Cols, 129);

  // A TGA header the reader refuses gives no picture: the same.
  QByteArray header(18, '\0');
  header[2] = 2;
  header[14] = 64;  // width 0, height 64
  header[16] = 32;
  WriteAll(Path("empty.tga"), header);
  LoadSculptMap(*cs, Path("empty.tga"), true);
  EXPECT_EQ(std::memcmp(cs.get(), before.get(), sizeof(TSPCtrlState)), 0);
  EXPECT_EQ(Cols, 129);
}

// A written map cut short, before or after the reader's size check on the
// pixel data, cannot be loaded: the default shape of the current grid.
TEST_F(SculptMap, MapCutShortGivesDefaultShape) {
  // Both cut lengths must give the default shape of the current ratio 2 grid, not the points in
  // the file.
  TgaSize = 64;
  auto written = NewModel(0);
  written->CP[5][5] = {0.5f, 0.5f, 0.5f};
  ASSERT_TRUE(SaveSculptMap(written->CP, Path("whole.tga")));
  const QByteArray whole = ReadAll(Path("whole.tga"));
  ASSERT_GT(whole.size(), 8211);
  for (qsizetype size : {qsizetype(100), qsizetype(8211)}) {
    WriteAll(Path("cut.tga"), whole.left(size));
    // NewModel(2) sets the grid to ratio 2 before loading, so the default shape is compared
    // against a fresh ratio-2 model.
    auto cs = NewModel(2);
    cs->CP[7][3] = {0.1f, 0.2f, 0.3f};
    LoadSculptMap(*cs, Path("cut.tga"), false);
    EXPECT_EQ(cs->AR, 2) << size;
    EXPECT_EQ(Cols, 129) << size;
    EXPECT_TRUE(SamePoints(cs->CP, NewModel(2)->CP)) << size;
  }
}

// 300 x 75 is 4:1, which is ratio 1, but the width matches no block size. The result is ratio 1's
// default shape on a 65 x 17 grid.
TEST_F(SculptMap, KnownRatioUnknownWidthGivesDefaultShapeOfThatRatio) {
  auto cs = NewModel(0);
  QImage img(300, 75, QImage::Format_RGB32);  // ratio 4, but no block size fits
  img.fill(Qt::gray);
  ASSERT_TRUE(img.save(Path("r4.png"), "png"));
  LoadSculptMap(*cs, Path("r4.png"), false);
  EXPECT_EQ(cs->AR, 1);
  EXPECT_EQ(Cols, 65);
  EXPECT_EQ(Rows, 17);
  auto ref = NewModel(1);
  EXPECT_TRUE(SamePoints(cs->CP, ref->CP));
}

// Neither a missing file nor bytes that are not a PNG change AR. The current 257-column grid is
// reset to its default shape.
TEST_F(SculptMap, UnreadablePictureGivesDefaultShapeOfCurrentGrid) {
  auto cs = NewModel(3);
  cs->CP[4][2] = {0.9f, 0.9f, 0.9f};
  WriteAll(Path("broken.png"), "not a png");
  for (const char* name : {"missing.tga", "broken.png"}) {
    LoadSculptMap(*cs, Path(name), false);
    EXPECT_EQ(cs->AR, 3);
    EXPECT_EQ(Cols, 257);
    auto ref = NewModel(3);
    EXPECT_TRUE(SamePoints(cs->CP, ref->CP)) << name;
  }
}

TEST_F(SculptMap, SaveIntoMissingFolderReportsFailure) {
  auto cs = NewModel(0);
  TgaSize = 64;
  // SaveSculptMap reports failure through its return value instead of throwing.
  EXPECT_FALSE(SaveSculptMap(cs->CP, Path("no/such/folder/map.tga")));
  // SaveImageWithAlpha returns -1 when the alpha picture's size differs, and writes no file.
  EXPECT_EQ(SaveImageWithAlpha(Path("x.tga"), QImage(4, 4, QImage::Format_RGB32),
                               QImage(5, 4, QImage::Format_Grayscale8)),
            -1);  // sizes differ
  EXPECT_FALSE(QFile::exists(Path("x.tga")));
}

// A write cut short (a full disk) keeps the earlier file.
TEST_F(SculptMap, FailedSaveKeepsTheEarlierFile) {
  const QString name = Path("keep.tga");
  WriteAll(name, "earlier map");
  auto cs = NewModel(0);
  TgaSize = 512;
  // The file size limit makes the write stop partway. The earlier contents must stay, and no
  // temporary file may remain, as the count of 1 shows.
  filefailure::TFailureScope failure(filefailure::TFailure::FileSizeLimit, dir_.path());
  ASSERT_TRUE(failure.Active()) << failure.WhyNot();
  EXPECT_FALSE(SaveSculptMap(cs->CP, name));
  failure.End();
  EXPECT_EQ(ReadAll(name), "earlier map");
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);
}
