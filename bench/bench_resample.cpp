// Lanczos-3 resampling of large pictures against a memcpy of the source's
// bytes (the least any pass over them costs), measured in one run of
// interleaved repetitions; main prints min, median and max of the ratios.
// The strong shrink (8192 to 64, 770 taps an axis) is where the order of the
// two passes matters most.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstring>
#include <vector>

#include "BenchRatio.h"
#include "uImageLoader.h"

using namespace tarven;

namespace {

// A picture with detail on every scale, BGR888.
QImage Picture(int size) {
  QImage img(size, size, QImage::Format_BGR888);
  for (int y = 0; y < size; ++y) {
    uchar* p = img.scanLine(y);
    for (int x = 0; x < size; ++x, p += 3) {
      p[0] = uchar(x ^ y), p[1] = uchar((x >> 4) + (y >> 5)), p[2] = uchar(x * 3 + y);
    }
  }
  return img;
}

const QImage& Source(int size) {
  static const QImage big = Picture(8192), mid = Picture(4096);
  return size == 8192 ? big : mid;
}

void Resample(benchmark::State& st, int from, int to) {
  const QImage& src = Source(from);
  for (auto _ : st) {
    const QImage out = ResampleLanczos3(src, to, to);
    benchmark::DoNotOptimize(out.constBits());
  }
}

void Copy(benchmark::State& st, int from) {
  const QImage& src = Source(from);
  std::vector<uchar> out(size_t(src.sizeInBytes()));
  for (auto _ : st) {
    std::memcpy(out.data(), src.constBits(), out.size());
    benchmark::ClobberMemory();
  }
}

void Setup(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Apply(bench::Repeated); }

void BM_Resample8192To64(benchmark::State& st) { Resample(st, 8192, 64); }
void BM_Resample4096To512(benchmark::State& st) { Resample(st, 4096, 512); }
void BM_Memcpy8192(benchmark::State& st) { Copy(st, 8192); }
void BM_Memcpy4096(benchmark::State& st) { Copy(st, 4096); }
BENCHMARK(BM_Resample8192To64)->Apply(Setup);
BENCHMARK(BM_Resample4096To512)->Apply(Setup);
BENCHMARK(BM_Memcpy8192)->Apply(Setup);
BENCHMARK(BM_Memcpy4096)->Apply(Setup);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunRatioBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
    bench::PrintRatios(r, "Lanczos-3 8192 x 8192 to 64 x 64 / memcpy of the source", "BM_Resample8192To64",
                       "BM_Memcpy8192", "no goal set", 1);
    bench::PrintRatios(r, "Lanczos-3 4096 x 4096 to 512 x 512 / memcpy of the source", "BM_Resample4096To512",
                       "BM_Memcpy4096", "no goal set", 1);
  });
}
