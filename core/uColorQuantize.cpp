/*
 * Reduces a BGR888 image to a palette of at most maxColors entries and maps its pixels to palette
 * indexes. The constructor first collects the image's distinct colours. If they fit, BuildExact
 * keeps them sorted; otherwise BuildMedianCut counts pixels in a 5-5-5 histogram and splits boxes
 * over the list of non-empty cells. Index picks the nearest used entry through Nearest and caches
 * it in a direct-mapped table keyed by the exact colour, and MapRow calls Index for each pixel.
 * ToBlackAndWhite thresholds grey levels into a Mono image.
 */
#include "uColorQuantize.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace tarven {

namespace {

// Packs as 0xRRGGBB: blue 1, green 2, red 3 gives 0x030201. BuildExact unpacks this layout and
// Nearest reads it.
inline uint32_t PackRGB(uint8_t blue, uint8_t green, uint8_t red) {
  return (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue;
}

// Per histogram cell, the pixel count and the sums of each 8-bit component, so a box's mean comes
// from sums without revisiting pixels.
struct TBin {
  uint32_t count = 0;
  uint64_t red = 0, green = 0, blue = 0;
};

// A box of the median cut: a range of the list of non-empty histogram cells.
struct TBox {
  int begin = 0, end = 0;
  uint64_t count = 0;
  // Bounds start inverted so that Measure's min and max take the first cell's components.
  int lo[3] = {31, 31, 31}, hi[3] = {0, 0, 0};
  // On ties the lower axis wins, red before green before blue, because only a strictly longer side
  // replaces the pick.
  int LongestAxis() const {
    int axis = 0;
    for (int a = 1; a < 3; ++a)
      if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
    return axis;
  }
  int Side() const { return hi[LongestAxis()] - lo[LongestAxis()]; }
};

// Histogram cell index to its 5-bit component: 0 red, 1 green, 2 blue.
inline int Component(int cell, int axis) { return (cell >> (10 - 5 * axis)) & 31; }

// Recomputes count and bounds from the cells in [begin, end); an empty range leaves count 0 and
// inverted bounds.
void Measure(TBox& box, const std::vector<int>& cells, const std::vector<TBin>& bins) {
  box.count = 0;
  for (int a = 0; a < 3; ++a) box.lo[a] = 31, box.hi[a] = 0;
  for (int i = box.begin; i < box.end; ++i) {
    const int c = cells[size_t(i)];
    box.count += bins[size_t(c)].count;
    for (int a = 0; a < 3; ++a) {
      box.lo[a] = std::min(box.lo[a], Component(c, a));
      box.hi[a] = std::max(box.hi[a], Component(c, a));
    }
  }
}

}  // namespace

TColorQuantizer::TColorQuantizer(const QImage& bitmap, int maxColors)
    : palette_(size_t(std::max(1, maxColors))),
      cacheKey_(size_t(1) << kCacheBits, 0),
      cacheIndex_(size_t(1) << kCacheBits, 0) {
  // Few colours: keep them exactly.
  std::unordered_set<uint32_t> seen;
  bool few = true;
  for (int y = 0; y < bitmap.height() && few; ++y) {
    const uint8_t* s = bitmap.constScanLine(y);
    // Skipping a colour equal to its left neighbour avoids hashing runs; the sentinel never
    // matches, since packed colours stay below 1 << 24.
    uint32_t last = 0xFFFFFFFFu;
    for (int x = 0; x < bitmap.width(); ++x, s += 3) {
      const uint32_t c = PackRGB(s[0], s[1], s[2]);
      if (c == last) continue;
      last = c;
      seen.insert(c);
      // Stops at the first colour beyond the palette's size, so images with many colours cost
      // little here.
      if (seen.size() > palette_.size()) {
        few = false;
        break;
      }
    }
  }
  if (few) {
    std::vector<uint32_t> colors(seen.begin(), seen.end());
    std::sort(colors.begin(), colors.end());
    BuildExact(colors);
  } else {
    BuildMedianCut(bitmap);
  }
}

void TColorQuantizer::BuildExact(const std::vector<uint32_t>& colors) {
  used_ = int(colors.size());
  for (size_t i = 0; i < colors.size(); ++i)
    palette_[i] = TPackRGB{uint8_t(colors[i]), uint8_t(colors[i] >> 8), uint8_t(colors[i] >> 16)};
  if (used_ == 0) used_ = 1;  // an empty image: entry 0 (black) stands for everything
}

void TColorQuantizer::BuildMedianCut(const QImage& bitmap) {
  std::vector<TBin> bins(32768);
  for (int y = 0; y < bitmap.height(); ++y) {
    const uint8_t* s = bitmap.constScanLine(y);
    for (int x = 0; x < bitmap.width(); ++x, s += 3) {
      // Cell index is red5 << 10 | green5 << 5 | blue5, matching Component's axis order.
      TBin& b = bins[size_t(((s[2] >> 3) << 10) | ((s[1] >> 3) << 5) | (s[0] >> 3))];
      ++b.count;
      b.blue += s[0];
      b.green += s[1];
      b.red += s[2];
    }
  }
  std::vector<int> cells;
  for (int c = 0; c < 32768; ++c)
    if (bins[size_t(c)].count) cells.push_back(c);

  std::vector<TBox> boxes(1);
  boxes[0].end = int(cells.size());
  Measure(boxes[0], cells, bins);
  while (boxes.size() < palette_.size()) {
    int pick = -1;
    uint64_t best = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      // A box of one cell cannot be split; if no box can be split, the loop ends with fewer boxes
      // than entries.
      if (boxes[i].end - boxes[i].begin < 2) continue;
      // Side + 1 keeps a flat box from scoring zero: 100 pixels with side 3 score 400.
      const uint64_t score = boxes[i].count * uint64_t(boxes[i].Side() + 1);
      if (pick < 0 || score > best) pick = int(i), best = score;
    }
    if (pick < 0) break;
    TBox box = boxes[size_t(pick)];
    const int axis = box.LongestAxis();
    std::sort(cells.begin() + box.begin, cells.begin() + box.end,
              [axis](int a, int b) { return Component(a, axis) < Component(b, axis); });
    uint64_t acc = 0;
    // Splits after the first cell where the running count reaches half the box, at most at end -
    // 1, so neither half is empty. Counts 5, 1, 1: acc 5, 10 >= 7, split = begin + 1.
    int split = box.begin + 1;
    for (int i = box.begin; i < box.end - 1; ++i) {
      acc += bins[size_t(cells[size_t(i)])].count;
      split = i + 1;
      if (acc * 2 >= box.count) break;
    }
    // The low half replaces the picked box and the high half is appended, so every box stays a
    // contiguous range of cells.
    TBox low = box, high = box;
    low.end = split;
    high.begin = split;
    Measure(low, cells, bins);
    Measure(high, cells, bins);
    boxes[size_t(pick)] = low;
    boxes.push_back(high);
  }

  used_ = int(boxes.size());
  for (size_t i = 0; i < boxes.size(); ++i) {
    uint64_t r = 0, g = 0, b = 0, n = 0;
    for (int k = boxes[i].begin; k < boxes[i].end; ++k) {
      const TBin& bin = bins[size_t(cells[size_t(k)])];
      r += bin.red, g += bin.green, b += bin.blue, n += bin.count;
    }
    // Mean of each component, rounded to nearest.
    if (n)
      palette_[i] = TPackRGB{uint8_t((b + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((r + n / 2) / n)};
  }
}

uint8_t TColorQuantizer::Nearest(uint32_t rgb) const {
  const int r = int(rgb >> 16), g = int((rgb >> 8) & 255), b = int(rgb & 255);
  // On equal distance the lowest index wins.
  int best = 0, bestDist = 1 << 30;
  for (int i = 0; i < used_; ++i) {
    const TPackRGB& e = palette_[size_t(i)];
    const int dr = r - e.Red, dg = g - e.Green, db = b - e.Blue;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDist) best = i, bestDist = d;
  }
  return uint8_t(best);
}

uint8_t TColorQuantizer::Index(uint8_t blue, uint8_t green, uint8_t red) {
  const uint32_t c = PackRGB(blue, green, red);
  // Multiplicative hash; the top 16 bits of the product pick the slot, and colliding colours
  // overwrite each other.
  const uint32_t slot = ((c * 2654435761u) >> (32 - kCacheBits));
  // Bit 24 marks a filled slot, so black is not taken as a hit in the zeroed table.
  if (cacheKey_[slot] != (c | 0x1000000u)) {
    cacheKey_[slot] = c | 0x1000000u;
    cacheIndex_[slot] = Nearest(c);
  }
  return cacheIndex_[slot];
}

void TColorQuantizer::MapRow(const uint8_t* bgr, int n, uint8_t* indexes) {
  for (int x = 0; x < n; ++x, bgr += 3) indexes[x] = Index(bgr[0], bgr[1], bgr[2]);
}

QImage ToBlackAndWhite(const QImage& bitmap) {
  QImage out(bitmap.size(), QImage::Format_Mono);
  if (out.isNull()) return out;
  out.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < bitmap.height(); ++y) {
    const uint8_t* s = bitmap.constScanLine(y);
    uint8_t* d = out.scanLine(y);
    // Clearing the row first lets the loop only set white bits; padding bits stay 0.
    std::memset(d, 0, size_t(out.bytesPerLine()));
    // Bit 7 of each byte is the leftmost pixel: x = 10 sets 0x20 in byte 1.
    for (int x = 0; x < bitmap.width(); ++x, s += 3)
      if (PackGreyLevel(s[2], s[1], s[0]) >= 128) d[x >> 3] |= uint8_t(0x80 >> (x & 7));
  }
  return out;
}

}  // namespace tarven
