// Extrusion page: one drag step (MirvostanMove with 4 Rotation symmetry plus
// MirvostanDraw with the page's background) at Zoom 8 against one
// QImage::fill of the same 2,040-pixel image (goal: at most 2.5), with the
// heap allocations of a step counted (goal: none); and Optimize at 257
// columns, against its bound of 8 passes of n^2 segment tests.
//
// Where the step's time goes (perf): the background stretched over the whole
// image about 60 %, the rings and spokes about 13 %, the cross-section laid
// and darkened on the 512-pixel work picture about 10 %, the move and its
// ring update about 1 %. The stretch is a pass over every pixel as the fill
// is, with one permutation per eight pixels of a source row that is stored
// into the four rows that take it: the ratio is bound by that pass more than
// by the step's own work.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>

#include "BenchEditorImage.h"
#include "BenchPage.h"
#include "BenchRatio.h"
#include "CrescentShape.h"
#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedPrim.h"

using namespace tarven;

namespace {

std::unique_ptr<TSPCtrlState> gState;
QImage gImage;
QImage gBackground;

// The default can at 33 x 33 with one rim point picked as by a click, the
// page's background shown, Zoom 8, 4 Rotation.
void PrepareDrag() {
  Zoom = 8;
  ViewLevel = 1;
  SnapGrid = 0;
  PointerSize = 3;
  Symmetry = 3;
  ShowBackground[1] = true;
  if (gState) return;
  gBackground = QImage(512, 512, QImage::Format_RGB32);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) gBackground.setPixel(x, y, qRgb(x / 2, y / 2, (x + y) / 4));
  gState = std::make_unique<TSPCtrlState>();
  NewCtrlState(*gState, 0);
  UpdateCtrlState(*gState);
  CopyCPToDP(*gState);
  gState->SP[3][8] = 1;
  UpdateCtrlState(*gState);
  MirvostanDraw(*gState, gImage, gBackground);
}

// The heap allocations per step are counted where the build allows.
void BM_MirvostanDragStep(benchmark::State& st) {
  PrepareDrag();
  bench::DragSteps(
      st, gImage, 0, [](int32_t dx, int32_t dy) { MirvostanMove(*gState, dx, dy); },
      [] { MirvostanDraw(*gState, gImage, gBackground); });
}
BENCHMARK(BM_MirvostanDragStep)->Apply(bench::Repeated);

void BM_Fill(benchmark::State& st) { bench::FillEditorImage(st); }
BENCHMARK(BM_Fill)->Apply(bench::Repeated);

// ---- optimize at 257 columns ----

std::unique_ptr<TSPCtrlState> gCrescent;

// The 257 x 5 model (CapRows 1) with a crescent rim.
void PrepareCrescent() {
  if (gCrescent) return;
  gCrescent = std::make_unique<TSPCtrlState>();
  NewCtrlState(*gCrescent, 3);
  for (int k = 0; k < 256; ++k) {
    const TOptimizePoint p = tarven::test::Crescent(k, 256);
    gCrescent->CP[k][1].x = static_cast<float>(p.x);
    gCrescent->CP[k][1].y = static_cast<float>(p.y);
  }
  UpdateCtrlState(*gCrescent);
  MirvostanBuildGrid(gCrescent->CP);
  CopyCPToDP(*gCrescent);
}

// The command on the 257 x 5 crescent: one ring only, no spoke tests.
void BM_MirvostanOptimize257x5(benchmark::State& st) {
  ApplyAspectRatio(3);
  PrepareCrescent();
  for (auto _ : st) {
    MirvostanOptimize(*gCrescent);
    CopyCPToDP(*gCrescent);
    benchmark::ClobberMemory();
  }
  ApplyAspectRatio(0);
}
BENCHMARK(BM_MirvostanOptimize257x5)->Apply(bench::Repeated);

// A work grid of 257 columns and 8 rings with the crescent as its rim: the
// case the bound speaks of (no aspect ratio has both; the grid variables
// are set for it and put back).
std::unique_ptr<TOptimizeGrid> CrescentGrid() {
  auto g = std::make_unique<TOptimizeGrid>();
  for (int k = 0; k < 256; ++k) g->P[k][8] = tarven::test::Crescent(k, 256);
  return g;
}

// Every spoke of a star-shaped ring is free: each test looks at all n edges.
void BM_SpokeFree257(benchmark::State& st) {
  ApplyAspectRatio(3);
  auto g = std::make_unique<TOptimizeGrid>();
  g->P[0][0] = {0.0, 0.0};
  for (int k = 0; k < 256; ++k) g->P[k][8] = {0.9 * std::cos(k * std::numbers::pi / 128), 0.9 * std::sin(k * std::numbers::pi / 128)};
  for (auto _ : st) {
    int free = 0;
    for (int k = 0; k < 256; ++k) free += MirvostanSpokeFree(*g, k, 8) ? 1 : 0;
    benchmark::DoNotOptimize(free);
  }
  st.counters["segment tests"] = 256.0 * 256.0;
  ApplyAspectRatio(0);
}
BENCHMARK(BM_SpokeFree257)->Apply(bench::Repeated);

// Init and the eight passes at 257 columns on the crescent.
void BM_OptimizePasses257x8(benchmark::State& st) {
  ApplyAspectRatio(3);
  CapRows = 8;
  auto rim = std::make_unique<TSPCtrlState>();
  const std::unique_ptr<TOptimizeGrid> shape = CrescentGrid();
  for (int k = 0; k < 256; ++k) {
    rim->CP[k][8].x = static_cast<float>(shape->P[k][8].x);
    rim->CP[k][8].y = static_cast<float>(shape->P[k][8].y);
  }
  auto g = std::make_unique<TOptimizeGrid>();
  for (auto _ : st) {
    MirvostanOptimizeInit(rim->CP, *g);
    for (int ring = 8; ring >= 1; --ring) MirvostanOptimizeRing(*g, ring);
    benchmark::DoNotOptimize(g->P[100][1]);
  }
  ApplyAspectRatio(0);
}
BENCHMARK(BM_OptimizePasses257x8)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunEditorBenchmarks(
      argc, argv,
      [](const bench::RatioReporter& r) {
        bench::PrintRatios(r, "extrusion drag step / fill of 2040 x 2040", "BM_MirvostanDragStep", "BM_Fill",
                           "goal <= 2.5");
        if (bench::AllocationsCounted())
          bench::PrintCount("heap allocations per extrusion drag step",
                            r.CounterValue("BM_MirvostanDragStep", "allocs"), "goal 0");
        else
          std::printf("heap allocations per extrusion drag step: not counted in this build\n");
        const double perTest = r.Time("BM_SpokeFree257", "median") / (256.0 * 256.0);
        if (perTest > 0) std::printf("segment test: %.2f ns\n", perTest * 1e9);
        const double passes = r.Time("BM_OptimizePasses257x8", "median");
        if (passes > 0 && perTest > 0)
          std::printf("8 passes at 257 columns: %.1f us, %.2f of the bound 8 x 256^2 tests (%.1f us)\n", passes * 1e6,
                      passes / (8 * 256.0 * 256.0 * perTest), 8 * 256.0 * 256.0 * perTest * 1e6);
      });
}
