// TGA writer: the bytes of the files it writes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <string>
#include <vector>

#include "tst_uTgaCodecUtil.h"
#include "uColorQuantize.h"
#include "uTgaCodec.h"

using namespace tarven;
using namespace tgatest;

namespace {

// The sculpt-map save: 64 x 64, alpha plane, only author, job name and
// compression set.
TEST(TgaWrite, SculptMapFileByteForByte) {
  QImage bmp(64, 64, QImage::Format_BGR888);
  QImage mask(64, 64, QImage::Format_Grayscale8);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Blue x * 4 and green y * 4 stay below 256 for coordinates under 64, red x ^ y stays below
      // 64, and the alpha (x + 2y) reaches at most 189, so no value wraps.
      SetPixel(bmp, x, y, TBgr{x * 4, y * 4, (x ^ y) & 255});
      mask.scanLine(y)[x] = uint8_t((x + 2 * y) & 255);
    }
  TPackParams p;
  p.TGA_Author = "Sculptor";
  p.TGA_ImageName = "map01";
  // Compression is asked for, but with an alpha plane the writer stores raw 32-bit pixels and
  // clears the flag, as the last check shows.
  p.TGA_Compressed = true;
  const QByteArray f = WriteTga(bmp, p, mask);

  // 18 header + 1 ID + 64 × 64 × 4 pixel bytes = 16,403 bytes up to the extension area, then + 495
  // extension + 26 footer = 16,924.
  ASSERT_EQ(f.size(), 16924);
  // ID length 1, no colour map, image type 2 (uncompressed true colour), zero map fields and
  // origin, width and height 64 as little-endian words, 32 bits a pixel, and descriptor 0x28,
  // which is 8 alpha bits plus 0x20 for a top-left origin.
  const uint8_t header[18] = {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64, 0, 64, 0, 32, 0x28};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(Byte(f, i), header[i]) << "header byte " << i;
  EXPECT_EQ(Byte(f, 18), 0);  // image ID: one zero byte
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Pixels start after the single ID byte, rows top first, four bytes each in blue, green,
      // red, alpha order.
      const qsizetype at = 19 + 4 * (64 * y + x);
      ASSERT_EQ(Byte(f, at), x * 4);
      ASSERT_EQ(Byte(f, at + 1), y * 4);
      ASSERT_EQ(Byte(f, at + 2), (x ^ y) & 255);
      ASSERT_EQ(Byte(f, at + 3), (x + 2 * y) & 255);
    }

  // Extension area, built here field by field.
  const QDate today = QDate::currentDate();
  // The extension layout: size word at 0, 41-byte author at 2, month, day and year words at 367,
  // time words at 373, 41-byte job name at 379, key colour at 470, aspect and gamma fractions at
  // 474 and 478.
  QByteArray ext(495, '\0');
  auto putWord = [&ext](int at, int v) { ext[at] = char(v & 255), ext[at + 1] = char(v >> 8); };
  putWord(0, 495);
  ext.replace(2, 8, "Sculptor");
  // The default date is today's, and the time words from 373 are left zero.
  putWord(367, today.month());
  putWord(369, today.day());
  putWord(371, today.year());
  ext.replace(379, 5, "map01");
  // Aspect 1.0 and gamma 2.2 become numerators 10000 and 22000 over a denominator of 10000.
  putWord(474, 10000);
  putWord(476, 10000);
  putWord(478, 22000);
  putWord(480, 10000);
  EXPECT_EQ(f.mid(16403, 495), ext);

  // The 26-byte footer holds the extension offset 16,403, a developer area offset of 0, then the
  // signature with its zero byte.
  EXPECT_EQ(Long(f, 16898), 16403u);
  EXPECT_EQ(Long(f, 16902), 0u);
  EXPECT_EQ(f.mid(16906, 18), QByteArray("TRUEVISION-XFILE.\0", 18));
  EXPECT_FALSE(p.TGA_Compressed);
}

TEST(TgaWrite, FileAtStreamOffsetCountsFromItsHeader) {
  QImage bmp(2, 1, QImage::Format_BGR888);
  bmp.fill(Qt::white);
  TPackParams p;
  QByteArray bytes("junk!");
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadWrite);
  buf.seek(5);
  TPackProgress progress;
  // Default parameters, with the file starting at stream offset 5.
  WriteTGAStream(buf, bmp, p, progress);
  // Run-length 24-bit: one run packet of 2 pixels (4 bytes) after 18 + 1.
  const QByteArray f = bytes.mid(5);
  // Image type 10 shows that default parameters give run-length true colour.
  EXPECT_EQ(Byte(f, 2), 10);
  // The footer's extension offset is 23, not 28, so offsets count from the header and not from the
  // buffer's start.
  EXPECT_EQ(Long(f, f.size() - 26), uint32_t(18 + 1 + 4));
}

struct TIdCase {
  std::string descriptor;
  int idLength;
  std::string idBytes;
};
class TgaWriteId : public ::testing::TestWithParam<TIdCase> {};
TEST_P(TgaWriteId, IdLengthAndBytes) {
  QImage bmp(1, 1, QImage::Format_BGR888);
  bmp.fill(Qt::black);
  TPackParams p;
  p.TGA_Descriptor = QByteArray::fromStdString(GetParam().descriptor);
  const QByteArray f = WriteTga(bmp, p);
  // The ID length is the descriptor plus one zero byte, at most 255: 300 characters are cut to 254
  // and the zero.
  EXPECT_EQ(Byte(f, 0), GetParam().idLength);
  EXPECT_EQ(f.mid(18, GetParam().idLength), QByteArray::fromStdString(GetParam().idBytes));
}
INSTANTIATE_TEST_SUITE_P(
    Cases, TgaWriteId,
    ::testing::Values(TIdCase{"", 1, std::string(1, '\0')}, TIdCase{"abc", 4, std::string("abc\0", 4)},
                      // Too long: cut to 254 bytes and the zero byte.
                      TIdCase{std::string(300, 'x'), 255, std::string(254, 'x') + '\0'}));

// Header fields by the chosen depth.
struct TDepthCase {
  const char* name;
  int samples, bits;
  bool mask, compressedIn, grey;
  // Expected header values: pixel depth (byte 16), colour map type (1), image type (2), map length
  // (word at 5), map entry size (7) and descriptor (17).
  int depth, cmapType, imageType, cmapLength, entrySize, descriptor;
  // Whether TGA_Compressed is still set after writing; the writer clears it wherever it writes
  // uncompressed.
  bool compressedOut;
  int colorMapCount;  // -1: unchanged (stays 0)
};
class TgaWriteDepth : public ::testing::TestWithParam<TDepthCase> {};
TEST_P(TgaWriteDepth, HeaderFields) {
  const TDepthCase& c = GetParam();
  // Nine columns give row lengths that do not fill whole bytes at depths 1 and 4: 2 and 5 bytes a
  // row.
  const QImage bmp = PatternImage(9, 3, 6);
  QImage mask;
  if (c.mask) {
    mask = QImage(9, 3, QImage::Format_Grayscale8);
    mask.fill(200);
  }
  TPackParams p;
  p.SamplesPerPixel = c.samples;
  p.BitsPerSample = c.bits;
  p.TGA_Compressed = c.compressedIn;
  p.TGA_GrayLevel = c.grey;
  const QByteArray f = WriteTga(bmp, p, mask);
  EXPECT_EQ(Byte(f, 1), c.cmapType);
  EXPECT_EQ(Byte(f, 2), c.imageType);
  EXPECT_EQ(Word(f, 3), 0);
  EXPECT_EQ(Word(f, 5), c.cmapLength);
  EXPECT_EQ(Byte(f, 7), c.entrySize);
  EXPECT_EQ(Word(f, 12), 9);
  EXPECT_EQ(Word(f, 14), 3);
  EXPECT_EQ(Byte(f, 16), c.depth);
  EXPECT_EQ(Byte(f, 17), c.descriptor);
  // rgba, bw and pal16 ask for compression but are written raw, so the flag comes back false.
  EXPECT_EQ(p.TGA_Compressed, c.compressedOut);
  // A colorMapCount of -1 marks the cases where the writer leaves ColorMapCount at the fresh
  // record's 0.
  EXPECT_EQ(p.ColorMapCount, c.colorMapCount < 0 ? 0 : c.colorMapCount);
  EXPECT_EQ(int(p.ColorMap.size()), p.ColorMapCount);
  // The footer's offset points at a 495-byte extension area right before it.
  const uint32_t ext = Long(f, f.size() - 26);
  // ext is where the extension area starts, so the file must end exactly 495 + 26 bytes after it.
  EXPECT_EQ(qsizetype(ext) + 495 + 26, f.size());
  EXPECT_EQ(Word(f, ext), 495);
  if (!c.compressedOut) {
    // Row bytes for 9 pixels: depth 1 gives 2, depth 4 gives 5, and depths 8, 24 and 32 give 9, 27
    // and 36; e.g. pal16 expects 18 + 1 + 16 × 3 + 3 × 5 = 82.
    const int rowBytes = c.depth == 1 ? 2 : c.depth == 4 ? 5 : 9 * c.depth / 8;
    // Grey headers give a map length of 256 but map type 0, so no map bytes are counted for them.
    const int map = c.cmapType == 1 ? c.cmapLength * 3 : 0;
    EXPECT_EQ(ext, uint32_t(18 + 1 + map + 3 * rowBytes));
  }
}
// rgba asks for compression yet gets type 2, and the grey cases carry map length 256 and entry
// size 24 in the header while their map type is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TgaWriteDepth,
    ::testing::Values(TDepthCase{"rgb_rle", 3, 8, false, true, false, 24, 0, 10, 0, 0, 0x20, true, -1},
                      TDepthCase{"rgb", 3, 8, false, false, false, 24, 0, 2, 0, 0, 0x20, false, -1},
                      TDepthCase{"rgba", 3, 8, true, true, false, 32, 0, 2, 0, 0, 0x28, false, -1},
                      TDepthCase{"bw", 1, 1, false, true, false, 1, 0, 3, 0, 0, 0x20, false, -1},
                      TDepthCase{"pal16", 1, 4, false, true, false, 4, 1, 1, 16, 24, 0x20, false, 16},
                      TDepthCase{"pal256_rle", 1, 8, false, true, false, 8, 1, 9, 256, 24, 0x20, true, 256},
                      TDepthCase{"pal256", 1, 8, false, false, false, 8, 1, 1, 256, 24, 0x20, false, 256},
                      TDepthCase{"grey_rle", 1, 8, false, true, true, 8, 0, 11, 256, 24, 0x20, true, 256},
                      TDepthCase{"grey", 1, 8, false, false, true, 8, 0, 3, 256, 24, 0x20, false, 256},
                      // An alpha plane does not matter for the palette depths.
                      TDepthCase{"pal_mask", 1, 8, true, false, false, 8, 1, 1, 256, 24, 0x20, false, 256}),
    [](const auto& tpi) { return std::string(tpi.param.name); });

// Run-length rows: letters are pixel values; expected packets as +n (run) and -n (raw).
struct TRleCase {
  const char* name;
  std::vector<uint8_t> row;
  // +n stands for a run packet of n equal pixels, -n for a raw packet of n pixels.
  std::vector<int> packets;
};
std::vector<uint8_t> Repeat(uint8_t v, int n) { return std::vector<uint8_t>(size_t(n), v); }
// i % 251 keeps neighbouring values distinct across the wrap, because 250 is followed by 0.
std::vector<uint8_t> Distinct(int n) {
  std::vector<uint8_t> r;
  for (int i = 0; i < n; ++i) r.push_back(uint8_t(i % 251));
  return r;
}
class TgaRunLength : public ::testing::TestWithParam<TRleCase> {};
TEST_P(TgaRunLength, Packets) {
  const auto& row = GetParam().row;
  const int n = int(row.size());
  // 2n + 8 bytes leave room for the worst case of one-byte pixels, a header and a value for every
  // pixel, with some to spare.
  std::vector<uint8_t> out(size_t(n) * 2 + 8);
  const size_t len = EncodeTGARunLength(row.data(), n, 1, out.data());
  std::vector<int> packets;
  std::vector<uint8_t> decoded;
  for (size_t i = 0; i < len;) {
    // The header byte's top bit marks a run packet, and its low seven bits hold count - 1, so one
    // packet covers 1 to 128 pixels.
    const int h = out[i++];
    const int count = (h & 127) + 1;
    packets.push_back(h & 128 ? count : -count);
    // A run repeats its one stored value, while a raw packet takes its count values in turn.
    for (int k = 0; k < count; ++k) decoded.push_back(out[i + (h & 128 ? 0 : size_t(k))]);
    i += h & 128 ? 1 : size_t(count);
  }
  EXPECT_EQ(packets, GetParam().packets);
  EXPECT_EQ(decoded, row);
}
// Raw packets of distinct pixels end at 127 when more pixels follow (300 = 127 + 127 + 46, 129 =
// 127 + 2), yet exactly 128 make one packet; two equal pixels already make a run.
INSTANTIATE_TEST_SUITE_P(Cases, TgaRunLength,
                         ::testing::Values(TRleCase{"equal300", Repeat(7, 300), {128, 128, 44}},
                                           TRleCase{"distinct300", Distinct(300), {-127, -127, -46}},
                                           TRleCase{"distinct128", Distinct(128), {-128}},
                                           TRleCase{"distinct129", Distinct(129), {-127, -2}},
                                           TRleCase{"AAB", {'A', 'A', 'B'}, {2, -1}},
                                           TRleCase{"ABB", {'A', 'B', 'B'}, {-1, 2}},
                                           TRleCase{"single", {'A'}, {-1}},
                                           TRleCase{"ABCCCD", {'A', 'B', 'C', 'C', 'C', 'D'}, {-2, 3, -1}},
                                           TRleCase{"equal129", Repeat(1, 129), {128, -1}}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

// 3-byte pixels are equal only when all three bytes are.
TEST(TgaRunLength, ThreeBytePixelsCompareEveryByte) {
  const uint8_t row[] = {1, 2, 3, 1, 2, 3, 1, 2, 4, 9, 2, 4};
  uint8_t out[32];
  // Pixels (1,2,3), (1,2,3), (1,2,4), (9,2,4): the first two form a run 0x81 of two, and the last
  // two share their last two bytes but differ in the first, so they go into a raw packet 0x01 of
  // two.
  const size_t len = EncodeTGARunLength(row, 4, 3, out);
  const std::vector<uint8_t> expect = {0x81, 1, 2, 3, 0x01, 1, 2, 4, 9, 2, 4};
  EXPECT_EQ(std::vector<uint8_t>(out, out + len), expect);
}

// The worst row for the packet buffer: single pixels between runs of two
// ("ABBCDD..."), 4 bytes for every 3 pixels of 1 byte.
TEST(TgaRunLength, WorstCaseFitsTheStatedBuffer) {
  for (int bpp : {1, 3}) {
    const int n = 300;
    std::vector<uint8_t> row;
    // In each group of three the values are i, then i - i % 3 + 1 twice, e.g. 0, 1, 1, 3, 4, 4: a
    // single pixel and a pair, so each group becomes a raw packet of one and a run of two.
    for (int i = 0; i < n; ++i)
      for (int b = 0; b < bpp; ++b) row.push_back(uint8_t(i % 3 == 0 ? i : i - i % 3 + 1));
    // The bound checked is n × (bpp + 1): 600 bytes for 1-byte pixels and 1200 for 3-byte ones.
    const size_t bound = size_t(n) * size_t(bpp + 1);
    std::vector<uint8_t> out(bound + 64, 0xEE);
    const size_t len = EncodeTGARunLength(row.data(), n, bpp, out.data());
    EXPECT_LE(len, bound) << bpp;
    if (bpp == 1) {
      // 100 groups × (2 + 2) bytes = 400.
      EXPECT_EQ(len, size_t(400));  // more than n + (n + 126) / 127
    }
    // The byte just past the bound keeps its 0xEE fill, so nothing was written beyond it.
    EXPECT_EQ(out[bound], 0xEE);
  }
}

TEST(TgaWrite, GreyLevelsUseThePackWeights) {
  QImage bmp(4, 1, QImage::Format_BGR888);
  SetPixel(bmp, 0, 0, TBgr{0, 0, 255});      // red
  SetPixel(bmp, 1, 0, TBgr{0, 255, 0});      // green
  SetPixel(bmp, 2, 0, TBgr{255, 0, 0});      // blue
  SetPixel(bmp, 3, 0, TBgr{255, 255, 255});  // white
  TPackParams p;
  p.SamplesPerPixel = 1;
  p.BitsPerSample = 8;
  p.TGA_GrayLevel = true;
  p.TGA_Compressed = false;
  const QByteArray f = WriteTga(bmp, p);
  // Image type 3 is uncompressed grey.
  ASSERT_EQ(Byte(f, 2), 3);
  // No colour map follows the grey header: pixels start right after the ID.
  EXPECT_EQ(f.mid(19, 4), QByteArray("\x35\xb5\x14\xff", 4));  // 53, 181, 20, 255
}

// The first four footer bytes, 26 before the end, hold the extension offset, and the 495 bytes
// from there are the extension area.
QByteArray ExtensionOf(const QByteArray& f) { return f.mid(Long(f, f.size() - 26), 495); }

struct TRatioCase {
  double aspect, gamma;
  int aspectNum, gammaNum;
};
class TgaWriteRatios : public ::testing::TestWithParam<TRatioCase> {};
TEST_P(TgaWriteRatios, NumeratorsOver10000) {
  QImage bmp(1, 1, QImage::Format_BGR888);
  bmp.fill(Qt::black);
  TPackParams p;
  p.TGA_AspectRatio = GetParam().aspect;
  p.TGA_Gamma = GetParam().gamma;
  const QByteArray e = ExtensionOf(WriteTga(bmp, p));
  EXPECT_EQ(Word(e, 474), GetParam().aspectNum);
  EXPECT_EQ(Word(e, 476), 10000);
  EXPECT_EQ(Word(e, 478), GetParam().gammaNum);
  EXPECT_EQ(Word(e, 480), 10000);
}
// Numerators are value × 10000, cut and held within 0 to 65535: 0.57 as a double lies slightly
// under, giving 5699; 7.0 would give 70000 and stays at 65535; -1.0 becomes 0.
INSTANTIATE_TEST_SUITE_P(Cases, TgaWriteRatios,
                         ::testing::Values(TRatioCase{1.0, 2.2, 10000, 22000},
                                           TRatioCase{0.5, 1.0, 5000, 10000},
                                           TRatioCase{0.57, 6.5535, 5699, 65535},  // cut, not rounded
                                           TRatioCase{7.0, -1.0, 65535, 0}));      // held in the word

TEST(TgaWrite, KeyColourBytesZeroRedGreenBlue) {
  QImage bmp(1, 1, QImage::Format_BGR888);
  bmp.fill(Qt::black);
  TPackParams p;
  p.TGA_Background = TPackRGB{3, 2, 1};  // blue 3, green 2, red 1
  const QByteArray e = ExtensionOf(WriteTga(bmp, p));
  // The four bytes at 470 are zero, then red 1, green 2, blue 3, the reverse of the order in which
  // TPackRGB is filled.
  EXPECT_EQ(e.mid(470, 4), QByteArray("\x00\x01\x02\x03", 4));
}

TEST(TgaWrite, DateAndTimeFields) {
  QImage bmp(1, 1, QImage::Format_BGR888);
  bmp.fill(Qt::black);
  TPackParams p;
  p.TGA_Date = QDateTime(QDate(2026, 12, 15), QTime(0, 0, 0));
  QByteArray e = ExtensionOf(WriteTga(bmp, p));
  EXPECT_EQ(Word(e, 367), 12);
  EXPECT_EQ(Word(e, 369), 15);
  EXPECT_EQ(Word(e, 371), 2026);
  // A midnight time leaves the hour, minute and second words zero.
  EXPECT_EQ(e.mid(373, 6), QByteArray(6, '\0'));

  p.TGA_Date = QDateTime(QDate(2024, 2, 29), QTime(13, 45, 59, 999));
  e = ExtensionOf(WriteTga(bmp, p));
  // The time words at 373, 375 and 377 hold hour, minute and second.
  EXPECT_EQ(Word(e, 373), 13);
  EXPECT_EQ(Word(e, 375), 45);
  EXPECT_EQ(Word(e, 377), 59);  // milliseconds dropped
}

TEST(TgaWrite, LongNamesKeepTheirFieldsAndZeroBytes) {
  QImage bmp(1, 1, QImage::Format_BGR888);
  bmp.fill(Qt::black);
  TPackParams p;
  p.TGA_Author = QByteArray(60, 'a');
  p.TGA_ImageName = QByteArray(41, 'j');
  const QByteArray e = ExtensionOf(WriteTga(bmp, p));
  // The 60-character author is cut to 40 and the field's closing zero kept; the 41-character job
  // name is cut the same way.
  EXPECT_EQ(e.mid(2, 41), QByteArray(40, 'a') + '\0');
  EXPECT_EQ(e.mid(43, 324), QByteArray(324, '\0'));  // comments untouched
  EXPECT_EQ(e.mid(379, 41), QByteArray(40, 'j') + '\0');
  // The job-time words at 420 stay zero.
  EXPECT_EQ(e.mid(420, 6), QByteArray(6, '\0'));
}

TEST(TgaWrite, DepthOnePacksBitsFromTheTop) {
  QImage bmp(10, 1, QImage::Format_BGR888);
  bmp.fill(Qt::black);
  for (int x : {0, 2, 9}) SetPixel(bmp, x, 0, TBgr{255, 255, 255});
  SetPixel(bmp, 5, 0, TBgr{0, 0, 120});  // dark red: grey 25, black
  TPackParams p;
  p.SamplesPerPixel = 1;
  p.BitsPerSample = 1;
  const QByteArray f = WriteTga(bmp, p);
  // Pixels 0 and 2 set bits 7 and 5 of the first byte, giving 0xA0; pixel 9 is bit 6 of the second
  // byte, giving 0x40.
  EXPECT_EQ(f.mid(19, 2), QByteArray("\xA0\x40", 2));

  // A 1-bit bitmap goes out bit for bit, whatever the parameters ask for.
  QImage mono(10, 1, QImage::Format_Mono);
  mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  mono.fill(0);
  mono.setPixel(1, 0, 1);
  mono.setPixel(8, 0, 1);
  // Pixels 1 and 8 give 0x40 and 0x80, taken straight from the Mono bits while the colour table
  // puts black at 0.
  EXPECT_EQ(WriteTga(mono, p).mid(19, 2), QByteArray("\x40\x80", 2));
  // With colour 0 the white one, the bits are turned round so 1 stays white.
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  // Inverting gives ~0x40 = 0xBF, and of the two used bits of the second byte pixel 9 becomes set,
  // 0x40, while the padding bits stay clear.
  EXPECT_EQ(WriteTga(mono, p).mid(19, 2), QByteArray("\xBF\x40", 2));
}

TEST(TgaWrite, DepthFourPacksTwoIndexesAByteHighFirst) {
  QImage bmp(3, 1, QImage::Format_BGR888);
  SetPixel(bmp, 0, 0, TBgr{1, 1, 1});
  SetPixel(bmp, 1, 0, TBgr{2, 2, 2});
  SetPixel(bmp, 2, 0, TBgr{3, 3, 3});
  TPackParams p;
  p.SamplesPerPixel = 1;
  p.BitsPerSample = 4;
  const QByteArray f = WriteTga(bmp, p);
  // Depth 4 gets a 16-entry map here, although only three colours are used.
  ASSERT_EQ(p.ColorMapCount, 16);
  // Colour map at 19; the three exact colours are entries 0, 1, 2 (sorted).
  EXPECT_EQ(f.mid(19, 9), QByteArray("\x01\x01\x01\x02\x02\x02\x03\x03\x03", 9));
  // The 48-byte map (16 × 3) ends at 67; indexes 0 and 1 pack as 0x01, and index 2 is the high
  // nibble of 0x20.
  EXPECT_EQ(f.mid(19 + 48, 2), QByteArray("\x01\x20", 2));
  EXPECT_EQ(p.ColorMap[2], (TPackRGB{3, 3, 3}));
}

TEST(TgaWrite, QuantizerKeepsManyColoursClose) {
  // A smooth ramp of 4096 colours through 256 entries: every pixel near its own.
  QImage bmp(64, 64, QImage::Format_BGR888);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) SetPixel(bmp, x, y, TBgr{x * 4, y * 4, 128});
  // 64 × 64 distinct colours go into 256 palette entries.
  TColorQuantizer q(bmp, 256);
  int worst = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const TPackRGB e = q.Palette()[q.Index(uint8_t(x * 4), uint8_t(y * 4), 128)];
      worst = std::max({worst, std::abs(e.Blue - x * 4), std::abs(e.Green - y * 4), std::abs(e.Red - 128)});
    }
  // The largest per-channel distance between a source colour and its palette entry must be 12 or
  // less.
  EXPECT_LE(worst, 12);
}

// Accepts only the first `room` bytes and counts the writes it is given.
class TFullDevice : public QBuffer {
 public:
  explicit TFullDevice(qint64 room) : room_(room) {}
  int writes = 0;

 protected:
  // Returns -1 once no room is left and otherwise writes what fits, so a write across the limit
  // comes back short.
  qint64 writeData(const char* data, qint64 len) override {
    ++writes;
    // E.g. room 10 at position 0 with an 18-byte header: 10 bytes go in and the write reports 10.
    const qint64 n = std::min(len, std::max<qint64>(0, room_ - pos()));
    return n == 0 ? -1 : QBuffer::writeData(data, n);
  }

 private:
  qint64 room_;
};

TEST(TgaWrite, ShortWriteSetsAbortAndTheWriteGoesOn) {
  QImage bmp(4, 4, QImage::Format_BGR888);
  bmp.fill(Qt::gray);
  TPackParams p;
  p.TGA_Compressed = false;
  TFullDevice dev(10);  // the header already goes out short
  dev.open(QIODevice::WriteOnly);
  TPackProgress progress;
  WriteTGAStream(dev, bmp, p, progress);
  EXPECT_TRUE(progress.Aborting);
  EXPECT_EQ(dev.writes, 5);  // header, ID, rows, extension area, footer: all tried

  TFullDevice roomy(1 << 20);
  roomy.open(QIODevice::WriteOnly);
  WriteTGAStream(roomy, bmp, p, progress);  // a new call starts clear
  EXPECT_FALSE(progress.Aborting);
}

TEST(TgaWrite, OtherPixelFormatWritesNothing) {
  QImage bmp(4, 4, QImage::Format_RGB32);
  bmp.fill(Qt::gray);
  TPackParams p;
  TPackProgress progress;
  // Format_RGB32 is not accepted: nothing is written, and Aborting stays clear.
  EXPECT_TRUE(WriteTga(bmp, p, QImage(), &progress).isEmpty());
  EXPECT_FALSE(progress.Aborting);
}

TEST(TgaWrite, TooWideForTheWordFieldIsRefused) {
  // 65536 does not fit the 16-bit width field, so the writer writes nothing and sets Aborting.
  QImage bmp(65536, 1, QImage::Format_BGR888);
  bmp.fill(Qt::gray);
  TPackParams p;
  TPackProgress progress;
  EXPECT_TRUE(WriteTga(bmp, p, QImage(), &progress).isEmpty());
  EXPECT_TRUE(progress.Aborting);
}

TEST(TgaWrite, ProgressAfterEveryRow) {
  QImage bmp(2, 3, QImage::Format_BGR888);
  bmp.fill(Qt::gray);
  TPackParams p;
  TPackProgress progress;
  std::vector<int> seen;
  progress.OnProgress = [&seen](int percent, bool& abort) {
    seen.push_back(percent);
    abort = true;  // a write does not stop for it
  };
  const QByteArray f = WriteTga(bmp, p, QImage(), &progress);
  // The percent after each row is rows done × 100 / 3, cut: 33, 66, 100.
  EXPECT_EQ(seen, (std::vector<int>{33, 66, 100}));
  // The footer signature at the end shows that the whole file was written despite the abort
  // request.
  EXPECT_EQ(f.right(18), QByteArray("TRUEVISION-XFILE.\0", 18));
}

}  // namespace
