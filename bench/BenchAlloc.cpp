/*
 * Counts heap allocations and the bytes they ask for across the whole program. It does this by
 * defining malloc, calloc, realloc and their aligned kin, each of which adds to two atomic totals
 * and then forwards to the matching __libc_ function. A sanitizer build leaves the replacements
 * out, and HeapAllocations and HeapBytes then return -1. THeapCount takes both totals when made,
 * and Report turns their growth into per-iteration counters.
 */
#include "BenchAlloc.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tarven::bench {

namespace {
// The totals only grow, since nothing here subtracts from them; readers take the difference of two
// loads.
std::atomic<long> gAllocations{0};
std::atomic<long> gBytes{0};

// One allocation of n bytes.
inline void Count(size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  gBytes.fetch_add(static_cast<long>(n), std::memory_order_relaxed);
}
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
// Forwarding to these names instead of to malloc keeps the replacements from calling themselves.
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t align, size_t n);
void* __libc_valloc(size_t n);
void* __libc_pvalloc(size_t n);

void* malloc(size_t n) noexcept {
  tarven::bench::Count(n);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) noexcept {
  tarven::bench::Count(n * size);
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) noexcept {
  // A realloc counts as a new allocation of its new size: growing a block to 200 bytes adds 1 to
  // the allocations and 200 to the bytes.
  tarven::bench::Count(n);
  return __libc_realloc(p, n);
}
void* aligned_alloc(size_t align, size_t n) noexcept {
  tarven::bench::Count(n);
  return __libc_memalign(align, n);
}
void* memalign(size_t align, size_t n) noexcept {
  tarven::bench::Count(n);
  return __libc_memalign(align, n);
}
void* valloc(size_t n) noexcept {
  tarven::bench::Count(n);
  return __libc_valloc(n);
}
void* pvalloc(size_t n) noexcept {
  tarven::bench::Count(n);
  return __libc_pvalloc(n);
}
void* reallocarray(void* p, size_t n, size_t size) noexcept {
  tarven::bench::Count(n * size);
  // Tests whether n * size exceeds SIZE_MAX without computing the product; with size 16, any n
  // above SIZE_MAX / 16 is refused.
  if (size != 0 && n > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  return __libc_realloc(p, n * size);
}
int posix_memalign(void** p, size_t align, size_t n) noexcept {
  tarven::bench::Count(n);
  *p = __libc_memalign(align, n);
  return *p != nullptr ? 0 : ENOMEM;
}
}
#endif

namespace tarven::bench {

bool AllocationsCounted() {
  const long before = HeapAllocations();
  if (before < 0) return false;
  {
    QByteArray bytes(4096, 'x');                                // Qt's allocation
    auto numbers = std::make_unique<std::vector<int>>(1024);  // two of operator new
    benchmark::DoNotOptimize(bytes.data());
    benchmark::DoNotOptimize(numbers->data());
  }
  // A 4096-byte QByteArray and a unique_ptr to a 1024-int vector make at least three allocations
  // between the two loads; DoNotOptimize keeps them from being dropped.
  return HeapAllocations() - before >= 3;
}

long HeapAllocations() { return TARVEN_COUNT_ALLOCS ? gAllocations.load(std::memory_order_relaxed) : -1; }

void THeapCount::Report(benchmark::State& st) const {
  // Nothing is set when counting is off or when there were no iterations to divide by.
  if (allocations_ < 0 || st.iterations() == 0) return;
  const double n = static_cast<double>(st.iterations());
  st.counters["allocs"] = static_cast<double>(HeapAllocations() - allocations_) / n;
  st.counters["bytes"] = static_cast<double>(HeapBytes() - bytes_) / n;
}

long HeapBytes() { return TARVEN_COUNT_ALLOCS ? gBytes.load(std::memory_order_relaxed) : -1; }

}  // namespace tarven::bench
