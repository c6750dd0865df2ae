// Model core: UpdateCtrlState and UBufPush at 257 x 5 against a memcpy of the
// bytes they move, measured in one run; main prints the ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "uSculptedPrim.h"
#include "uUndoRing.h"

using namespace tarven;

namespace {

std::unique_ptr<TSPCtrlState> gState;
std::unique_ptr<TUBuf> gRing;

void Prepare() {
  if (gState) return;
  gState = std::make_unique<TSPCtrlState>();
  gRing = std::make_unique<TUBuf>();
  NewCtrlState(*gState, 3);
  CopyCPToDP(*gState);
  for (int c = 0; c < Cols; c += 3) gState->SP[c][2] = 1;
  UBufInit(*gRing, *gState);
}

// Bytes UBufPush moves at 257 x 5: two point arrays and the flags.
constexpr size_t kPushBytes = 1285 * (2 * sizeof(TVector3f) + 1);
// Bytes UpdateCtrlState reads: points and flags of the grid.
constexpr size_t kUpdateBytes = 1285 * (sizeof(TVector3f) + 1);

void BM_UpdateCtrlState(benchmark::State& st) {
  Prepare();
  for (auto _ : st) {
    UpdateCtrlState(*gState);
    benchmark::DoNotOptimize(gState->GP);
  }
}
BENCHMARK(BM_UpdateCtrlState);

void BM_UBufPush(benchmark::State& st) {
  Prepare();
  for (auto _ : st) {
    UBufPush(*gRing, *gState);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UBufPush);

template <size_t Bytes>
void BM_Memcpy(benchmark::State& st) {
  std::vector<char> src(Bytes, 1), dst(Bytes);
  for (auto _ : st) {
    std::memcpy(dst.data(), src.data(), Bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy<kUpdateBytes>)->Name("BM_Memcpy_UpdateBytes");
BENCHMARK(BM_Memcpy<kPushBytes>)->Name("BM_Memcpy_PushBytes");

// Keeps each run's time per iteration so main can print ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::vector<std::pair<std::string, double>> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    for (const auto& [n, t] : times)
      if (n == name) return t;
    return 0.0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double upd = reporter.Time("BM_UpdateCtrlState"), push = reporter.Time("BM_UBufPush");
  const double m1 = reporter.Time("BM_Memcpy_UpdateBytes"), m2 = reporter.Time("BM_Memcpy_PushBytes");
  if (m1 > 0 && m2 > 0) {
    std::printf("UpdateCtrlState / memcpy of %zu bytes: %.2f\n", kUpdateBytes, upd / m1);
    std::printf("UBufPush / memcpy of %zu bytes: %.2f\n", kPushBytes, push / m2);
  }
  benchmark::Shutdown();
  return 0;
}
