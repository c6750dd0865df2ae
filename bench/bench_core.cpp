// Model core: UpdateCtrlState and UBufPush at 257 x 5 against a memcpy of the
// bytes they move, measured in one run of interleaved repetitions; main prints
// min, median and max of each ratio (no goal is set for these).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatio.h"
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
BENCHMARK(BM_UpdateCtrlState)->Apply(bench::Repeated);

void BM_UBufPush(benchmark::State& st) {
  Prepare();
  for (auto _ : st) {
    UBufPush(*gRing, *gState);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UBufPush)->Apply(bench::Repeated);

BENCHMARK(bench::Memcpy<kUpdateBytes>)->Name("BM_Memcpy_UpdateBytes")->Apply(bench::Repeated);
BENCHMARK(bench::Memcpy<kPushBytes>)->Name("BM_Memcpy_PushBytes")->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunRatioBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
    bench::PrintRatios(r, "UpdateCtrlState / memcpy of " + std::to_string(kUpdateBytes) + " bytes",
                       "BM_UpdateCtrlState", "BM_Memcpy_UpdateBytes", "no goal set");
    bench::PrintRatios(r, "UBufPush / memcpy of " + std::to_string(kPushBytes) + " bytes", "BM_UBufPush",
                       "BM_Memcpy_PushBytes", "no goal set");
  });
}
