// TGA codec: writing a 4096 x 4096 32-bit image against one plain write of the
// same bytes to the same kind of stream, and reading that file and a
// run-length 24-bit file against stb_image decoding the same bytes; measured in
// one run, main prints the ratios.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryFile>
#include <algorithm>
#include <vector>

#include "BenchRatio.h"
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

// The machine is shared: each case runs 7 times and the ratios use the
// fastest run of each, the one least disturbed.
void Setup(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->Repetitions(7)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min",
                          [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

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

void BM_PlainWrite(benchmark::State& st) {
  const TData& d = Data();
  QByteArray out(d.file32.size(), '\0');
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  for (auto _ : st) {
    buf.seek(0);
    buf.write(d.file32.constData(), d.file32.size());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainWrite)->Apply(Setup);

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

}  // namespace

int main(int argc, char** argv) {
  return bench::RunRatioBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
    auto ratio = [&r](const char* a, const char* b, const char* what, const char* goal) {
      bench::PrintRatio(what, r.Ratio(a, b, "min"), goal);
    };
    ratio("BM_WriteTga32", "BM_PlainWrite", "write 4096 x 4096 32-bit TGA / plain write of its bytes (memory)",
          "goal at most 1.3");
    ratio("BM_WriteTga32File", "BM_PlainWriteFile", "write 4096 x 4096 32-bit TGA / plain write of its bytes (file)",
          "goal at most 1.3");
    ratio("BM_ReadTga32", "BM_StbRead32", "read 32-bit TGA / stb_image", "goal at most 1.0");
    ratio("BM_ReadTga24Rle", "BM_StbRead24Rle", "read run-length 24-bit TGA / stb_image", "goal at most 1.0");
  });
}
