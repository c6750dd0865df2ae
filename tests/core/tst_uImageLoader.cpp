/*
 * Tests LoadPicture and LoadImageToBitmap on PNG, BMP, JPEG, GIF, TGA and PSD files written into a
 * temporary folder. Most picture files are built from Pattern, a colour and alpha given by
 * position, so ColorAt and Is can check any pixel of the BGR888 colour plane and the Grayscale8
 * alpha plane against it. TGA bytes come from the project's TGA writer, and PSD bytes come from
 * PsdBytes, which builds the header and the raw or PackBits channel data itself. Further cases
 * check the reasons given in error messages, Qt's allocation limit and, under the address
 * sanitizer, the heap a load holds at its peak. The fixture restores the allocation limit after
 * each test, so a lowered limit never reaches the next one.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "FileTestHelpers.h"
#include "tst_uTgaCodecUtil.h"
#include "uImageLoader.h"
#include "uTgaCodec.h"

using namespace tarven;

namespace {

using test::WriteAll;

// One pixel, with its bytes in the order the colour plane stores them; a is -1 where the picture
// has no alpha plane.
struct TBgra {
  int b, g, r, a;
};

// Reads the three bytes of pixel x in row y of the BGR888 plane, blue first, plus the alpha byte
// where that plane exists.
TBgra ColorAt(const TPicture& pic, int x, int y) {
  const uint8_t* p = pic.Color.constScanLine(y) + 3 * x;
  const int a = pic.Alpha.isNull() ? -1 : pic.Alpha.constScanLine(y)[x];
  return {p[0], p[1], p[2], a};
}

::testing::AssertionResult Is(const TPicture& pic, int x, int y, TBgra want) {
  // All four values are compared, so a missing alpha plane (-1) matches only a wanted -1, and both
  // pixels are named when they differ.
  const TBgra got = ColorAt(pic, x, y);
  if (got.b == want.b && got.g == want.g && got.r == want.r && got.a == want.a)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is b" << got.b << " g" << got.g << " r"
                                       << got.r << " a" << got.a << ", want b" << want.b << " g" << want.g << " r"
                                       << want.r << " a" << want.a;
}

// The pattern used by the picture files: colour from the position, alpha 0 or 255.
TBgra Pattern(int x, int y) { return {(x * 40) & 0xFF, (y * 60) & 0xFF, (x * 7 + y * 13) & 0xFF, (x + y) % 3 ? 255 : 0}; }

QImage PatternImage(int w, int h, bool alpha) {
  QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // For (7, 5), Pattern gives b 24, g 44, r 114 and alpha 0, because (7 + 5) % 3 is 0.
      const TBgra c = Pattern(x, y);
      // Without alpha every pixel is stored opaque, so the saved file carries no transparency.
      img.setPixel(x, y, qRgba(c.r, c.g, c.b, alpha ? c.a : 255));
    }
  return img;
}

// The TGA is compressed unless compressed is false; a null mask gives a TGA without alpha.
QByteArray TgaBytes(const QImage& bgr, const QImage& mask = QImage(), bool compressed = true) {
  TPackParams params;
  params.TGA_Compressed = compressed;
  return tgatest::WriteTga(bgr, params, mask);
}

// Copies the alpha of each pixel into a grey plane of one byte a pixel, the mask form that
// TgaBytes takes.
QImage AlphaOf(const QImage& argb) {
  QImage a(argb.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x) a.scanLine(y)[x] = static_cast<uint8_t>(qAlpha(argb.pixel(x, y)));
  return a;
}

// Appends v as two bytes, high byte first; Put32 writes its high half first, so 0x00010002 becomes
// 00 01 00 02.
void Put16(QByteArray& b, int v) {
  b += char((v >> 8) & 0xFF);
  b += char(v & 0xFF);
}
void Put32(QByteArray& b, uint32_t v) {
  Put16(b, int(v >> 16));
  Put16(b, int(v & 0xFFFF));
}

// An 8-bit RGB PSD of the pattern with 3 or 4 channels, raw or PackBits.
QByteArray PsdBytes(int w, int h, int channels, bool rle, int claimW = 0, int claimH = 0) {
  // After the signature come a 16-bit 1, six zero bytes, channels, height, width, depth 8, mode 3,
  // three zero 32-bit words and the compression flag, 40 bytes in all. A non-zero claimW or claimH
  // replaces the size written in the header, but the data keeps the real size.
  QByteArray b("8BPS");
  Put16(b, 1);
  b += QByteArray(6, '\0');
  Put16(b, channels);
  Put32(b, uint32_t(claimH ? claimH : h));
  Put32(b, uint32_t(claimW ? claimW : w));
  Put16(b, 8);
  Put16(b, 3);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put16(b, rle ? 1 : 0);
  // Channel 0 is red, 1 green, 2 blue and 3 alpha, each read from Pattern.
  auto value = [](int c, int x, int y) {
    const TBgra p = Pattern(x, y);
    return c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.a;
  };
  if (!rle) {
    // Raw data is each channel in turn, row by row, one byte a pixel.
    for (int c = 0; c < channels; ++c)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b += char(value(c, x, y));
    return b;
  }
  // Runs of 3 or more equal bytes as repeat packets, the rest as literals.
  std::vector<QByteArray> rows;
  // Each channel row is packed on its own; a green row of 150 equal bytes becomes a repeat of 128
  // and then a repeat of 22.
  for (int c = 0; c < channels; ++c)
    for (int y = 0; y < h; ++y) {
      QByteArray row;
      int x = 0;
      while (x < w) {
        int run = 1;
        while (x + run < w && run < 128 && value(c, x + run, y) == value(c, x, y)) ++run;
        // The repeat header 257 - run is the signed byte 1 - run, so a run of 3 gives 254 and a
        // run of 128 gives 129.
        if (run >= 3) {
          row += char(257 - run);
          row += char(value(c, x, y));
          x += run;
          continue;
        }
        int n = 0;
        QByteArray lit;
        // A literal takes up to 128 bytes from x onward without looking for runs again, so it may
        // hold equal bytes; its header n - 1 lies in 0..127.
        while (x < w && n < 128) {
          lit += char(value(c, x, y));
          ++x;
          ++n;
        }
        row += char(n - 1);
        row += lit;
      }
      rows.push_back(row);
    }
  // All the row byte counts come first, 16 bits each, and then the rows in the same order.
  for (const QByteArray& r : rows) Put16(b, int(r.size()));
  for (const QByteArray& r : rows) b += r;
  return b;
}

class ImageLoader : public ::testing::Test {
 protected:
  // Restores the limit read when the fixture was made, undoing any setAllocationLimit call in the
  // test.
  void TearDown() override { QImageReader::setAllocationLimit(savedLimit_); }
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir_;
  int savedLimit_ = QImageReader::allocationLimit();
};

}  // namespace

TEST_F(ImageLoader, PngWithAlphaGivesColoursAndAlpha) {
  ASSERT_TRUE(PatternImage(7, 5, true).save(Path("pic.PNG"), "png"));
  const TPicture pic = LoadPicture(Path("pic.PNG"));
  // The colours arrive as BGR888 and the alpha as Grayscale8, both at the picture's size.
  ASSERT_EQ(pic.Color.format(), QImage::Format_BGR888);
  ASSERT_EQ(pic.Alpha.format(), QImage::Format_Grayscale8);
  ASSERT_EQ(pic.Color.size(), QSize(7, 5));
  ASSERT_EQ(pic.Alpha.size(), QSize(7, 5));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_TRUE(Is(pic, x, y, Pattern(x, y)));  // transparent pixels keep colour
}

TEST_F(ImageLoader, BmpWithoutAlphaHasNoAlphaPlane) {
  ASSERT_TRUE(PatternImage(6, 4, false).save(Path("pic.bmp"), "bmp"));
  const TPicture pic = LoadPicture(Path("pic.bmp"));
  EXPECT_TRUE(pic.Alpha.isNull());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      TBgra want = Pattern(x, y);
      want.a = -1;
      EXPECT_TRUE(Is(pic, x, y, want));
    }
}

TEST_F(ImageLoader, JpegAndGifLoad) {
  QImage flat(16, 8, QImage::Format_RGB32);
  flat.fill(qRgb(200, 100, 50));
  // Quality 100 keeps the flat colour within the tolerance of 3 checked below.
  ASSERT_TRUE(flat.save(Path("pic.jpeg"), "jpeg", 100));
  const TPicture jpg = LoadPicture(Path("pic.jpeg"));
  ASSERT_EQ(jpg.Color.size(), QSize(16, 8));
  EXPECT_TRUE(jpg.Alpha.isNull());
  const TBgra c = ColorAt(jpg, 9, 3);
  EXPECT_NEAR(c.r, 200, 3);
  EXPECT_NEAR(c.g, 100, 3);
  EXPECT_NEAR(c.b, 50, 3);

  // A 1 x 1 GIF whose one pixel is palette entry 0, red.
  const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
                     ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
  WriteAll(Path("red.gif"), QByteArray(gif, sizeof gif - 1));
  const TPicture g = LoadPicture(Path("red.gif"));
  // Red in the colour plane reads as b 0, g 0, r 255, and this GIF gives no alpha plane.
  EXPECT_TRUE(Is(g, 0, 0, {0, 0, 255, -1}));
}

TEST_F(ImageLoader, TgaThroughOurReader) {
  const QImage argb = PatternImage(9, 6, true);
  // A 32-bit TGA that uses AlphaOf as its mask and is compressed by default.
  WriteAll(Path("a32.tga"), TgaBytes(argb.convertToFormat(QImage::Format_BGR888), AlphaOf(argb)));
  const TPicture pic = LoadPicture(Path("a32.tga"));
  ASSERT_FALSE(pic.Alpha.isNull());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_TRUE(Is(pic, x, y, Pattern(x, y)));

  WriteAll(Path("rle24.TGA"), TgaBytes(argb.convertToFormat(QImage::Format_BGR888)));
  const TPicture rgb = LoadPicture(Path("rle24.TGA"));
  EXPECT_TRUE(rgb.Alpha.isNull());
  // The last pixel, (8, 5), lies at the end of the run-packed data.
  EXPECT_TRUE(Is(rgb, 8, 5, {Pattern(8, 5).b, Pattern(8, 5).g, Pattern(8, 5).r, -1}));

  QImage mono(10, 2, QImage::Format_Mono);
  mono.setColor(0, qRgb(0, 0, 0));
  mono.setColor(1, qRgb(255, 255, 255));
  mono.fill(0);
  mono.setPixel(3, 1, 1);
  TPackParams params;
  // One sample of one bit a pixel; the loader widens it to BGR888, so the set pixel reads as white
  // and the clear ones as black.
  params.SamplesPerPixel = 1;
  params.BitsPerSample = 1;
  WriteAll(Path("mono.tga"), tgatest::WriteTga(mono, params));
  const TPicture bw = LoadPicture(Path("mono.tga"));
  ASSERT_EQ(bw.Color.format(), QImage::Format_BGR888);
  EXPECT_TRUE(Is(bw, 3, 1, {255, 255, 255, -1}));
  EXPECT_TRUE(Is(bw, 4, 1, {0, 0, 0, -1}));
}

struct PsdCase {
  const char* name;
  int channels;
  bool rle;
};

class PsdFiles : public ImageLoader, public ::testing::WithParamInterface<PsdCase> {};

TEST_P(PsdFiles, LoadThroughStb) {
  const PsdCase pc = GetParam();
  // A row of 150 pixels is longer than one PackBits packet of 128 can hold.
  WriteAll(Path("pic.psd"), PsdBytes(150, 7, pc.channels, pc.rle));
  const TPicture pic = LoadPicture(Path("pic.psd"));
  ASSERT_EQ(pic.Color.size(), QSize(150, 7));
  // Only the 4-channel files give an alpha plane.
  EXPECT_EQ(pic.Alpha.isNull(), pc.channels < 4);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 150; ++x) {
      TBgra want = Pattern(x, y);
      if (pc.channels < 4) want.a = -1;
      ASSERT_TRUE(Is(pic, x, y, want));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PsdFiles,
                         ::testing::Values(PsdCase{"RawRgb", 3, false}, PsdCase{"RawRgba", 4, false},
                                           PsdCase{"PackBitsRgb", 3, true}, PsdCase{"PackBitsRgba", 4, true}),
                         [](const ::testing::TestParamInfo<PsdCase>& i) { return std::string(i.param.name); });

struct BadCase {
  const char* name;      // the file's name
  QByteArray (*bytes)();  // its contents, or null for no file
  const char* reason;    // a part of the message besides the name
  int toBitmap = -1;     // LoadImageToBitmap's result: 0 for an empty picture
};

class BadPictures : public ImageLoader, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPictures, ThrowNamingTheFile) {
  const BadCase bc = GetParam();
  const QString name = Path(bc.name);
  if (bc.bytes) WriteAll(name, bc.bytes());
  // LoadPicture must throw a runtime_error whose message holds both the path and bc.reason; an
  // empty reason matches any message.
  try {
    LoadPicture(name);
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find(name.toStdString()), std::string::npos) << msg;
    EXPECT_NE(msg.find(bc.reason), std::string::npos) << msg;
  }
  // Both outputs start non-null and filled, so the checks below can tell untouched outputs from
  // cleared ones.
  QImage bitmap(3, 3, QImage::Format_RGB32);
  bitmap.fill(qRgb(1, 2, 3));
  QImage alpha(1, 1, QImage::Format_Grayscale8);
  ASSERT_EQ(LoadImageToBitmap(name, bitmap, &alpha), bc.toBitmap);
  if (bc.toBitmap == 0) {
    // A TGA header the reader refuses: the loader succeeds with nothing.
    EXPECT_TRUE(bitmap.isNull());
    EXPECT_TRUE(alpha.isNull());
  } else {
    EXPECT_EQ(bitmap.size(), QSize(3, 3));  // untouched
    EXPECT_EQ(bitmap.pixel(2, 2), qRgb(1, 2, 3));
    EXPECT_EQ(alpha.size(), QSize(1, 1));
  }
}

QByteArray PngBytes() {
  QByteArray b;
  QBuffer buf(&b);
  buf.open(QIODevice::WriteOnly);
  PatternImage(4, 4, false).save(&buf, "png");
  return b;
}
// A valid TGA, wrong only in the .png and .xyz names it is given.
QByteArray ValidTga() { return TgaBytes(PatternImage(4, 4, false).convertToFormat(QImage::Format_BGR888)); }
QByteArray Junk() { return QByteArray("this is not a picture at all, only some text.\n").repeated(5); }
// Cut before the pixel data could fit even as run packets.
QByteArray ShortTga() { return TgaBytes(PatternImage(40, 40, false).convertToFormat(QImage::Format_BGR888), {}, false).left(30); }
// Keeps 2000 bytes of an uncompressed 40 x 40 TGA whose pixel data alone takes 4800 bytes, so the
// file ends inside the pixels.
QByteArray CutTga() { return TgaBytes(PatternImage(40, 40, false).convertToFormat(QImage::Format_BGR888), {}, false).left(2000); }
QByteArray PsdNotRgb() {
  QByteArray b = PsdBytes(4, 4, 3, false);
  // Offset 25 is the low byte of the mode field written as 3, because the fields before it take 4
  // + 2 + 6 + 2 + 4 + 4 + 2 = 24 bytes.
  b[25] = 1;  // greyscale mode
  return b;
}
// Claims 2000 x 2000 but carries data for a single pixel.
QByteArray PsdTooShort() { return PsdBytes(1, 1, 3, false, 2000, 2000); }
// The 40-byte header and the 64 x 3 row counts take 424 bytes, leaving 176 bytes of the run-packed
// rows.
QByteArray PsdCut() { return PsdBytes(64, 64, 3, true).left(600); }
// Claims the largest positive 32-bit side in both directions, with data for one pixel.
QByteArray PsdGiant() { return PsdBytes(1, 1, 3, false, 0x7FFFFFFF, 0x7FFFFFFF); }

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPictures,
    ::testing::Values(BadCase{"missing.png", nullptr, "No such file"}, BadCase{"missing.tga", nullptr, "No such file"},
                      BadCase{"missing.psd", nullptr, "No such file"}, BadCase{"junk.png", Junk, ""},
                      BadCase{"junk.jpg", Junk, ""}, BadCase{"png.tga", PngBytes, "not a TGA picture", 0},
                      BadCase{"tga.png", ValidTga, ""}, BadCase{"pic.xyz", ValidTga, "unknown picture format"},
                      BadCase{"nosuffix", PngBytes, "unknown picture format"}, BadCase{"cut.tga", CutTga, "ends inside"},
                      BadCase{"short.tga", ShortTga, "ends inside"},
                      BadCase{"junk.psd", Junk, "not a PSD picture"}, BadCase{"grey.psd", PsdNotRgb, "not a PSD picture"},
                      BadCase{"short.psd", PsdTooShort, "too short"}, BadCase{"cut.psd", PsdCut, "ends inside"},
                      BadCase{"giant.psd", PsdGiant, "larger than the limit"}));

// Qt's allocation limit holds for every decoder: a picture over it is refused.
TEST_F(ImageLoader, AllocationLimitHoldsForEveryDecoder) {
  QImageReader::setAllocationLimit(1);  // 1 MB: 512 x 512 pixels of 4 bytes
  QImage big(1024, 1024, QImage::Format_RGB32);
  big.fill(qRgb(10, 20, 30));
  ASSERT_TRUE(big.save(Path("big.png"), "png"));
  // At 4 bytes a pixel, 1024 x 1024 is 4 MB, which is over the 1 MB limit for each of the three
  // decoders.
  WriteAll(Path("big.tga"), TgaBytes(big.convertToFormat(QImage::Format_BGR888)));
  WriteAll(Path("big.psd"), PsdBytes(1024, 1024, 3, true));
  for (const char* name : {"big.png", "big.tga", "big.psd"}) {
    EXPECT_THROW(LoadPicture(Path(name)), std::runtime_error) << name;
  }
  // Loads the PSD again to read its message, which must give the size it claims.
  try {
    LoadPicture(Path("big.psd"));
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("1024 x 1024"), std::string::npos) << e.what();
  }
  // Within the limit the same files load.
  QImageReader::setAllocationLimit(8);
  for (const char* name : {"big.png", "big.tga", "big.psd"}) {
    EXPECT_EQ(LoadPicture(Path(name)).Color.size(), QSize(1024, 1024)) << name;
  }
}

// Qt measures its limit in the decoded format, which for a grey, 1-bit or
// palette picture is far below the 4 bytes a pixel the colours and alpha take.
TEST_F(ImageLoader, AllocationLimitCountsColoursAndAlphaOfNarrowFormats) {
  QImage grey(800, 800, QImage::Format_Grayscale8);  // 640 KB decoded, 2.5 MB as colours and alpha
  grey.fill(90);
  ASSERT_TRUE(grey.save(Path("grey.png"), "png"));
  QImage mono(2000, 2000, QImage::Format_Mono);  // 500 KB decoded
  mono.setColor(0, qRgb(0, 0, 0));
  mono.setColor(1, qRgb(255, 255, 255));
  mono.fill(1);
  ASSERT_TRUE(mono.save(Path("mono.png"), "png"));
  // The same picture saved as an 8-bit palette BMP.
  ASSERT_TRUE(mono.convertToFormat(QImage::Format_Indexed8).save(Path("pal.bmp"), "bmp"));
  QImageReader::setAllocationLimit(1);
  for (const char* name : {"grey.png", "mono.png", "pal.bmp"}) {
    try {
      LoadPicture(Path(name));
      ADD_FAILURE() << name << " loaded";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("larger than the limit"), std::string::npos) << e.what();
    }
    QImage bitmap;
    // LoadImageToBitmap reports the same refusal as -1.
    EXPECT_EQ(LoadImageToBitmap(Path(name), bitmap), -1) << name;
  }
  // The 2000 x 2000 picture takes 16 MB as 32 bits a pixel beside its decoded form.
  QImageReader::setAllocationLimit(24);
  EXPECT_EQ(LoadPicture(Path("grey.png")).Color.size(), QSize(800, 800));
  EXPECT_EQ(LoadPicture(Path("mono.png")).Color.size(), QSize(2000, 2000));
}

TEST_F(ImageLoader, LoadImageToBitmapGivesRgb32AndAlpha) {
  ASSERT_TRUE(PatternImage(5, 3, true).save(Path("p.png"), "png"));
  QImage bitmap;
  QImage alpha;
  // A result of 0 means the file loaded; alpha is filled because a pointer to it is passed.
  ASSERT_EQ(LoadImageToBitmap(Path("p.png"), bitmap, &alpha), 0);
  EXPECT_EQ(bitmap.format(), QImage::Format_RGB32);
  ASSERT_EQ(bitmap.size(), QSize(5, 3));
  // Pattern(4, 2) is r 54, g 120, b 160 with alpha 0, because (4 + 2) % 3 is 0; Pattern(1, 1) has
  // alpha 255.
  const TBgra c = Pattern(4, 2);
  EXPECT_EQ(bitmap.pixel(4, 2), qRgb(c.r, c.g, c.b));
  ASSERT_FALSE(alpha.isNull());
  EXPECT_EQ(alpha.constScanLine(2)[4], c.a);
  EXPECT_EQ(alpha.constScanLine(1)[1], Pattern(1, 1).a);
}

// A TGA whose header the reader refuses is an empty picture here, an error
// for LoadPicture.
TEST_F(ImageLoader, RefusedTgaHeaderLoadsEmpty) {
  // An 18-byte header with zero height, followed by 192 bytes of pixel data.
  QByteArray header(18, '\0');
  header[2] = 2;
  header[12] = 64;  // width 64, height 0
  header[16] = 24;
  WriteAll(Path("zero.tga"), header + QByteArray(64 * 3, '\x7f'));
  QImage bitmap(2, 2, QImage::Format_RGB32);
  // LoadImageToBitmap clears the 2 x 2 bitmap and still returns 0.
  EXPECT_EQ(LoadImageToBitmap(Path("zero.tga"), bitmap), 0);
  EXPECT_TRUE(bitmap.isNull());
  EXPECT_THROW(LoadPicture(Path("zero.tga")), std::runtime_error);
}

// ---- memory a load holds

// A 35-byte GIF of width x height with a two-colour table whose pixel data
// holds one pixel: clear code, index 0, end code.
QByteArray GifClaiming(int width, int height) {
  QByteArray b("GIF89a");
  // Words are written low byte first, unlike Put16.
  const auto word = [&b](int v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
  };
  // The claimed size appears twice, in the header and in the image descriptor, while the data
  // below decodes to one pixel.
  word(width);
  word(height);
  b += QByteArray("\x80\x00\x00", 3);              // global colour table of 2 entries
  b += QByteArray("\x0a\x14\x1e\xff\xff\xff", 6);
  b += char(0x2C);                                  // image descriptor
  word(0);
  word(0);
  word(width);
  word(height);
  b += char(0);
  b += QByteArray("\x02\x02\x44\x01\x00\x3b", 6);  // code size 2, one block, trailer
  return b;
}

#if defined(__SANITIZE_ADDRESS__)
// The heap hooks exist only under the address sanitizer, which is detected through GCC's macro or
// Clang's __has_feature.
#define TARVEN_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEN_HEAP_HOOKS 1
#endif
#endif

#if defined(TARVEN_HEAP_HOOKS)
extern "C" {
// The sanitizer's interface functions, declared here by hand.
size_t __sanitizer_get_allocated_size(const volatile void* p);
int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                              void (*freeHook)(const volatile void*));
}

// Heap bytes allocated since tracking began, and their high-water mark.
std::atomic<bool> gTracking{false};
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};

// Counts only while tracking; fetch_add returns the old total, so size is added again to get the
// new one.
void OnMalloc(const volatile void*, size_t size) {
  if (!gTracking.load(std::memory_order_relaxed)) return;
  const int64_t live = gLive.fetch_add(int64_t(size)) + int64_t(size);
  int64_t peak = gPeak.load();
  // compare_exchange_weak reloads peak when it fails, so the loop ends once peak is at least live.
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
}
void OnFree(const volatile void* p) {
  // The free hook gets no size, so the size of the block is asked of the sanitizer.
  if (gTracking.load(std::memory_order_relaxed)) gLive.fetch_sub(int64_t(__sanitizer_get_allocated_size(p)));
}

// The heap a call holds at its peak, in MB (-1 where it cannot be measured).
double PeakMbOf(const std::function<void()>& call) {
  // The hooks are installed once, on the first call; if installing gives 0, this and every later
  // call return -1.
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) > 0;
  if (!installed) return -1;
  // The counters restart at zero for each call, so only blocks allocated during call count toward
  // the peak.
  gLive = 0;
  gPeak = 0;
  gTracking = true;
  call();
  gTracking = false;
  // Converts bytes to MB, so 25165824 bytes give 24.0.
  return double(gPeak.load()) / (1024 * 1024);
}
#else
// Without the sanitizer nothing is measured, and the memory test skips.
double PeakMbOf(const std::function<void()>&) { return -1; }
#endif

// A 2048 x 2048 picture ends as 16 MB of colours and alpha (4 bytes a
// pixel). Through Qt and stb_image no load holds more than half as much
// again on its way there (the decoded image is converted in place); and the
// allocation limit counts what each load holds: a limit 1 MB below its peak
// refuses the picture (the TGA reader's bitmap and its RGB32 copy are
// counted that way rather than converted in place).
TEST_F(ImageLoader, PeakMemoryStaysNearTheFinalPlanesAndWithinTheLimit) {
  // A 2048 x 2048 picture has 4194304 pixels, which is 16 MB at 4 bytes each.
  constexpr int kSide = 2048;
  constexpr double kFinalMb = 16.0;
  QImage argb(kSide, kSide, QImage::Format_ARGB32);
  // Fully transparent, so the saved file has an alpha channel.
  argb.fill(qRgba(10, 20, 30, 0));
  QImage rgb(kSide, kSide, QImage::Format_RGB32);
  rgb.fill(qRgb(10, 20, 30));
  ASSERT_TRUE(argb.save(Path("a.png"), "png"));
  ASSERT_TRUE(rgb.save(Path("o.png"), "png"));
  ASSERT_TRUE(rgb.save(Path("j.jpg"), "jpeg"));
  ASSERT_TRUE(rgb.save(Path("b.bmp"), "bmp"));
  // A GIF that claims the full size but holds one pixel of data.
  WriteAll(Path("g.gif"), GifClaiming(kSide, kSide));
  WriteAll(Path("t.tga"), TgaBytes(rgb.convertToFormat(QImage::Format_BGR888), AlphaOf(argb)));
  WriteAll(Path("p.psd"), PsdBytes(kSide, kSide, 4, true));
  struct TEntry {
    const char* name;
    std::function<bool(const QString&)> load;  // true when loaded
  };
  // Three ways to load, each reduced to whether it loaded; an exception from LoadPicture counts as
  // false.
  const TEntry entries[] = {
      {"LoadPicture",
       [](const QString& f) {
         try {
           return !LoadPicture(f).Color.isNull();
         } catch (const std::runtime_error&) {
           return false;
         }
       }},
      {"LoadImageToBitmap with alpha",
       [](const QString& f) {
         QImage b, a;
         return LoadImageToBitmap(f, b, &a) == 0;
       }},
      {"LoadImageToBitmap", [](const QString& f) {
         QImage b;
         return LoadImageToBitmap(f, b) == 0;
       }}};
  for (const char* name : {"a.png", "o.png", "j.jpg", "b.bmp", "g.gif", "t.tga", "p.psd"}) {
    const QString file = Path(name);
    for (const TEntry& entry : entries) {
      bool loaded = false;
      const double peak = PeakMbOf([&] { loaded = entry.load(file); });
      // GTEST_SKIP returns from the test at the first load that cannot be measured.
      if (peak < 0) GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
      ASSERT_TRUE(loaded) << name << " " << entry.name;
      // The name test compares pointers with the first entry's name, so it picks out the two
      // LoadImageToBitmap entries, and for them the TGA is exempt from the 1.5 bound.
      const bool tgaToRgb32 = QByteArray(name) == "t.tga" && entry.name != entries[0].name;
      if (!tgaToRgb32) {
        EXPECT_LE(peak, 1.5 * kFinalMb) << name << " " << entry.name;
      }
      // A limit 1 MB below the floored peak must refuse the load; for example, a peak of 17.4 MB
      // sets a limit of 16 MB.
      QImageReader::setAllocationLimit(int(std::floor(peak)) - 1);
      EXPECT_FALSE(entry.load(file)) << name << " " << entry.name << " holds " << peak << " MB";
      // The saved limit is put back before the next entry, because the fixture restores it only at
      // teardown.
      QImageReader::setAllocationLimit(savedLimit_);
    }
  }
}
