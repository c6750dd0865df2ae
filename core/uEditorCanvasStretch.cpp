// The stretch runs on every redraw of a page with a background, over up to
// 2,040 x 2,040 pixels, so it writes whole rows with wide stores: enlarging,
// eight target pixels come from at most eight neighbouring source pixels and
// are one permutation of one load (AVX2), stored into every target row that
// takes the same source row.
#include "uEditorCanvasStretch.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define TARVEN_STRETCH_AVX2 1
#endif

namespace tarven {

namespace {

// Source column under the centre of each target column (also used for rows),
// kept with the lengths it was made for.
struct TCentreMap {
  int srcLen = -1;
  std::vector<int> map;

  const std::vector<int>& For(int src, int dst) {
    if (src == srcLen && map.size() == static_cast<size_t>(dst)) return map;
    map.resize(static_cast<size_t>(dst));
    for (int x = 0; x < dst; ++x)
      map[static_cast<size_t>(x)] = static_cast<int>((int64_t{2} * x + 1) * src / (int64_t{2} * dst));
    srcLen = src;
    return map;
  }
};

// Working memory of a stretch, kept so that a redraw allocates nothing.
struct TStretchScratch {
  TCentreMap xmap, ymap;
  std::vector<std::pair<int, int>> runs;
  std::vector<int> base;
  std::vector<int32_t> index;
};

TStretchScratch& StretchScratch() {
  thread_local TStretchScratch scratch;
  return scratch;
}

// Any scale: runs of equal source columns, then copies of the row above for
// target rows that take the same source row.
TARVEN_PIXEL_LOOP void StretchPlain(const QImage& src, QImage& dst, const std::vector<int>& xmap,
                                    const std::vector<int>& ymap, std::vector<std::pair<int, int>>& runs) {
  const int dw = dst.width(), dh = dst.height();
  // Runs of target pixels that take one source column: (source column, first target pixel).
  runs.clear();
  int maxRun = 0;
  for (int x = 0, start = 0; x < dw; ++x) {
    if (x + 1 == dw || xmap[static_cast<size_t>(x + 1)] != xmap[static_cast<size_t>(x)]) {
      runs.emplace_back(xmap[static_cast<size_t>(x)], start);
      maxRun = std::max(maxRun, x + 1 - start);
      start = x + 1;
    }
  }
  // Runs of at most four pixels are one 16-byte store of four copies each, the
  // next run overwriting the spare ones; those that would pass the row's end
  // are written pixel by pixel.
  size_t wide = 0;
  if (maxRun <= 4)
    while (wide < runs.size() && runs[wide].second + 4 <= dw) ++wide;
  const size_t rowBytes = static_cast<size_t>(dw) * sizeof(QRgb);
  for (int y = 0; y < dh; ++y) {
    auto* d = reinterpret_cast<QRgb*>(dst.scanLine(y));
    const int sy = ymap[static_cast<size_t>(y)];
    if (y > 0 && sy == ymap[static_cast<size_t>(y - 1)]) {
      std::memcpy(d, dst.constScanLine(y - 1), rowBytes);
      continue;
    }
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
    for (size_t k = 0; k < wide; ++k) {
      const QRgb v = s[runs[k].first];
      const QRgb four[4] = {v, v, v, v};
      std::memcpy(d + runs[k].second, four, sizeof four);
    }
    for (size_t k = wide; k < runs.size(); ++k) {
      const int end = k + 1 < runs.size() ? runs[k + 1].second : dw;
      std::fill(d + runs[k].second, d + end, s[runs[k].first]);
    }
  }
}

#ifdef TARVEN_STRETCH_AVX2

// Enlarging with AVX2; false (nothing written) when some eight target pixels
// span more than eight source pixels. The blocks of eight start at the first
// 32-byte boundary of the rows when all rows have it at the same place, so
// that no store straddles two cache lines.
__attribute__((target("avx2"))) bool StretchAvx2(const QImage& src, QImage& dst, const std::vector<int>& xmap,
                                                 const std::vector<int>& ymap, std::vector<int>& base,
                                                 std::vector<int32_t>& index) {
  const int sw = src.width();
  const int dw = dst.width(), dh = dst.height();
  if (sw < 8) return false;
  const auto addr = reinterpret_cast<uintptr_t>(dst.constBits());
  const bool aligned = addr % 4 == 0 && dst.bytesPerLine() % 32 == 0;
  const int x0 = aligned ? static_cast<int>((32 - addr % 32) % 32 / 4) : 0;
  if (x0 >= dw) return false;
  const int blocks = (dw - x0) / 8;
  const int x1 = x0 + 8 * blocks;
  base.resize(static_cast<size_t>(blocks));
  index.resize(static_cast<size_t>(blocks) * 8);
  for (int b = 0; b < blocks; ++b) {
    const size_t x = static_cast<size_t>(x0 + 8 * b);
    const int first = xmap[x];
    if (xmap[x + 7] - first > 7) return false;
    const int from = std::min(first, sw - 8);  // the load stays inside the row
    base[static_cast<size_t>(b)] = from;
    for (size_t j = 0; j < 8; ++j) index[static_cast<size_t>(8 * b) + j] = xmap[x + j] - from;
  }
  // Plain pointers: through the vectors, which live in thread-local memory,
  // the loop looked the thread's block up again for every block of eight.
  const int* const blockBase = base.data();
  const int32_t* const blockIndex = index.data();
  constexpr int kMaxRows = 8;
  QRgb* rows[kMaxRows];
  for (int y0 = 0; y0 < dh;) {
    const int sy = ymap[static_cast<size_t>(y0)];
    int n = 0;
    while (n < kMaxRows && y0 + n < dh && ymap[static_cast<size_t>(y0 + n)] == sy) {
      rows[n] = reinterpret_cast<QRgb*>(dst.scanLine(y0 + n));
      ++n;
    }
    const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
    // Each block is permuted once and stored into every row that takes this
    // source row, the rows written side by side: copying the first row into
    // the others afterwards cost a load per store and stalled on the stores.
    for (int b = 0; b < blocks; ++b) {
      const __m256i pix = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + blockBase[b]));
      const __m256i idx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blockIndex + 8 * b));
      const __m256i v = _mm256_permutevar8x32_epi32(pix, idx);
      for (int k = 0; k < n; ++k) _mm256_storeu_si256(reinterpret_cast<__m256i*>(rows[k] + x0 + 8 * b), v);
    }
    for (int k = 0; k < n; ++k) {
      for (int x = 0; x < x0; ++x) rows[k][x] = s[xmap[static_cast<size_t>(x)]];
      for (int x = x1; x < dw; ++x) rows[k][x] = s[xmap[static_cast<size_t>(x)]];
    }
    y0 += n;
  }
  return true;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

}  // namespace

void StretchRGB32(const QImage& src, QImage& dst) {
  TStretchScratch& scratch = StretchScratch();
  const std::vector<int>& xmap = scratch.xmap.For(src.width(), dst.width());
  const std::vector<int>& ymap = scratch.ymap.For(src.height(), dst.height());
#ifdef TARVEN_STRETCH_AVX2
  if (HasAvx2() && StretchAvx2(src, dst, xmap, ymap, scratch.base, scratch.index)) return;
#endif
  StretchPlain(src, dst, xmap, ymap, scratch.runs);
}

void StretchRGB32Plain(const QImage& src, QImage& dst) {
  TStretchScratch& scratch = StretchScratch();
  StretchPlain(src, dst, scratch.xmap.For(src.width(), dst.width()), scratch.ymap.For(src.height(), dst.height()),
               scratch.runs);
}

}  // namespace tarven
