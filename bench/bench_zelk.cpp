// Bend page: one drag step (ZelkMove of a ring plus ZelkDraw) at Zoom 8
// against one QImage::fill of the same 2,040-pixel image, measured in one
// run; main prints the ratio of the medians of seven interleaved repetitions
// (goal: at most 1.5) and the heap allocations of one step (goal: none).
// The step is the fill itself above all: ZelkMove is about 0.5 % of its
// instructions, and of ZelkDraw about 96 % is the one pass that lays the
// ground, the silhouette's inside and the grid in each row (callgrind); the
// outline, rungs and marks are the rest. By time (perf, SnapGrid 4) the same
// pass is about nine tenths of the step: its spans and white ground about
// three quarters, the grid's columns about an eighth; so the ratio moves with
// how the machine takes one pass of stores over 16 MB, between 1.2 and 1.7
// from run to run on one machine.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>

#include "BenchEditorImage.h"
#include "BenchPage.h"
#include "BenchRatio.h"
#include "uSculptedPrim.h"
#include "uSculptedZelk.h"

using namespace tarven;

namespace {

std::unique_ptr<TSPCtrlState> gState;
QImage gImage;
QImage gBackground;

// The default can seen from the side, column 0 of the middle ring picked.
void DragSteps(benchmark::State& st, int32_t snap) {
  if (!gState) {
    gState = bench::PreparePage(0, 16);
    ZelkDraw(*gState, gImage, gBackground);
  }
  bench::DragSteps(
      st, gImage, snap, [](int32_t dx, int32_t dy) { ZelkMove(*gState, dx, dy); },
      [] { ZelkDraw(*gState, gImage, gBackground); });
}

const bool kDragStepsRegistered = bench::RegisterDragSteps("Zelk", DragSteps);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunEditorBenchmarks(
      argc, argv,
      [](const bench::RatioReporter& r) { bench::PrintDragSteps(r, "Zelk", "bend", "goal 0"); });
}
