// 3-D view: BuildMesh at 32 x 32 Near and SetGridTexture at 32 x 32, each
// against a memcpy of the bytes it produces, measured in one run of
// interleaved repetitions; main prints min, median and max of each ratio (no
// goal is set for these).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>
#include <string>

#include "BenchRatio.h"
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
BENCHMARK(BM_BuildMesh)->Apply(bench::Repeated);

void BM_SetGridTexture(benchmark::State& st) {
  ApplyAspectRatio(0);
  TFreeForm ff;
  for (auto _ : st) {
    SetGridTexture(ff, 0, 1);
    benchmark::DoNotOptimize(ff.Texture.constBits());
  }
  if (size_t(ff.Texture.sizeInBytes()) != kTextureBytes) st.SkipWithError("unexpected texture size");
}
BENCHMARK(BM_SetGridTexture)->Unit(benchmark::kMicrosecond)->Apply(bench::Repeated);

BENCHMARK(bench::Memcpy<kMeshBytes>)->Name("BM_Memcpy_MeshBytes")->Apply(bench::Repeated);
BENCHMARK(bench::Memcpy<kTextureBytes>)
    ->Name("BM_Memcpy_TextureBytes")
    ->Unit(benchmark::kMicrosecond)
    ->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
  // The grid texture's labels need the font database, not a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return bench::RunRatioBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
    bench::PrintRatios(r, "BuildMesh (AR 0, Near) / memcpy of " + std::to_string(kMeshBytes) + " bytes",
                       "BM_BuildMesh", "BM_Memcpy_MeshBytes", "no goal set", 1);
    bench::PrintRatios(r, "SetGridTexture (AR 0) / memcpy of " + std::to_string(kTextureBytes) + " bytes",
                       "BM_SetGridTexture", "BM_Memcpy_TextureBytes", "no goal set", 1);
  });
}
