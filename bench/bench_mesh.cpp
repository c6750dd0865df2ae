// 3-D view: BuildMesh at 32 x 32 Near and SetGridTexture at 32 x 32, each
// against a memcpy of the bytes it produces, measured in one run; main prints
// the ratios.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "uFreeForm.h"
#include "uMesh.h"
#include "uReg.h"
#include "uSculptedPrim.h"

using namespace tarven;

namespace {

// Mesh arrays at 33 x 33 Near: positions, texture coordinates, normals, indices.
constexpr size_t kMeshBytes = 1089 * (2 * sizeof(TVector3f) + sizeof(TTexCoord)) + 2048 * 3 * sizeof(uint32_t);
// The RGBA texture at 512 x 512.
constexpr size_t kTextureBytes = 512 * 512 * 4;

void BM_BuildMesh(benchmark::State& st) {
  auto cs = std::make_unique<TSPCtrlState>();
  NewCtrlState(*cs, 0);
  ViewLevel = 1;
  TFreeForm ff;
  BuildMesh(cs->CP, ff);
  if (ff.Vertices.size() != 1089) st.SkipWithError("unexpected mesh size");
  for (auto _ : st) {
    BuildMesh(cs->CP, ff);
    benchmark::DoNotOptimize(ff.Normals.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildMesh);

void BM_SetGridTexture(benchmark::State& st) {
  ApplyAspectRatio(0);
  TFreeForm ff;
  for (auto _ : st) {
    SetGridTexture(ff, 0, 1);
    benchmark::DoNotOptimize(ff.Texture.constBits());
  }
  if (size_t(ff.Texture.sizeInBytes()) != kTextureBytes) st.SkipWithError("unexpected texture size");
}
BENCHMARK(BM_SetGridTexture)->Unit(benchmark::kMicrosecond);

template <size_t Bytes>
void BM_Memcpy(benchmark::State& st) {
  std::vector<char> src(Bytes, 1), dst(Bytes);
  for (auto _ : st) {
    std::memcpy(dst.data(), src.data(), Bytes);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy<kMeshBytes>)->Name("BM_Memcpy_MeshBytes");
BENCHMARK(BM_Memcpy<kTextureBytes>)->Name("BM_Memcpy_TextureBytes")->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so main can print ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::vector<std::pair<std::string, double>> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  // Nanoseconds per iteration, whatever unit the run was shown in.
  double Time(const std::string& name, double unitToNs = 1.0) const {
    for (const auto& [n, t] : times)
      if (n == name) return t * unitToNs;
    return 0.0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The grid texture's labels need the font database, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double mesh = reporter.Time("BM_BuildMesh"), meshCopy = reporter.Time("BM_Memcpy_MeshBytes");
  const double tex = reporter.Time("BM_SetGridTexture", 1e3), texCopy = reporter.Time("BM_Memcpy_TextureBytes", 1e3);
  if (meshCopy > 0 && texCopy > 0) {
    std::printf("BuildMesh (AR 0, Near) / memcpy of %zu bytes: %.1f\n", kMeshBytes, mesh / meshCopy);
    std::printf("SetGridTexture (AR 0) / memcpy of %zu bytes: %.1f\n", kTextureBytes, tex / texCopy);
  }
  benchmark::Shutdown();
  return 0;
}
