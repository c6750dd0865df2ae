// TGA writer: large plain 32-bit pictures, written block by block: bytes,
// writes and progress calls, and the ways a write can end early.
#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "tst_uTgaCodecUtil.h"
#include "uTgaCodec.h"

using namespace tarven;
using namespace tgatest;

namespace {

// 4.4 MB of pixels; rows of 4400 bytes, 29 of them to a 128 KB block.
constexpr int kW = 1100, kH = 1000, kRowsPerBlock = 29;
constexpr qsizetype kPixels = qsizetype(4) * kW * kH;

struct TPicture {
  QImage bmp{kW, kH, QImage::Format_BGR888};
  QImage mask{kW, kH, QImage::Format_Grayscale8};
  TPicture() {
    for (int y = 0; y < kH; ++y) {
      uint8_t* p = bmp.scanLine(y);
      uint8_t* a = mask.scanLine(y);
      for (int x = 0; x < kW; ++x, p += 3) {
        p[0] = uint8_t(x * 7 + y), p[1] = uint8_t(y * 3), p[2] = uint8_t(x ^ y);
        a[x] = uint8_t(x + 2 * y);
      }
    }
  }
};

const TPicture& Picture() {
  static const TPicture p;
  return p;
}

// Keeps the first `room` bytes and logs its writes ('w', length) with the
// progress calls ('p', percent) in one sequence.
class TLogDevice : public QBuffer {
 public:
  std::vector<std::pair<char, qint64>> log;
  qint64 room = std::numeric_limits<qint64>::max();

 protected:
  qint64 writeData(const char* data, qint64 len) override {
    log.emplace_back('w', len);
    const qint64 n = std::min(len, std::max<qint64>(0, room - pos()));
    return n == 0 ? -1 : QBuffer::writeData(data, n);
  }
};

TPackParams Plain() {
  TPackParams p;
  p.TGA_Compressed = false;
  return p;
}

TEST(TgaWriteLarge, EveryPixelInOrderWithProgressBeforeEachBlockGoesOut) {
  const TPicture& pic = Picture();
  TLogDevice dev;
  dev.open(QIODevice::WriteOnly);
  TPackParams p = Plain();
  TPackProgress progress;
  progress.OnProgress = [&dev](int percent, bool&) { dev.log.emplace_back('p', percent); };
  WriteTGAStream(dev, pic.bmp, p, progress, pic.mask);
  EXPECT_FALSE(progress.Aborting);

  const QByteArray f = dev.data();
  ASSERT_EQ(f.size(), 18 + 1 + kPixels + 495 + 26);
  EXPECT_EQ(Byte(f, 16), 32);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const qsizetype at = 19 + 4 * (qsizetype(kW) * y + x);
      ASSERT_EQ(Byte(f, at), uint8_t(x * 7 + y)) << x << "," << y;
      ASSERT_EQ(Byte(f, at + 1), uint8_t(y * 3)) << x << "," << y;
      ASSERT_EQ(Byte(f, at + 2), uint8_t(x ^ y)) << x << "," << y;
      ASSERT_EQ(Byte(f, at + 3), uint8_t(x + 2 * y)) << x << "," << y;
    }
  EXPECT_EQ(f.right(18), QByteArray("TRUEVISION-XFILE.\0", 18));

  // Header and ID; each block's rows reported, then the block written; the
  // extension area and the footer.
  std::vector<std::pair<char, qint64>> expected = {{'w', 18}, {'w', 1}};
  for (int first = 0; first < kH; first += kRowsPerBlock) {
    const int rows = std::min(kRowsPerBlock, kH - first);
    for (int y = first; y < first + rows; ++y) expected.emplace_back('p', (y + 1) * 100LL / kH);
    expected.emplace_back('w', qint64(rows) * 4 * kW);
  }
  expected.emplace_back('w', 495);
  expected.emplace_back('w', 26);
  EXPECT_EQ(dev.log, expected);
}

TEST(TgaWriteLarge, ShortWriteSetsAbortAndEveryBlockIsTried) {
  const TPicture& pic = Picture();
  TLogDevice dev;
  dev.room = 1'000'000;
  dev.open(QIODevice::WriteOnly);
  TPackParams p = Plain();
  TPackProgress progress;
  WriteTGAStream(dev, pic.bmp, p, progress, pic.mask);
  EXPECT_TRUE(progress.Aborting);
  const int blocks = (kH + kRowsPerBlock - 1) / kRowsPerBlock;
  EXPECT_EQ(dev.log.size(), size_t(2 + blocks + 2));
  EXPECT_EQ(dev.data().size(), 1'000'000);
}

TEST(TgaWriteLarge, ThrowingProgressEndsTheWriteAndTheNextOneWorks) {
  const TPicture& pic = Picture();
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  TPackParams p = Plain();
  TPackProgress progress;
  progress.OnProgress = [](int percent, bool&) {
    if (percent >= 40) throw std::runtime_error("stop");
  };
  EXPECT_THROW(WriteTGAStream(buf, pic.bmp, p, progress, pic.mask), std::runtime_error);
  EXPECT_LT(bytes.size(), 19 + kPixels);

  TPackParams again = Plain();
  EXPECT_EQ(WriteTga(pic.bmp, again, pic.mask).size(), 18 + 1 + kPixels + 495 + 26);
}

// A device whose write throws: the exception leaves the write at once, on the
// first block or on a later one.
TEST(TgaWriteLarge, ThrowingDeviceEndsTheWriteAndTheNextOneWorks) {
  const TPicture& pic = Picture();
  for (int failing : {3, 4, 10, 36}) {
    struct TThrowingDevice : QBuffer {
      int writes = 0, failing = 0;
      qint64 writeData(const char* data, qint64 len) override {
        if (++writes == failing) throw std::runtime_error("device");
        return QBuffer::writeData(data, len);
      }
    } dev;
    dev.failing = failing;
    dev.open(QIODevice::WriteOnly);
    TPackParams p = Plain();
    TPackProgress progress;
    EXPECT_THROW(WriteTGAStream(dev, pic.bmp, p, progress, pic.mask), std::runtime_error) << failing;
    EXPECT_EQ(dev.writes, failing);
  }
  TPackParams again = Plain();
  EXPECT_EQ(WriteTga(pic.bmp, again, pic.mask).size(), 18 + 1 + kPixels + 495 + 26);
}

// A progress handler that clears OnProgress gets no further calls, and the
// write goes on to the end, as with a small picture.
TEST(TgaWriteLarge, ProgressHandlerThatUnhooksItselfIsNotCalledAgain) {
  const TPicture& pic = Picture();
  for (const QImage& bmp : {pic.bmp, pic.bmp.copy(0, 0, 100, kH)}) {
    QImage mask = pic.mask.copy(0, 0, bmp.width(), kH);
    TPackProgress progress;
    std::vector<int> calls;
    // Held by reference: clearing OnProgress leaves the running handler alive.
    auto handler = [&](int percent, bool&) {
      calls.push_back(percent);
      if (percent >= 30) progress.OnProgress = nullptr;
    };
    progress.OnProgress = std::ref(handler);
    TPackParams p = Plain();
    QByteArray bytes;
    EXPECT_NO_THROW(bytes = WriteTga(bmp, p, mask, &progress)) << bmp.width();
    EXPECT_EQ(bytes.size(), 19 + qsizetype(4) * bmp.width() * kH + 495 + 26) << bmp.width();
    ASSERT_EQ(calls.size(), 300u) << bmp.width();  // rows 1 to 300 of 1000
    EXPECT_EQ(calls.back(), 30);
  }
}

// A write started from the progress callback of another runs on its own.
TEST(TgaWriteLarge, WriteFromTheProgressOfAnotherGivesBothFiles) {
  const TPicture& pic = Picture();
  QByteArray inner;
  TPackProgress progress;
  progress.OnProgress = [&](int percent, bool&) {
    if (percent != 50 || !inner.isEmpty()) return;
    TPackParams p = Plain();
    inner = WriteTga(pic.bmp, p, pic.mask);
  };
  TPackParams p = Plain();
  const QByteArray outer = WriteTga(pic.bmp, p, pic.mask, &progress);
  ASSERT_EQ(outer.size(), 18 + 1 + kPixels + 495 + 26);
  // Written within the same second or the next: the files differ at most in
  // the extension area's time stamp.
  ASSERT_EQ(inner.size(), outer.size());
  EXPECT_EQ(inner.left(19 + kPixels), outer.left(19 + kPixels));
}

// Sizes about 4 MB of pixels, and widths whose rows fill a block unevenly or
// exceed it: every pixel, every write and
// every progress call as a plain row-by-row loop with 128 KB blocks makes them.
class TgaWriteSizes : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TgaWriteSizes, BytesWritesAndProgressAsTheRowLoop) {
  const auto [w, h] = GetParam();
  const auto b = [](int x, int y, int c) { return uint8_t((x * 131 + y * 71 + c * 29 + ((x * y) >> 3)) & 255); };
  QImage bmp(w, h, QImage::Format_BGR888), mask(w, h, QImage::Format_Grayscale8);
  for (int y = 0; y < h; ++y) {
    uint8_t* p = bmp.scanLine(y);
    uint8_t* a = mask.scanLine(y);
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) p[3 * x + c] = b(x, y, c);
      a[x] = b(x, y, 3);
    }
  }
  TLogDevice dev;
  dev.open(QIODevice::WriteOnly);
  TPackParams p = Plain();
  TPackProgress progress;
  progress.OnProgress = [&dev](int percent, bool&) { dev.log.emplace_back('p', percent); };
  WriteTGAStream(dev, bmp, p, progress, mask);
  EXPECT_FALSE(progress.Aborting);

  const qsizetype row = qsizetype(4) * w;
  const QByteArray f = dev.data();
  ASSERT_EQ(f.size(), 19 + row * h + 495 + 26);
  for (int y = 0; y < h; ++y) {
    const uint8_t* r = reinterpret_cast<const uint8_t*>(f.constData()) + 19 + row * y;
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(r[4 * x + c], b(x, y, c)) << x << "," << y << "," << c;
  }
  const int rowsPerBlock = std::max<int>(1, int((128 * 1024) / row));
  std::vector<std::pair<char, qint64>> expected = {{'w', 18}, {'w', 1}};
  for (int y = 0; y < h; ++y) {
    if (y > 0 && y % rowsPerBlock == 0) expected.emplace_back('w', row * rowsPerBlock);
    expected.emplace_back('p', (y + 1) * 100LL / h);
  }
  expected.emplace_back('w', row * ((h - 1) % rowsPerBlock + 1));
  expected.emplace_back('w', 495);
  expected.emplace_back('w', 26);
  EXPECT_EQ(dev.log, expected);
}

INSTANTIATE_TEST_SUITE_P(AboutTheThreshold, TgaWriteSizes,
                         ::testing::Values(std::pair(1024, 1024), std::pair(1023, 1025), std::pair(1025, 1023),
                                           std::pair(16, 65535), std::pair(65535, 16), std::pair(32768, 32),
                                           std::pair(32769, 33), std::pair(21845, 49), std::pair(1337, 787),
                                           std::pair(700, 1499), std::pair(1, 65535), std::pair(2047, 513)));

}  // namespace
