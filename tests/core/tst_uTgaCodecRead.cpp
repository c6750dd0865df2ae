// TGA reader: files of our writer read back, parameters, stream positions,
// progress, and Qt's own TGA plug-in as a second reader.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <string>
#include <vector>

#include "tst_uTgaCodecUtil.h"
#include "uColorQuantize.h"
#include "uTgaCodec.h"

using namespace tarven;
using namespace tgatest;

namespace {

// The date a fresh TPackParams carries; a file written without setting TGA_Date is expected to
// read back with exactly this value.
const QDateTime kToday = TGADefaultDate();

TEST(TgaRead, SculptMapReadsBack) {
  QImage bmp = PatternImage(64, 64, 200);
  // The mask values x * y wrap in the uint8_t cast, e.g. x = 20, y = 20 gives 400 - 256 = 144, so
  // the alpha plane covers the whole byte range.
  QImage mask(64, 64, QImage::Format_Grayscale8);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) mask.scanLine(y)[x] = uint8_t(x * y);
  TPackParams w;
  w.TGA_Author = "Sculptor";
  w.TGA_ImageName = "map01";
  const TRead r = ReadTga(WriteTga(bmp, w, mask));
  ASSERT_FALSE(r.aborted);
  // With an alpha plane the colour still comes back as a three-byte BGR bitmap, and the fourth
  // byte of each pixel goes to r.mask instead.
  EXPECT_EQ(r.bitmap.format(), QImage::Format_BGR888);
  EXPECT_EQ(r.bitmap, bmp);
  ASSERT_FALSE(r.mask.isNull());
  EXPECT_EQ(r.mask.format(), QImage::Format_Grayscale8);
  EXPECT_EQ(r.mask, mask);
  EXPECT_EQ(r.params.TGA_Author, "Sculptor");
  EXPECT_EQ(r.params.TGA_ImageName, "map01");
  EXPECT_EQ(r.params.TGA_Date, kToday);
  EXPECT_EQ(r.params.TGA_Background, TPackRGB{});
  EXPECT_DOUBLE_EQ(r.params.TGA_AspectRatio, 1.0);
  EXPECT_DOUBLE_EQ(r.params.TGA_Gamma, 2.2);
  // An empty descriptor is written as a single zero ID byte, and the reader hands that byte back
  // rather than an empty array.
  EXPECT_EQ(r.params.TGA_Descriptor, QByteArray(1, '\0'));
  EXPECT_FALSE(r.params.TGA_Compressed);
  EXPECT_EQ(r.params.BitsPerSample, 8);
  // Four samples reflect the 32-bit file, although the bitmap itself holds three and the alpha is
  // split off into the mask.
  EXPECT_EQ(r.params.SamplesPerPixel, 4);
  EXPECT_EQ(r.params.DpiX, 300);
  EXPECT_EQ(r.params.DpiY, 300);
  EXPECT_EQ(r.params.Width, 64);
  EXPECT_EQ(r.params.OriginalHeight, 64);
  EXPECT_EQ(r.params.ImageCount, 1);
}

// Every depth and type the writer makes reads back as written.
struct TRoundCase {
  const char* name;
  int samples, bits;
  bool compressed, grey, mask;
  int width;
  // bitsOut and samplesOut are what the reader reports, which can differ from what was asked for,
  // as the depth-4 cases show.
  int bitsOut, samplesOut;
};
class TgaRoundTrip : public ::testing::TestWithParam<TRoundCase> {};
TEST_P(TgaRoundTrip, PixelsAndParameters) {
  const TRoundCase& c = GetParam();
  // Sixteen colours for depth 4 and forty otherwise, so a 16- or 256-entry palette holds every
  // colour exactly and palette files can be compared pixel for pixel.
  QImage bmp = PatternImage(c.width, 5, c.bits == 4 ? 16 : 40);
  // For depth 1 the image is redrawn in pure black and white so nothing is lost; e.g. x = 3, y = 0
  // gives (0 + 1) % 3 = 1, which is white.
  if (c.bits == 1)
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < c.width; ++x)
        SetPixel(bmp, x, y, (x * y + x / 3) % 3 ? TBgr{255, 255, 255} : TBgr{0, 0, 0});
  QImage mask;
  if (c.mask) {
    // The values x + y * 50 wrap in the cast on the wide rows, e.g. x = 300, y = 0 gives 44.
    mask = QImage(c.width, 5, QImage::Format_Grayscale8);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < c.width; ++x) mask.scanLine(y)[x] = uint8_t(x + y * 50);
  }
  TPackParams w;
  w.SamplesPerPixel = c.samples;
  w.BitsPerSample = c.bits;
  w.TGA_Compressed = c.compressed;
  w.TGA_GrayLevel = c.grey;
  const QByteArray file = WriteTga(bmp, w, mask);
  const TRead r = ReadTga(file);
  ASSERT_FALSE(r.aborted);
  // The size is asserted first because PixelOf below indexes scanlines without any bounds check.
  ASSERT_EQ(r.bitmap.size(), bmp.size());
  EXPECT_EQ(r.params.TGA_Compressed, c.compressed);
  EXPECT_EQ(r.params.BitsPerSample, c.bitsOut);
  EXPECT_EQ(r.params.SamplesPerPixel, c.samplesOut);
  // A mask comes back only when the file was written with one.
  EXPECT_EQ(r.mask.isNull(), !c.mask);
  if (c.mask) {
    EXPECT_EQ(r.mask, mask);
  }
  if (c.bits == 1) {
    ASSERT_EQ(r.bitmap.format(), QImage::Format_Mono);
    // Depth-1 files read back as Format_Mono, so the bitmap is widened to BGR888 before it is
    // compared with the black-and-white source.
    EXPECT_EQ(r.bitmap.convertToFormat(QImage::Format_BGR888), bmp);
    return;
  }
  ASSERT_EQ(r.bitmap.format(), QImage::Format_BGR888);
  if (c.grey) {
    EXPECT_TRUE(r.params.TGA_GrayLevel);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < c.width; ++x) {
        const TBgr o = PixelOf(bmp, x, y);
        // Grey files hold one PackGreyLevel value per pixel, which the reader spreads over blue,
        // green and red alike.
        const int g = PackGreyLevel(uint8_t(o.r), uint8_t(o.g), uint8_t(o.b));
        ASSERT_EQ(PixelOf(r.bitmap, x, y), (TBgr{g, g, g})) << x << "," << y;
      }
    return;
  }
  EXPECT_EQ(r.bitmap, bmp);
  if (c.samples == 1) {
    EXPECT_FALSE(r.params.TGA_GrayLevel);
    // w is passed to WriteTga by reference and comes back holding the palette actually written, so
    // the reader's map must match it entry for entry.
    EXPECT_EQ(r.params.ColorMapCount, w.ColorMapCount);
    EXPECT_EQ(r.params.ColorMap, w.ColorMap);
  }
}
// Width 37 at depth 4 gives 19 bytes a row with a lone high nibble in the last byte, while 36
// fills 18 bytes exactly; the wide cases push a 3- or 4-byte row past 65535 bytes.
INSTANTIATE_TEST_SUITE_P(Cases, TgaRoundTrip,
                         ::testing::Values(TRoundCase{"rgb", 3, 8, false, false, false, 37, 8, 3},
                                           TRoundCase{"rgb_rle", 3, 8, true, false, false, 37, 8, 3},
                                           TRoundCase{"rgba", 3, 8, false, false, true, 37, 8, 4},
                                           TRoundCase{"pal8", 1, 8, false, false, false, 37, 8, 1},
                                           TRoundCase{"pal8_rle", 1, 8, true, false, false, 37, 8, 1},
                                           TRoundCase{"grey8", 1, 8, false, true, false, 37, 8, 1},
                                           TRoundCase{"grey8_rle", 1, 8, true, true, false, 37, 8, 1},
                                           // Depth 4 leaves SamplesPerPixel at the fresh record's 3.
                                           TRoundCase{"pal4_odd", 1, 4, false, false, false, 37, 4, 3},
                                           TRoundCase{"pal4_even", 1, 4, false, false, false, 36, 4, 3},
                                           TRoundCase{"bw", 1, 1, false, false, false, 37, 1, 1},
                                           // Rows wider than 21845 pixels of 3 bytes.
                                           TRoundCase{"wide_rgb_rle", 3, 8, true, false, false, 22000, 8, 3},
                                           TRoundCase{"wide_rgba", 3, 8, false, false, true, 22000, 8, 4}),
                         [](const auto& tpi) { return std::string(tpi.param.name); });

// More rows than one output block of the writer holds (about 1 MB).
TEST(TgaRead, LargeImageAcrossOutputBlocks) {
  // 515 × 700 pixels at 4 bytes is 1,442,000 bytes of pixel data, more than one output block of
  // the writer.
  QImage bmp = PatternImage(515, 700, 250);
  QImage mask(515, 700, QImage::Format_Grayscale8);
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 515; ++x) mask.scanLine(y)[x] = uint8_t(x * 3 + y);
  TPackParams w;
  const QByteArray f = WriteTga(bmp, w, mask);
  // The alpha plane makes the writer store 32-bit pixels uncompressed, so the size is exact: 18
  // header + 1 ID + 495 extension + 26 footer = 540, plus the pixel data.
  ASSERT_EQ(f.size(), 540 + 4 * 515 * 700);
  const TRead r = ReadTga(f);
  ASSERT_FALSE(r.aborted);
  EXPECT_EQ(r.bitmap, bmp);
  EXPECT_EQ(r.mask, mask);
}

// A mask smaller than the bitmap: the pixels outside it are written opaque.
TEST(TgaRead, SmallerMaskCountsAsOpaqueOutside) {
  QImage bmp = PatternImage(3, 3, 5);
  QImage mask(2, 2, QImage::Format_Grayscale8);
  mask.fill(7);
  TPackParams w;
  const TRead r = ReadTga(WriteTga(bmp, w, mask));
  ASSERT_FALSE(r.mask.isNull());
  // Pixel (1,1) lies inside the 2 × 2 mask and keeps 7; (2,1) and (0,2) fall outside it and read
  // back as 255.
  EXPECT_EQ(r.mask.constScanLine(1)[1], 7);
  EXPECT_EQ(r.mask.constScanLine(1)[2], 255);
  EXPECT_EQ(r.mask.constScanLine(2)[0], 255);
}

// The four origins of a 3 x 2 file whose rows are "A B C" then "D E F".
TEST(TgaRead, ImageAtAStreamOffset) {
  QImage bmp = PatternImage(5, 4, 9);
  TPackParams w;
  w.TGA_Author = "at7";
  // Seven junk bytes precede the file, and the buffer is then placed on its first header byte.
  QByteArray bytes = QByteArray("1234567") + WriteTga(bmp, w);
  QBuffer buf(&bytes);
  buf.open(QIODevice::ReadOnly);
  buf.seek(7);
  EXPECT_TRUE(IsTGAStream(buf));
  // IsTGAStream peeks at the header and puts the position back, so the read below starts right at
  // the header.
  EXPECT_EQ(buf.pos(), 7);
  TRead r;
  TPackProgress progress;
  ReadTGAStream(buf, r.bitmap, r.params, progress, false, r.mask, false);
  EXPECT_FALSE(progress.Aborting);
  EXPECT_EQ(r.bitmap, bmp);
  // The author sits in the extension area, whose footer offset counts from the file's own header,
  // so it is found only when the reader measures from position 7 rather than from the buffer's
  // start.
  EXPECT_EQ(r.params.TGA_Author, "at7");
}

TEST(TgaRead, IsTGAStreamChecks) {
  QByteArray f = Fixture("origin_tl.tga");
  QBuffer buf(&f);
  buf.open(QIODevice::ReadOnly);
  EXPECT_TRUE(IsTGAStream(buf));
  EXPECT_EQ(buf.pos(), 0);
  // buf points at f, so this change to the colour map type byte is seen without reopening; TGA
  // defines only types 0 and 1.
  f[1] = 2;  // colour map type 2
  EXPECT_FALSE(IsTGAStream(buf));
  // Seventeen bytes are one short of the 18-byte header; the check fails and still leaves the
  // position at 0.
  QByteArray shortData = Fixture("origin_tl.tga").left(17);
  QBuffer shortBuf(&shortData);
  shortBuf.open(QIODevice::ReadOnly);
  EXPECT_FALSE(IsTGAStream(shortBuf));
  EXPECT_EQ(shortBuf.pos(), 0);
}

TEST(TgaRead, HeaderOnlyFillsParametersOnly) {
  TRead r;
  r.bitmap = QImage(1, 1, QImage::Format_BGR888);
  r.bitmap.fill(Qt::green);
  const QImage before = r.bitmap;
  // With headerOnly set only r.params changes; the green 1 × 1 bitmap and the null mask must be
  // left exactly as they were.
  ReadTgaInto(r, Fixture("bl32.tga"), true);
  EXPECT_FALSE(r.aborted);
  EXPECT_EQ(r.bitmap, before);
  EXPECT_TRUE(r.mask.isNull());
  EXPECT_EQ(r.params.Width, 2);
  EXPECT_EQ(r.params.SamplesPerPixel, 4);
}

TEST(TgaRead, ProgressAbortStopsAfterTheRowAndLeavesTheRestBlack) {
  QImage bmp = PatternImage(4, 4, 9);
  QImage mask(4, 4, QImage::Format_Grayscale8);
  mask.fill(0);
  TPackParams w;
  const QByteArray f = WriteTga(bmp, w, mask);
  QBuffer buf;
  buf.setData(f);
  buf.open(QIODevice::ReadOnly);
  TRead r;
  TPackProgress progress;
  std::vector<int> seen;
  // The callback runs after each of the four rows with the share done so far, so setting abort at
  // 50 asks to stop after the second row.
  progress.OnProgress = [&seen](int percent, bool& abort) {
    seen.push_back(percent);
    if (percent >= 50) abort = true;
  };
  ReadTGAStream(buf, r.bitmap, r.params, progress, false, r.mask, false);
  EXPECT_TRUE(progress.Aborting);
  // There is no third call: the reader stops straight after the row whose callback asked for it.
  EXPECT_EQ(seen, (std::vector<int>{25, 50}));
  ASSERT_FALSE(r.mask.isNull());  // the rows not read are opaque
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(PixelOf(r.bitmap, x, 1), PixelOf(bmp, x, 1));
    // Row 2 was never read and stays zero, black, while rows 0 and 1 hold the file's pixels
    // because the writer stores rows top first.
    EXPECT_EQ(PixelOf(r.bitmap, x, 2), (TBgr{0, 0, 0}));
    EXPECT_EQ(r.mask.constScanLine(1)[x], 0);
    // Mask rows read from the file keep their 0, and the unread rows are filled opaque with 255.
    EXPECT_EQ(r.mask.constScanLine(3)[x], 255);
  }
}

TEST(TgaRead, MirrorRowKeepsPixelBytes) {
  uint8_t rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Three pixels of three bytes each: their order is reversed, but the bytes inside each pixel
  // keep their order.
  MirrorTGARow(rgb, 3, 3);
  EXPECT_EQ(std::vector<uint8_t>(rgb, rgb + 9), (std::vector<uint8_t>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
  uint8_t bits[] = {0xC0, 0x80};  // pixels 0, 1 and 8 of 10
  // A byte count of 0 means a 1-bit row read from the top bit down; over 10 pixels, pixel p moves
  // to 9 - p, so pixels 0, 1, 8 become 9, 8, 1, and the six unused low bits of the second byte
  // stay clear.
  MirrorTGARow(bits, 10, 0);
  EXPECT_EQ(bits[0], 0x40);  // pixel 9 - 8 = 1
  EXPECT_EQ(bits[1], 0xC0);  // pixels 8 and 9
}

// Qt's own TGA plug-in as an independent reader of our true-colour files.
TEST(TgaRead, QtPluginSeesTheSamePixels) {
  if (!QImageReader::supportedImageFormats().contains("tga")) GTEST_SKIP() << "no Qt TGA plug-in";
  QImage bmp = PatternImage(23, 11, 60);
  QImage mask(23, 11, QImage::Format_Grayscale8);
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 23; ++x) mask.scanLine(y)[x] = uint8_t(x * 11 + y);
  // Both cases are uncompressed; the second adds the alpha plane and so gives a 32-bit file.
  struct {
    bool alpha, rle;
  } cases[] = {{false, false}, {true, false}};
  for (const auto& c : cases) {
    TPackParams w;
    w.TGA_Compressed = c.rle;
    QByteArray f = WriteTga(bmp, w, c.alpha ? mask : QImage());
    // The writer's default ID is one zero byte, so the ID length must be 1 before that byte is
    // taken out.
    ASSERT_EQ(Byte(f, 0), 1);
    // The plug-in skips the image ID twice; it is given the file without it.
    f[0] = 0;
    f.remove(18, 1);
    QBuffer buf(&f);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, "tga");
    const QImage q = reader.read();
    ASSERT_FALSE(q.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(q.size(), bmp.size());
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 23; ++x) {
        const QRgb p = q.pixel(x, y);
        const TBgr o = PixelOf(bmp, x, y);
        // qBlue, qGreen and qRed put the plug-in's ARGB value into the same blue, green, red order
        // that PixelOf returns.
        ASSERT_EQ((TBgr{qBlue(p), qGreen(p), qRed(p)}), o) << x << "," << y;
        if (c.alpha) {
          // The alpha byte of the 32-bit file must match the mask it was written from.
          ASSERT_EQ(qAlpha(p), mask.constScanLine(y)[x]);
        }
      }
  }
}

}  // namespace
