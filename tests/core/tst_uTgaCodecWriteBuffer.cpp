// TGA writer into a QBuffer, whose rows go straight into its bytes: the same
// bytes, size and position as a device that takes every byte through write().
#include <gtest/gtest.h>

#include <QBuffer>
#include <functional>
#include <string>
#include <vector>

#include "tst_uTgaCodecUtil.h"
#include "uTgaCodec.h"

using namespace tarven;
using namespace tgatest;

namespace {

// A QBuffer of a class of its own: the writer gives it every byte through write().
class TWriteOnlyBuffer : public QBuffer {};

// The picture written, at one depth.
struct TDepth {
  const char* name;
  int bits;  // SamplesPerPixel 1 with these bits; 0 for 24 or 32
  bool mask;
  bool compressed;
};

const TDepth kDepths[] = {
    {"32", 0, true, false},    {"24", 0, false, false}, {"24 rle", 0, false, true}, {"8", 8, false, false},
    {"8 rle", 8, false, true}, {"4", 4, false, false},  {"1", 1, false, false},
};

// What the buffer holds and where it stands when the write starts.
struct TStart {
  const char* name;
  QByteArray bytes;
  QIODevice::OpenMode mode;
  qint64 pos;
};

std::vector<TStart> Starts() {
  const QByteArray old = QByteArray(5000, 'x');
  return {
      {"empty", {}, QIODevice::WriteOnly, 0},
      {"overwriting the middle of longer bytes", QByteArray(200000, 'y'), QIODevice::ReadWrite, 777},
      {"running past the end of shorter bytes", old, QIODevice::ReadWrite, 4321},
      {"at the end", old, QIODevice::ReadWrite, 5000},
      {"appending", old, QIODevice::Append, 5000},
  };
}

struct TResult {
  QByteArray bytes;
  qint64 pos;
  bool aborting;
  std::vector<int> percents;
};

// Writes the picture into buf, which holds start's bytes; onRow runs in every
// progress call with the percent.
TResult Write(QBuffer& buf, const TStart& start, const TDepth& depth, const QImage& bmp, const QImage& mask,
              const std::function<void(QBuffer&, int)>& onRow = {}) {
  QByteArray bytes = start.bytes;
  buf.setBuffer(&bytes);
  EXPECT_TRUE(buf.open(start.mode));
  if (!(start.mode & QIODevice::Append)) buf.seek(start.pos);
  EXPECT_EQ(buf.pos(), start.pos);
  TPackParams params;
  params.TGA_Date = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9));
  params.TGA_Compressed = depth.compressed;
  if (depth.bits) params.SamplesPerPixel = 1, params.BitsPerSample = depth.bits;
  TPackProgress progress;
  TResult r;
  progress.OnProgress = [&](int percent, bool&) {
    r.percents.push_back(percent);
    if (onRow) onRow(buf, percent);
  };
  WriteTGAStream(buf, bmp, params, progress, depth.mask ? mask : QImage());
  r.pos = buf.isOpen() ? buf.pos() : -1;
  r.aborting = progress.Aborting;
  buf.close();
  r.bytes = buf.buffer();
  buf.setBuffer(nullptr);
  return r;
}

QImage Mask(int w, int h) {
  QImage m(w, h, QImage::Format_Grayscale8);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m.scanLine(y)[x] = uint8_t(x * 5 + y * 11);
  return m;
}

void ExpectSame(const TResult& direct, const TResult& plain, const std::string& what) {
  EXPECT_EQ(direct.bytes.size(), plain.bytes.size()) << what;
  EXPECT_TRUE(direct.bytes == plain.bytes) << what;
  EXPECT_EQ(direct.pos, plain.pos) << what;
  EXPECT_EQ(direct.aborting, plain.aborting) << what;
  EXPECT_EQ(direct.percents, plain.percents) << what;
}

TEST(TgaWriteBuffer, EveryDepthAndStartGivesTheBytesAndPositionOfWritesThroughTheDevice) {
  const QImage bmp = PatternImage(131, 37, 200);  // an odd width: partial bytes at depths 1 and 4
  const QImage mask = Mask(131, 37);
  for (const TStart& start : Starts())
    for (const TDepth& depth : kDepths) {
      QBuffer direct;
      TWriteOnlyBuffer plain;
      const TResult a = Write(direct, start, depth, bmp, mask);
      const TResult b = Write(plain, start, depth, bmp, mask);
      const std::string what = std::string(start.name) + ", depth " + depth.name;
      ExpectSame(a, b, what);
      EXPECT_FALSE(a.aborting) << what;
      // The file lies at the start position, the bytes around it kept.
      EXPECT_EQ(a.bytes.left(start.pos), start.bytes.left(start.pos)) << what;
      const TRead read = ReadTga(a.bytes.mid(start.pos, a.pos - start.pos));
      ASSERT_FALSE(read.aborted) << what;
      EXPECT_EQ(read.bitmap.size(), bmp.size()) << what;
      EXPECT_EQ(a.bytes.mid(a.pos), start.bytes.mid(a.pos)) << what;
    }
}

// The caller's copy of the bytes stays as it was: the buffer's bytes are
// detached before the rows go in.
TEST(TgaWriteBuffer, SharedBytesAreNotWrittenThrough) {
  const QImage bmp = PatternImage(64, 64, 50);
  const QByteArray original(100000, 'z');
  QByteArray bytes = original;
  const QByteArray copy = bytes;  // shares its data with bytes
  QBuffer buf(&bytes);
  ASSERT_TRUE(buf.open(QIODevice::ReadWrite));
  TPackParams params;
  params.TGA_Compressed = false;
  TPackProgress progress;
  WriteTGAStream(buf, bmp, params, progress, Mask(64, 64));
  EXPECT_FALSE(progress.Aborting);
  EXPECT_EQ(copy, original);
  EXPECT_EQ(Byte(bytes, 16), 32);
  EXPECT_EQ(bytes.size(), original.size());
}

// A progress handler that moves, grows, closes or reopens the buffer between
// rows: each later row goes where the buffer then stands, as a write would
// put it, and nothing goes into bytes the buffer no longer holds (the
// sanitizer build checks the memory).
TEST(TgaWriteBuffer, RowsFollowABufferThatTheProgressHandlerChanges) {
  constexpr int kW = 300, kH = 100, kTail = 495 + 26;  // row y is reported as percent y + 1
  const QImage bmp = PatternImage(kW, kH, 120);
  const QImage mask = Mask(kW, kH);
  const TStart empty = Starts()[0];
  for (const TDepth& depth : kDepths) {
    if (depth.compressed) continue;
    QBuffer buf;
    const TResult ref = Write(buf, empty, depth, bmp, mask);
    const qsizetype row = depth.mask        ? 4 * kW
                          : depth.bits == 0 ? 3 * kW
                          : depth.bits == 8 ? kW
                          : depth.bits == 4 ? (kW + 1) / 2
                                            : (kW + 7) / 8;
    const qsizetype first = ref.bytes.size() - kTail - row * kH;  // where row 0 lies
    const auto rows = [&](int y, int n) { return ref.bytes.mid(first + row * y, row * n); };
    const std::string at = std::string("depth ") + depth.name;

    // Seeking back after row 39: rows 40 on, then the tail, from offset 100.
    TResult r = Write(buf, empty, depth, bmp, mask, [](QBuffer& b, int p) {
      if (p == 40) b.seek(100);
    });
    EXPECT_EQ(r.bytes.mid(100, row * 60), rows(40, 60)) << at;
    EXPECT_EQ(r.bytes.size(), std::max(first + row * 40, 100 + row * 60 + kTail)) << at;
    EXPECT_EQ(r.pos, 100 + row * 60 + kTail) << at;

    // Growing the bytes far beyond the file (they move in memory): the file as
    // ever, the grown bytes after it.
    r = Write(buf, empty, depth, bmp, mask, [](QBuffer& b, int p) {
      if (p == 30) b.buffer().append(QByteArray(3'000'000, 'g'));
    });
    EXPECT_EQ(r.bytes.left(ref.bytes.size()), ref.bytes) << at;
    EXPECT_EQ(r.bytes.size(), first + row * 30 + 3'000'000) << at;
    EXPECT_FALSE(r.aborting) << at;

    // Squeezing them (they move too): the file as ever.
    r = Write(buf, empty, depth, bmp, mask, [](QBuffer& b, int p) {
      if (p == 50) b.buffer().squeeze();
    });
    EXPECT_EQ(r.bytes, ref.bytes) << at;

    // Closed after row 59, or reopened read-only after row 19: the rows before,
    // nothing after, and the write reported short.
    for (const auto& [after, mode] :
         {std::pair(60, QIODevice::NotOpen), std::pair(20, QIODevice::ReadOnly)}) {
      r = Write(buf, empty, depth, bmp, mask, [after = after, mode = mode](QBuffer& b, int p) {
        if (p != after) return;
        b.close();
        if (mode != QIODevice::NotOpen) b.open(mode);
      });
      EXPECT_EQ(r.bytes, ref.bytes.left(first + row * after)) << at << ", after " << after;
      EXPECT_TRUE(r.aborting) << at << ", after " << after;
    }

    // Reopened for writing after row 69, which puts it at 0: rows 70 on, then
    // the tail, over the start of the file.
    r = Write(buf, empty, depth, bmp, mask, [](QBuffer& b, int p) {
      if (p == 70) b.close(), b.open(QIODevice::WriteOnly);
    });
    EXPECT_EQ(r.bytes.left(row * 30), rows(70, 30)) << at;
    EXPECT_EQ(r.bytes.mid(row * 30 + kTail - 18, 18), QByteArray("TRUEVISION-XFILE.\0", 18)) << at;
    EXPECT_EQ(r.bytes.size(), std::max(first + row * 70, row * 30 + kTail)) << at;
  }
}

}  // namespace
