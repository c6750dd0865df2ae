// TGA reader on files of other kinds (fixtures made by
// tests/data/tga/make_fixtures.py): origins, run packets across rows, 16-bit
// pixels, colour maps, alpha, the extension area, damaged and refused files.
#include <gtest/gtest.h>

#include <QBuffer>
#include <initializer_list>
#include <string>
#include <vector>

#include "tst_uTgaCodecUtil.h"
#include "uTgaCodec.h"

using namespace tarven;
using namespace tgatest;

namespace {

// The date the reader falls back to when a file gives none; the defaults cases compare against it.
const QDateTime kToday = TGADefaultDate();
// A fixture name and the letters expected in each image row.
struct TOriginCase {
  const char* file;
  std::vector<std::string> rows;  // top row first
};
// Maps each letter in the expected rows to a BGR triple. Any letter besides A to E, such as F,
// gives the last triple.
TBgr Letter(char c) {
  switch (c) {
    case 'A':
      return {0, 0, 255};
    case 'B':
      return {0, 255, 0};
    case 'C':
      return {255, 0, 0};
    case 'D':
      return {30, 20, 10};
    case 'E':
      return {60, 50, 40};
    default:
      return {90, 80, 70};
  }
}
class TgaOrigin : public ::testing::TestWithParam<TOriginCase> {};
// Expects a 3 x 2 image in which bottom origins swap the two rows and right origins reverse each
// row, as the four cases show.
TEST_P(TgaOrigin, RowsAndColumnsPlaced) {
  const TRead r = ReadTga(Fixture(GetParam().file));
  ASSERT_FALSE(r.aborted);
  ASSERT_EQ(r.bitmap.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      EXPECT_EQ(PixelOf(r.bitmap, x, y), Letter(GetParam().rows[size_t(y)][size_t(x)]));
}
INSTANTIATE_TEST_SUITE_P(Cases, TgaOrigin,
                         ::testing::Values(TOriginCase{"origin_tl.tga", {"ABC", "DEF"}},
                                           TOriginCase{"origin_bl.tga", {"DEF", "ABC"}},
                                           TOriginCase{"origin_tr.tga", {"CBA", "FED"}},
                                           TOriginCase{"origin_br.tga", {"FED", "CBA"}}));

// Each alpha byte goes to the mask at the same place as its pixel, so the mask is flipped along
// with the bitmap.
TEST(TgaRead, BottomLeft32KeepsAlphaWithItsPixel) {
  const TRead r = ReadTga(Fixture("bl32.tga"));
  ASSERT_FALSE(r.mask.isNull());
  // The file's first row is the bottom row.
  EXPECT_EQ(PixelOf(r.bitmap, 0, 1), (TBgr{1, 2, 3}));
  EXPECT_EQ(PixelOf(r.bitmap, 1, 0), (TBgr{11, 12, 13}));
  EXPECT_EQ(r.mask.constScanLine(1)[0], 10);
  EXPECT_EQ(r.mask.constScanLine(1)[1], 20);
  EXPECT_EQ(r.mask.constScanLine(0)[0], 30);
  EXPECT_EQ(r.mask.constScanLine(0)[1], 40);
}

TEST(TgaRead, MirroredRowsMirrorTheirAlpha) {
  QByteArray f = Fixture("bl32.tga");
  // Byte 17 is the image descriptor: 0x38 keeps the 8 alpha bits and sets both the right and the
  // top origin bits, so the first stored pixel now lands at x = 1 of row 0.
  f[17] = char(0x38);  // top-right origin
  const TRead r = ReadTga(f);
  EXPECT_EQ(PixelOf(r.bitmap, 1, 0), (TBgr{1, 2, 3}));
  EXPECT_EQ(r.mask.constScanLine(0)[1], 10);
  EXPECT_EQ(r.mask.constScanLine(0)[0], 20);
}

// The 4-pixel-wide image has one run of 6 pixels, which fills row 0 and the first two pixels of
// row 1.
TEST(TgaRead, RunPacketCarriedIntoTheNextRow) {
  const TRead r = ReadTga(Fixture("rle24_cross.tga"));
  ASSERT_FALSE(r.aborted);
  const TBgr run{50, 100, 200};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(r.bitmap, x, 0), run);
  EXPECT_EQ(PixelOf(r.bitmap, 0, 1), run);
  EXPECT_EQ(PixelOf(r.bitmap, 1, 1), run);
  EXPECT_EQ(PixelOf(r.bitmap, 2, 1), (TBgr{3, 2, 1}));  // the byte after the run's value is a header
  EXPECT_EQ(PixelOf(r.bitmap, 3, 1), (TBgr{6, 5, 4}));
  EXPECT_TRUE(r.params.TGA_Compressed);
}

// A raw packet of six values, 10 to 15, spans row 0 and the start of row 1, and a run of 7s then
// fills the rest.
TEST(TgaRead, RawPacketCarriedIntoTheNextRow) {
  const TRead r = ReadTga(Fixture("rle24_raw_cross.tga"));
  ASSERT_FALSE(r.aborted);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(PixelOf(r.bitmap, i % 4, i / 4), (TBgr{10 + i, 10 + i, 10 + i}));
  EXPECT_EQ(PixelOf(r.bitmap, 2, 1), (TBgr{7, 7, 7}));
  EXPECT_EQ(PixelOf(r.bitmap, 3, 1), (TBgr{7, 7, 7}));
}

// In 16-bit pixels each 5-bit channel is shifted left by 3, so the maximum 31 becomes 248. The
// params report 3 samples of 5 bits each, and no mask is made.
TEST(TgaRead, SixteenBitPixels) {
  const TRead r = ReadTga(Fixture("rgb16.tga"));
  ASSERT_FALSE(r.aborted);
  EXPECT_EQ(PixelOf(r.bitmap, 0, 0), (TBgr{248, 248, 248}));
  EXPECT_EQ(PixelOf(r.bitmap, 1, 0), (TBgr{0, 0, 0}));
  EXPECT_EQ(PixelOf(r.bitmap, 2, 0), (TBgr{0, 0, 248}));
  EXPECT_EQ(r.params.BitsPerSample, 5);
  EXPECT_EQ(r.params.SamplesPerPixel, 3);
  EXPECT_TRUE(r.mask.isNull());
}

// The preset TGA_GrayLevel is cleared by a colour-mapped file. The map holds 5 entries, so pixel 5
// uses an index the map does not hold and falls back to default palette entry 0.
TEST(TgaRead, ColourMapFromFirstEntryIndex) {
  TRead r;
  r.params.TGA_GrayLevel = true;
  ReadTgaInto(r, Fixture("cmap_first10.tga"));
  ASSERT_FALSE(r.aborted);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PixelOf(r.bitmap, i, 0), (TBgr{120 + i, 110 + i, 100 + i}));
  const TBgr default0{60, 28, 28};  // default palette entry 0
  EXPECT_EQ(PixelOf(r.bitmap, 5, 0), default0);
  EXPECT_EQ(r.params.ColorMapCount, 5);
  ASSERT_EQ(r.params.ColorMap.size(), 5u);
  EXPECT_EQ(r.params.ColorMap[0], (TPackRGB{60, 28, 28}));
  EXPECT_EQ(r.params.ColorMap[4], (TPackRGB{60, 60, 28}));  // entry 4: r 0, g 1, b 0
  EXPECT_FALSE(r.params.TGA_GrayLevel);
  EXPECT_EQ(r.params.SamplesPerPixel, 1);
}

// A map of 16-bit entries is indexed by 8-bit run-length data, and full 5-bit channels read back
// as 248.
TEST(TgaRead, SixteenBitColourMapWithRunLengthIndexes) {
  const TRead r = ReadTga(Fixture("cmap16_rle8.tga"));
  ASSERT_FALSE(r.aborted);
  const TBgr blue{248, 0, 0}, green{0, 248, 0};
  EXPECT_EQ(PixelOf(r.bitmap, 0, 0), blue);
  EXPECT_EQ(PixelOf(r.bitmap, 1, 0), green);
  EXPECT_EQ(PixelOf(r.bitmap, 2, 0), green);
  EXPECT_EQ(PixelOf(r.bitmap, 3, 0), green);
}

// The fourth byte of each 32-bit map entry becomes the mask value of every pixel that uses that
// entry.
TEST(TgaRead, ThirtyTwoBitColourMapGivesAlpha) {
  const TRead r = ReadTga(Fixture("cmap32_alpha.tga"));
  ASSERT_FALSE(r.mask.isNull());
  EXPECT_EQ(PixelOf(r.bitmap, 0, 0), (TBgr{9, 8, 7}));
  EXPECT_EQ(PixelOf(r.bitmap, 2, 0), (TBgr{6, 5, 4}));
  EXPECT_EQ(r.mask.constScanLine(0)[0], 0);
  EXPECT_EQ(r.mask.constScanLine(0)[1], 128);
  EXPECT_EQ(r.mask.constScanLine(0)[2], 128);
  EXPECT_TRUE(ReadTga(Fixture("cmap32_alpha.tga"), false, true).mask.isNull());  // no-alpha switch
}

// The map's entries have a size that cannot be used, so they are skipped and the pixels are looked
// up in the default palette.
TEST(TgaRead, UnusableColourMapEntriesAreSteppedOver) {
  const TRead r = ReadTga(Fixture("cmap8bit_entries.tga"));
  ASSERT_FALSE(r.aborted);
  // Pixels 3 and 255 read from after the map, through the default palette.
  EXPECT_EQ(PixelOf(r.bitmap, 0, 0), (TBgr{252, 28, 28}));
  EXPECT_EQ(PixelOf(r.bitmap, 1, 0), (TBgr{252, 252, 252}));
}

// A mask whose bytes are all zero is dropped. One that is all 255 is kept, as the round trip
// through WriteTga below checks.
TEST(TgaRead, AllZeroAlphaIsDropped) {
  const TRead z = ReadTga(Fixture("alpha_zero.tga"));
  EXPECT_TRUE(z.mask.isNull());
  EXPECT_EQ(PixelOf(z.bitmap, 1, 1), (TBgr{50, 60, 70}));

  // All 255 stays.
  QImage bmp = PatternImage(3, 3, 4);
  QImage mask(3, 3, QImage::Format_Grayscale8);
  mask.fill(255);
  TPackParams w;
  const TRead o = ReadTga(WriteTga(bmp, w, mask));
  ASSERT_FALSE(o.mask.isNull());
  EXPECT_EQ(o.mask, mask);
}

// Reading into a TRead that already holds a mask clears that mask when the file has no alpha.
TEST(TgaRead, AStaleMaskIsEmptiedByAFileWithoutAlpha) {
  TRead r;
  r.mask = QImage(2, 2, QImage::Format_Grayscale8);
  r.mask.fill(7);
  ReadTgaInto(r, Fixture("origin_tl.tga"));
  EXPECT_TRUE(r.mask.isNull());
}

// Only 6 of the 16 pixels are present. Those read as 9 with alpha 9, and the rest stay black with
// alpha 255.
TEST(TgaRead, TruncatedStreamGivesBlackOpaqueRestAndAborts) {
  const TRead r = ReadTga(Fixture("truncated32.tga"));
  EXPECT_TRUE(r.aborted);
  ASSERT_EQ(r.bitmap.size(), QSize(4, 4));
  ASSERT_FALSE(r.mask.isNull());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const bool read = y * 4 + x < 6;
      EXPECT_EQ(PixelOf(r.bitmap, x, y), (read ? TBgr{9, 9, 9} : TBgr{0, 0, 0})) << x << "," << y;
      EXPECT_EQ(r.mask.constScanLine(y)[x], read ? 9 : 255) << x << "," << y;
    }
}

// Every way to cut a written file short: no crash, no read past the end.
TEST(TgaRead, EveryTruncationOfWrittenFiles) {
  QImage bmp = PatternImage(7, 3, 30);
  for (bool rle : {false, true}) {
    TPackParams w;
    w.SamplesPerPixel = 1;
    w.BitsPerSample = 8;
    w.TGA_Compressed = rle;
    const QByteArray f = WriteTga(bmp, w);
    // 26 is the size of the TGA footer and 495 the size of the extension area, so pixelsEnd is
    // where the pixel data ends. Any cut before it must abort, and any read that does not abort
    // must give the whole image.
    const qsizetype pixelsEnd = f.size() - 26 - 495;
    for (qsizetype n = 0; n < f.size(); ++n) {
      const TRead r = ReadTga(f.left(n));
      if (n < pixelsEnd) {
        EXPECT_TRUE(r.aborted) << n;
      }
      if (!r.aborted) {
        EXPECT_EQ(r.bitmap, bmp) << n;
      }
    }
  }
}

// A header that claims far more pixels than the stream holds is a valid
// header of a file cut short: its properties are set, then the read stops
// before allocating anything.
TEST(TgaRead, HugeClaimOnATinyStreamEndsAsACutFile) {
  // The bitmap, descriptor and compressed flag are preset so the test can see which of them the
  // read resets.
  TRead r;
  r.bitmap = QImage(5, 5, QImage::Format_BGR888);
  r.bitmap.fill(Qt::red);
  const QImage before = r.bitmap;
  r.params.TGA_Descriptor = "stale";
  r.params.TGA_Compressed = true;
  QByteArray f = Fixture("huge_claim.tga");
  // Twenty bytes are an 18-byte header plus two data bytes.
  ASSERT_EQ(f.size(), 20);
  QBuffer buf(&f);
  buf.open(QIODevice::ReadOnly);
  EXPECT_TRUE(IsTGAStream(buf));
  ReadTgaInto(r, f);
  EXPECT_TRUE(r.aborted);
  EXPECT_EQ(r.bitmap, before);
  EXPECT_TRUE(r.mask.isNull());
  EXPECT_EQ(r.params.Width, 65535);
  EXPECT_EQ(r.params.Height, 65535);
  EXPECT_EQ(r.params.TGA_Descriptor, "");
  EXPECT_FALSE(r.params.TGA_Compressed);
  EXPECT_EQ(r.params.BitsPerSample, 8);
  EXPECT_EQ(r.params.SamplesPerPixel, 3);

  // A header-only read, with the second argument true, does not abort on the same bytes.
  const TRead header = ReadTga(Fixture("huge_claim.tga"), true);
  EXPECT_FALSE(header.aborted);  // the header alone is good
}

// Depth 4 gives 4 bits per sample and leaves the samples per pixel as found.
TEST(TgaRead, DepthFourKeepsSamplesPerPixel) {
  TPackParams w;
  w.SamplesPerPixel = 1;
  w.BitsPerSample = 4;
  const QByteArray f = WriteTga(PatternImage(5, 3, 16), w);
  // Byte 16 is the pixel depth. Both the header-only read and the full read set 4 bits per sample
  // and keep the preset 7 samples per pixel.
  ASSERT_EQ(Byte(f, 16), 4);
  for (bool headerOnly : {true, false}) {
    TRead r;
    r.params.SamplesPerPixel = 7;
    r.params.BitsPerSample = 9;
    ReadTgaInto(r, f, headerOnly);
    EXPECT_FALSE(r.aborted);
    EXPECT_EQ(r.params.BitsPerSample, 4) << headerOnly;
    EXPECT_EQ(r.params.SamplesPerPixel, 7) << headerOnly;
  }
}

// Refused headers: byte changes to the origin_tl fixture.
struct TRefuseCase {
  // Each case names a bad value and where its bytes are written in the fixture.
  const char* name;
  int offset;
  std::vector<uint8_t> bytes;
};
class TgaRefused : public ::testing::TestWithParam<TRefuseCase> {};
TEST_P(TgaRefused, AbortsAndLeavesImageAlone) {
  QByteArray f = Fixture("origin_tl.tga");
  for (size_t i = 0; i < GetParam().bytes.size(); ++i)
    f[GetParam().offset + qsizetype(i)] = char(GetParam().bytes[i]);
  // The X origin is set so the test can check that TGA_XPos is stored even for a header that is
  // then refused.
  f[8] = 5;  // X origin
  TRead r;
  r.bitmap = QImage(2, 2, QImage::Format_BGR888);
  r.bitmap.fill(Qt::blue);
  const QImage before = r.bitmap;
  r.params.TGA_Descriptor = "keep";
  r.params.Height = 9;
  QBuffer buf;
  buf.setData(f);
  buf.open(QIODevice::ReadOnly);
  TPackProgress progress;
  // The read is refused: it sets Aborting and leaves the bitmap, the descriptor and Height as they
  // were. IsTGAStream refuses the same bytes.
  ReadTGAStream(buf, r.bitmap, r.params, progress, false, r.mask, false);
  EXPECT_TRUE(progress.Aborting);
  EXPECT_EQ(r.bitmap, before);
  EXPECT_EQ(r.params.TGA_Descriptor, "keep");
  EXPECT_EQ(r.params.Height, 9);
  EXPECT_EQ(r.params.TGA_XPos, 5);  // set for every stream
  buf.seek(0);
  EXPECT_FALSE(IsTGAStream(buf));
}
// The cases are a depth of 15, image types 0 and 32, a zero width or height, and colour map type
// 2.
INSTANTIATE_TEST_SUITE_P(Cases, TgaRefused,
                         ::testing::Values(TRefuseCase{"depth15", 16, {15}}, TRefuseCase{"type0", 2, {0}},
                                           TRefuseCase{"type32", 2, {32}}, TRefuseCase{"width0", 12, {0, 0}},
                                           TRefuseCase{"height0", 14, {0, 0}}, TRefuseCase{"cmaptype2", 1, {2}}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

// The date, background colour, aspect ratio, gamma and position all come from the extension area.
// The ID keeps its trailing NUL, which makes the descriptor 4 bytes long.
TEST(TgaRead, ExtensionAreaValues) {
  const TRead r = ReadTga(Fixture("ext_full.tga"));
  ASSERT_FALSE(r.aborted);
  EXPECT_EQ(r.params.TGA_Author, "Ann");
  EXPECT_EQ(r.params.TGA_ImageName, "Job");
  EXPECT_EQ(r.params.TGA_Date, QDateTime(QDate(2024, 2, 28), QTime(13, 45, 59)));
  EXPECT_EQ(r.params.TGA_Background, (TPackRGB{30, 20, 10}));
  EXPECT_DOUBLE_EQ(r.params.TGA_AspectRatio, 1.5);
  EXPECT_DOUBLE_EQ(r.params.TGA_Gamma, 1.8);
  EXPECT_EQ(r.params.TGA_XPos, 7);
  EXPECT_EQ(r.params.TGA_YPos, 9);
  EXPECT_EQ(r.params.TGA_Descriptor, QByteArray("ID!\0", 4));
  EXPECT_EQ(PixelOf(r.bitmap, 0, 0), (TBgr{3, 2, 1}));
}

struct TDefaultsCase {
  const char* file;
  const char* author;
};
class TgaReadDefaults : public ::testing::TestWithParam<TDefaultsCase> {};
// Files with no footer, a zero extension offset, a zero date or an impossible date reset the
// preset values. The author is replaced by the file's value or emptied, the date becomes kToday,
// the aspect ratio 1 and the gamma 2.2.
TEST_P(TgaReadDefaults, DateAndRatiosStayAtDefaults) {
  TRead r;
  r.params.TGA_Author = "old";
  r.params.TGA_Gamma = 9.0;
  r.params.TGA_Date = QDateTime(QDate(2000, 1, 1), QTime(1, 2, 3));
  ReadTgaInto(r, Fixture(GetParam().file));
  ASSERT_FALSE(r.aborted);
  EXPECT_EQ(r.params.TGA_Author, GetParam().author);
  EXPECT_EQ(r.params.TGA_Date, kToday);
  EXPECT_DOUBLE_EQ(r.params.TGA_AspectRatio, 1.0);
  EXPECT_DOUBLE_EQ(r.params.TGA_Gamma, 2.2);
}
INSTANTIATE_TEST_SUITE_P(Cases, TgaReadDefaults,
                         ::testing::Values(TDefaultsCase{"origin_tl.tga", ""},  // no footer
                                           TDefaultsCase{"ext_offset0.tga", ""},
                                           TDefaultsCase{"ext_zero_date.tga", "Bob"},
                                           TDefaultsCase{"ext_feb30.tga", ""}));

// A header built in the test: image type, depth, width, height, descriptor and
// an optional colour map (type 1); no image ID.
QByteArray Header(int type, int depth, int width, int height, int descriptor, int cmapFirst = 0,
                  int cmapLength = 0, int entrySize = 0) {
  // The 16-bit fields are little-endian: bytes 3-4 hold the first map entry, 5-6 the map length,
  // 12-13 the width and 14-15 the height. Bytes 0 and 8-11, the ID length and the origins, stay
  // zero.
  QByteArray h(18, '\0');
  // The colour map type is 1 only when a map length is given.
  h[1] = char(cmapLength ? 1 : 0);
  h[2] = char(type);
  h[3] = char(cmapFirst & 255), h[4] = char(cmapFirst >> 8);
  h[5] = char(cmapLength & 255), h[6] = char(cmapLength >> 8);
  h[7] = char(entrySize);
  h[12] = char(width & 255), h[13] = char(width >> 8);
  h[14] = char(height & 255), h[15] = char(height >> 8);
  h[16] = char(depth);
  h[17] = char(descriptor);
  return h;
}
// Each int is narrowed to one char byte.
QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray b;
  for (int v : values) b.append(char(v));
  return b;
}

// Run-length depth 1: packets count bytes of 8 pixels, and a run crosses rows.
TEST(TgaRead, RunLengthDepthOneCountsBytes) {
  // 16 x 2: a run of 3 bytes 0xA5 (row 0 and the first byte of row 1), then a raw byte 0x0F.
  const TRead r = ReadTga(Header(11, 1, 16, 2, 0x20) + Bytes({0x82, 0xA5, 0x00, 0x0F}));
  // Header 0x82 has its high bit set for a run, and its low seven bits plus one give 3. Header
  // 0x00 is a raw packet of one byte. Descriptor 0x20 places the first data row at the top.
  ASSERT_FALSE(r.aborted);
  ASSERT_EQ(r.bitmap.format(), QImage::Format_Mono);
  ASSERT_EQ(r.bitmap.size(), QSize(16, 2));
  EXPECT_EQ(r.bitmap.constScanLine(0)[0], 0xA5);
  EXPECT_EQ(r.bitmap.constScanLine(0)[1], 0xA5);
  EXPECT_EQ(r.bitmap.constScanLine(1)[0], 0xA5);
  EXPECT_EQ(r.bitmap.constScanLine(1)[1], 0x0F);
  // Bits are read most significant first: 0xA5 starts with 1 and then 0, so pixel 0 is white and
  // pixel 1 is black.
  EXPECT_EQ(r.bitmap.pixel(0, 0), qRgb(255, 255, 255));  // bit set: palette entry 1, white
  EXPECT_EQ(r.bitmap.pixel(1, 0), qRgb(0, 0, 0));
  EXPECT_TRUE(r.params.TGA_Compressed);
  EXPECT_EQ(r.params.BitsPerSample, 1);
}

// A colour map reaching past entry 255: the entries beyond are stepped over
// and the pixel data is read from its right place.
TEST(TgaRead, ColourMapBeyondEntry255IsSteppedOver) {
  // The map starts at index 254, holds 4 entries and uses 24-bit entries, 12 bytes in all. Indexes
  // 254 and 255 read its first two entries, while index 0 is not in the map.
  const QByteArray f = Header(1, 8, 3, 1, 0x20, 254, 4, 24) +
                       Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) +  // entries 254..257
                       Bytes({254, 255, 0});
  const TRead r = ReadTga(f);
  ASSERT_FALSE(r.aborted);
  EXPECT_EQ(PixelOf(r.bitmap, 0, 0), (TBgr{1, 2, 3}));
  EXPECT_EQ(PixelOf(r.bitmap, 1, 0), (TBgr{4, 5, 6}));
  EXPECT_EQ(PixelOf(r.bitmap, 2, 0), (TBgr{60, 28, 28}));  // default entry 0
  // The count keeps all 4 entries, even though entries 256 and 257 are only consumed so the pixel
  // data starts after them.
  EXPECT_EQ(r.params.ColorMapCount, 4);
}

// The image type only chooses plain or run-length data; the depth and the
// colour map decide how a pixel reads.
TEST(TgaRead, DepthAndColourMapDecideThePixelNotTheType) {
  // Type 1 with no map and depth 8 reads each byte as a grey level.
  const TRead grey = ReadTga(Header(1, 8, 2, 1, 0x20) + Bytes({77, 200}));  // type 1 without map
  ASSERT_FALSE(grey.aborted);
  EXPECT_EQ(PixelOf(grey.bitmap, 0, 0), (TBgr{77, 77, 77}));
  EXPECT_EQ(PixelOf(grey.bitmap, 1, 0), (TBgr{200, 200, 200}));
  EXPECT_TRUE(grey.params.TGA_GrayLevel);

  // Type 3 with depth 16 reads 0x7C00 little-endian, whose red field is 31 and becomes 248 in the
  // third slot.
  const TRead colour = ReadTga(Header(3, 16, 1, 1, 0x20) + Bytes({0x00, 0x7C}));  // type 3, 16 bits
  ASSERT_FALSE(colour.aborted);
  EXPECT_EQ(PixelOf(colour.bitmap, 0, 0), (TBgr{0, 0, 248}));
}

}  // namespace
