// Shared by the profile page benchmarks: the model as after a click on one
// point of the default can, and one drag step per iteration with the heap
// allocations it makes.
#pragma once

#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>

#include "BenchAlloc.h"
#include "BenchEditorImage.h"
#include "BenchRatio.h"
#include "uReg.h"
#include "uSculptedPrim.h"

namespace tarven::bench {

// Zoom 8, level 1, no snap, pointer 3; the default can at 33 x 33 with DP
// equal to CP and the point (column, row) selected.
std::unique_ptr<TSPCtrlState> PreparePage(int column, int row);

// One drag step an iteration: move(DX, DY) back and forth over 20 steps,
// then draw(); SnapGrid is snap meanwhile. Sets the counter "allocs" to the
// heap allocations per step where they are counted.
template <typename Move, typename Draw>
void DragSteps(benchmark::State& st, const QImage& image, int32_t snap, Move&& move, Draw&& draw) {
  SnapGrid = snap;
  int step = 0;
  const THeapCount heap;
  for (auto _ : st) {
    step = (step + 1) % 20;
    move(step - 10, step / 2);
    draw();
    benchmark::DoNotOptimize(image.constBits());
    benchmark::ClobberMemory();
  }
  heap.Report(st);
  SnapGrid = 0;
}

// Registers BM_<name>DragStep and BM_<name>DragStepSnap4, running
// steps(state, snap) with snap 0 and 4, and the floor BM_Fill
// (FillEditorImage), seven interleaved repetitions each with their median,
// least and greatest. Returns true, so that it can
// initialise a variable at namespace scope.
bool RegisterDragSteps(const std::string& name, void (*steps)(benchmark::State&, int32_t));

// Prints the figures of a page's drag steps, benchmarks BM_<name>DragStep
// and BM_<name>DragStepSnap4 against BM_Fill: min, median and max of the
// ratios (goals at most 1.5, with the grid at most 1.8), and the heap
// allocations per step where counted, with their goal when given.
void PrintDragSteps(const RatioReporter& r, const std::string& name, const std::string& page,
                    const char* allocationGoal = nullptr);

}  // namespace tarven::bench
