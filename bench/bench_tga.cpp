// TGA codec and sculpt-map save, each against the floor of its work, measured
// in one run of interleaved repetitions; main prints min, median and max of
// each ratio with its goal:
// - writing a 4096 x 4096 32-bit image to memory against a memcpy of its
//   bytes (goal 1.3), and to a file against one plain write of them (no goal:
//   the page cache's own spread, 11 to 18 ms for the plain write, outweighs
//   the writer's part);
// - reading that file and a run-length 24-bit file against stb_image decoding
//   the same bytes (goal 1.0). Both readers take their output from the same
//   heap, which keeps freed memory: the ratio measures decoding, not page
//   faults of fresh memory;
// - the sculpt-map save at TgaSize 512 against a QSaveFile writing the same
//   1,049,116 bytes (goal 1.5), with the heap allocations and bytes of each.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchAlloc.h"
#include "BenchRatio.h"
#include "uReg.h"
#include "uSculptMap.h"
#include "uSculptedPrim.h"
#include "uTgaCodec.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#include <stb/stb_image.h>

using namespace tarven;

namespace {

constexpr int kSize = 4096;

struct TData {
  QImage bitmap;  // 4096 x 4096, smooth colours
  QImage mask;    // its alpha plane
  QImage blocky;  // runs of 1 to 40 equal pixels, as in drawn pictures
  QByteArray file32;
  QByteArray file24rle;
};

QByteArray Write(const QImage& bmp, const QImage& mask, bool rle) {
  QByteArray bytes;
  QBuffer buf(&bytes);
  buf.open(QIODevice::WriteOnly);
  TPackParams params;
  params.TGA_Compressed = rle;
  TPackProgress progress;
  WriteTGAStream(buf, bmp, params, progress, mask);
  return bytes;
}

const TData& Data() {
  static const TData data = [] {
    TData d;
    d.bitmap = QImage(kSize, kSize, QImage::Format_BGR888);
    d.mask = QImage(kSize, kSize, QImage::Format_Grayscale8);
    d.blocky = QImage(kSize, kSize, QImage::Format_BGR888);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int y = 0; y < kSize; ++y) {
      uint8_t* p = d.bitmap.scanLine(y);
      uint8_t* a = d.mask.scanLine(y);
      for (int x = 0; x < kSize; ++x, p += 3) {
        p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = uint8_t(x + y);
        a[x] = uint8_t(x ^ y);
      }
      uint8_t* b = d.blocky.scanLine(y);
      for (int x = 0; x < kSize;) {
        const uint32_t r = next();
        const int run = std::min(kSize - x, 1 + int((r >> 8) % 40));
        for (int k = 0; k < run; ++k, ++x) {
          b[3 * x] = uint8_t(r >> 16), b[3 * x + 1] = uint8_t(r >> 24), b[3 * x + 2] = uint8_t(r >> 4);
        }
      }
    }
    d.file32 = Write(d.bitmap, d.mask, false);
    d.file24rle = Write(d.blocky, QImage(), true);
    return d;
  }();
  return data;
}

void Setup(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Apply(bench::Repeated); }

void BM_WriteTga32(benchmark::State& st) {
  const TData& d = Data();
  QByteArray out(d.file32.size(), '\0');
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  TPackParams params;
  TPackProgress progress;
  for (auto _ : st) {
    buf.seek(0);
    WriteTGAStream(buf, d.bitmap, params, progress, d.mask);
    benchmark::ClobberMemory();
  }
  if (out != d.file32) st.SkipWithError("written bytes differ");
}
BENCHMARK(BM_WriteTga32)->Apply(Setup);

void BM_MemcpyTga32(benchmark::State& st) {
  const TData& d = Data();
  std::vector<char> out(size_t(d.file32.size()));
  for (auto _ : st) {
    std::memcpy(out.data(), d.file32.constData(), out.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_MemcpyTga32)->Apply(Setup);

// The same two writes to a file, the stream of the program's saves.
void BM_WriteTga32File(benchmark::State& st) {
  const TData& d = Data();
  QTemporaryFile file;
  if (!file.open()) return st.SkipWithError("no temporary file");
  TPackParams params;
  TPackProgress progress;
  for (auto _ : st) {
    file.seek(0);
    WriteTGAStream(file, d.bitmap, params, progress, d.mask);
    file.flush();
  }
}
BENCHMARK(BM_WriteTga32File)->Apply(Setup);

void BM_PlainWriteFile(benchmark::State& st) {
  const TData& d = Data();
  QTemporaryFile file;
  if (!file.open()) return st.SkipWithError("no temporary file");
  for (auto _ : st) {
    file.seek(0);
    file.write(d.file32.constData(), d.file32.size());
    file.flush();
  }
}
BENCHMARK(BM_PlainWriteFile)->Apply(Setup);

void ReadTga(benchmark::State& st, const QByteArray& file) {
  QBuffer buf;
  buf.setData(file);
  buf.open(QIODevice::ReadOnly);
  TPackParams params;
  TPackProgress progress;
  for (auto _ : st) {
    QImage bitmap, mask;
    buf.seek(0);
    ReadTGAStream(buf, bitmap, params, progress, false, mask, false);
    benchmark::DoNotOptimize(bitmap.constBits());
  }
  if (progress.Aborting) st.SkipWithError("read failed");
}

void ReadStb(benchmark::State& st, const QByteArray& file) {
  for (auto _ : st) {
    int w = 0, h = 0, comp = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.constData()),
                                            int(file.size()), &w, &h, &comp, 0);
    benchmark::DoNotOptimize(pixels);
    if (!pixels) {
      st.SkipWithError("stb_image failed");
      break;
    }
    stbi_image_free(pixels);
  }
}

void BM_ReadTga32(benchmark::State& st) { ReadTga(st, Data().file32); }
void BM_StbRead32(benchmark::State& st) { ReadStb(st, Data().file32); }
void BM_ReadTga24Rle(benchmark::State& st) { ReadTga(st, Data().file24rle); }
void BM_StbRead24Rle(benchmark::State& st) { ReadStb(st, Data().file24rle); }
BENCHMARK(BM_ReadTga32)->Apply(Setup);
BENCHMARK(BM_StbRead32)->Apply(Setup);
BENCHMARK(BM_ReadTga24Rle)->Apply(Setup);
BENCHMARK(BM_StbRead24Rle)->Apply(Setup);

// The sculpt-map save of the default can at TgaSize 512 (512 x 512 pixels,
// 1,049,116 bytes), and a QSaveFile writing the same bytes, into one folder.
struct TSaveCase {
  QTemporaryDir dir;
  std::unique_ptr<TSPCtrlState> state = std::make_unique<TSPCtrlState>();
  QByteArray bytes;
  TSaveCase() {
    NewCtrlState(*state, 0);
    TgaSize = 512;
    SculptTransparent = false;
    if (SaveSculptMap(state->CP, Name())) {
      QFile f(Name());
      if (f.open(QIODevice::ReadOnly)) bytes = f.readAll();
    }
  }
  QString Name() const { return dir.filePath(QStringLiteral("map.tga")); }
};

TSaveCase& SaveCase() {
  static TSaveCase c;
  return c;
}

void BM_SaveSculptMap512(benchmark::State& st) {
  TSaveCase& c = SaveCase();
  const bench::THeapCount heap;
  for (auto _ : st)
    if (!SaveSculptMap(c.state->CP, c.Name())) return st.SkipWithError("save failed");
  heap.Report(st);
  if (c.bytes.size() != 1049116) st.SkipWithError("unexpected file size");
}
BENCHMARK(BM_SaveSculptMap512)->Apply(Setup);

void BM_SaveFileSameBytes(benchmark::State& st) {
  TSaveCase& c = SaveCase();
  const bench::THeapCount heap;
  for (auto _ : st) {
    QSaveFile file(c.Name());
    if (!file.open(QIODevice::WriteOnly) || file.write(c.bytes) != c.bytes.size() || !file.commit())
      return st.SkipWithError("plain save failed");
  }
  heap.Report(st);
}
BENCHMARK(BM_SaveFileSameBytes)->Apply(Setup);

}  // namespace

int main(int argc, char** argv) {
  // Large blocks come from the heap and stay there when freed, for both
  // readers alike, instead of fresh mappings whose pages fault in anew.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  return bench::RunRatioBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
    bench::PrintRatios(r, "write 4096 x 4096 32-bit TGA / memcpy of its bytes (memory)", "BM_WriteTga32",
                       "BM_MemcpyTga32", "goal <= 1.3");
    bench::PrintRatios(r, "write 4096 x 4096 32-bit TGA / plain write of its bytes (file)", "BM_WriteTga32File",
                       "BM_PlainWriteFile", "no goal set");
    bench::PrintRatios(r, "read 32-bit TGA / stb_image", "BM_ReadTga32", "BM_StbRead32", "goal <= 1.0");
    bench::PrintRatios(r, "read run-length 24-bit TGA / stb_image", "BM_ReadTga24Rle", "BM_StbRead24Rle",
                       "goal <= 1.0");
    bench::PrintRatios(r, "sculpt-map save at TgaSize 512 / QSaveFile of the same 1,049,116 bytes",
                       "BM_SaveSculptMap512", "BM_SaveFileSameBytes", "goal <= 1.5");
    if (!bench::AllocationsCounted()) return;
    // The file's own 1,049,116 bytes are the bound: the save keeps its pictures between saves.
    const std::pair<const char*, const char*> saves[2] = {{"BM_SaveSculptMap512", "sculpt-map save"},
                                                          {"BM_SaveFileSameBytes", "QSaveFile of the same bytes"}};
    for (const auto& [name, what] : saves) {
      bench::PrintCount(std::string("heap allocations per ") + what, r.CounterValue(name, "allocs"));
      bench::PrintCount(std::string("heap bytes per ") + what, r.CounterValue(name, "bytes"),
                        "file 1,049,116 bytes", 0);
    }
  });
}
