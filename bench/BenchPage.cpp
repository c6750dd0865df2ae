/*
 * Builds the shared model for the page drag benchmarks, registers each page's pair of drag-step
 * benchmarks beside the fill floor, and prints their ratios and heap counts after the run.
 * PreparePage sets the globals Zoom, ViewLevel, SnapGrid and PointerSize before it builds the
 * state.
 */
#include "BenchPage.h"

#include <cstdio>
#include <string>

namespace tarven::bench {

std::unique_ptr<TSPCtrlState> PreparePage(int column, int row) {
  Zoom = 8;
  ViewLevel = 1;
  SnapGrid = 0;
  PointerSize = 3;
  auto cs = std::make_unique<TSPCtrlState>();
  NewCtrlState(*cs, 0);
  UpdateCtrlState(*cs);
  CopyCPToDP(*cs);
  cs->SP[column][row] = 1;
  UpdateCtrlState(*cs);
  return cs;
}

bool RegisterDragSteps(const std::string& name, void (*steps)(benchmark::State&, int32_t)) {
  // The name "Lathe" gives BM_LatheDragStep and BM_LatheDragStepSnap4; the lambda copies steps and
  // snap because it runs after the loop has ended.
  for (int32_t snap : {0, 4})
    benchmark::RegisterBenchmark(("BM_" + name + "DragStep" + (snap > 0 ? "Snap4" : "")).c_str(),
                                 [steps, snap](benchmark::State& st) { steps(st, snap); })
        ->Apply(Repeated);
  benchmark::RegisterBenchmark("BM_Fill", FillEditorImage)->Apply(Repeated);
  return true;
}

void PrintDragSteps(const RatioReporter& r, const std::string& name, const std::string& page,
                    const char* allocationGoal) {
  const std::string step = "BM_" + name + "DragStep", snap = step + "Snap4";
  PrintRatios(r, page + " drag step / fill of 2040 x 2040", step, "BM_Fill", "goal <= 1.5");
  PrintRatios(r, page + " drag step with snap 4 / fill", snap, "BM_Fill", "goal <= 1.8");
  // The probe allocations run here, after every benchmark has finished.
  if (!AllocationsCounted()) {
    std::printf("heap allocations per %s drag step: not counted in this build\n", page.c_str());
    return;
  }
  PrintCount("heap allocations per " + page + " drag step", r.CounterValue(step, "allocs"), allocationGoal);
  PrintCount("heap allocations per " + page + " drag step with snap 4", r.CounterValue(snap, "allocs"));
}

}  // namespace tarven::bench
