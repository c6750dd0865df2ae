#include "BenchPage.h"

#include <QByteArray>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace tarven::bench {

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

}  // namespace tarven::bench

// Allocations are counted by taking over malloc and its kin from the C
// library for the whole program. A sanitizer build counts nothing.
#if defined(__SANITIZE_ADDRESS__)
#define TARVEN_COUNT_ALLOCS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEN_COUNT_ALLOCS 0
#endif
#endif
#ifndef TARVEN_COUNT_ALLOCS
#define TARVEN_COUNT_ALLOCS 1
#endif

#if TARVEN_COUNT_ALLOCS
extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t align, size_t n);
void* __libc_valloc(size_t n);
void* __libc_pvalloc(size_t n);

void* malloc(size_t n) noexcept {
  tarven::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) noexcept {
  tarven::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) noexcept {
  tarven::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void* aligned_alloc(size_t align, size_t n) noexcept {
  tarven::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(align, n);
}
void* memalign(size_t align, size_t n) noexcept {
  tarven::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(align, n);
}
void* valloc(size_t n) noexcept {
  tarven::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_valloc(n);
}
void* pvalloc(size_t n) noexcept {
  tarven::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_pvalloc(n);
}
void* reallocarray(void* p, size_t n, size_t size) noexcept {
  tarven::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (size != 0 && n > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(p, n * size);
}
int posix_memalign(void** p, size_t align, size_t n) noexcept {
  tarven::bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
  *p = __libc_memalign(align, n);
  return *p != nullptr ? 0 : ENOMEM;
}
}
#endif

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
  if (!AllocationsCounted()) {
    std::printf("heap allocations per %s drag step: not counted in this build\n", page.c_str());
    return;
  }
  PrintCount("heap allocations per " + page + " drag step", r.CounterValue(step, "allocs"), allocationGoal);
  PrintCount("heap allocations per " + page + " drag step with snap 4", r.CounterValue(snap, "allocs"));
}

bool AllocationsCounted() {
  const long before = HeapAllocations();
  if (before < 0) return false;
  {
    QByteArray bytes(4096, 'x');                                // Qt's allocation
    auto numbers = std::make_unique<std::vector<int>>(1024);  // two of operator new
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(numbers->data());
  }
  return HeapAllocations() - before >= 3;
}

long HeapAllocations() { return TARVEN_COUNT_ALLOCS ? gAllocations.load(std::memory_order_relaxed) : -1; }

}  // namespace tarven::bench
