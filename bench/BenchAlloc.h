// Heap use of the benchmark programs: malloc and its kin are counted for the
// whole program (operator new and Qt's allocations included).
#pragma once

#include <benchmark/benchmark.h>

namespace tarven::bench {

// Heap allocations made by the program so far; -1 in a sanitizer build,
// which keeps its own allocator.
long HeapAllocations();

// Bytes those allocations asked for (a realloc counts its new size); -1 where
// nothing is counted.
long HeapBytes();

// Whether HeapAllocations sees the allocations of Qt and of operator new;
// the figures are printed only then.
bool AllocationsCounted();

// Heap use from its making on: Report sets the counters "allocs" and "bytes"
// of st to the allocations and bytes per iteration, where they are counted.
class THeapCount {
 public:
  THeapCount() : allocations_(HeapAllocations()), bytes_(HeapBytes()) {}
  void Report(benchmark::State& st) const;

 private:
  long allocations_, bytes_;
};

}  // namespace tarven::bench
