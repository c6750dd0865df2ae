/*
 * Picks the table row for the current column count and lays a ring's distinct columns along the
 * sides of a regular polygon, each side's points spread evenly from one corner towards the next.
 * SpreadPolygonSides reads the global Cols itself, so the row it uses matches the ring it fills.
 */
#include "uSideCounts.h"

#include <cmath>
#include <numbers>

#include "uSculptedPrim.h"

namespace tarven {

// clang-format off
const int32_t SideCounts[7][6][8] = {
    // 5 columns
    {{1, 2, 1}, {1, 1, 1, 1}, {1, 1, 0, 1, 1}, {1, 0, 1, 1, 0, 1}, {1, 0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, 0, 1, 0, 1}},
    // 9 columns
    {{3, 2, 3}, {2, 2, 2, 2}, {2, 1, 2, 1, 2}, {1, 2, 1, 1, 2, 1}, {1, 1, 1, 2, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
    // 17 columns
    {{6, 4, 6}, {4, 4, 4, 4}, {4, 2, 4, 2, 4}, {2, 4, 2, 2, 4, 2}, {2, 2, 2, 4, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2}},
    // 33 columns
    {{12, 8, 12}, {8, 8, 8, 8}, {8, 4, 8, 4, 8}, {4, 8, 4, 4, 8, 4}, {4, 4, 4, 8, 4, 4, 4}, {4, 4, 4, 4, 4, 4, 4, 4}},
    // 65 columns
    {{20, 24, 20}, {16, 16, 16, 16}, {16, 8, 16, 8, 16}, {12, 8, 12, 12, 8, 12}, {8, 12, 8, 8, 8, 12, 8},
     {8, 8, 8, 8, 8, 8, 8, 8}},
    // 129 columns
    {{44, 40, 44}, {32, 32, 32, 32}, {24, 28, 24, 28, 24}, {20, 24, 20, 20, 24, 20}, {16, 20, 20, 16, 20, 20, 16},
     {16, 16, 16, 16, 16, 16, 16, 16}},
    // 257 columns
    {{84, 88, 84}, {64, 64, 64, 64}, {52, 52, 48, 52, 52}, {44, 40, 44, 44, 40, 44}, {36, 36, 36, 40, 36, 36, 36},
     {32, 32, 32, 32, 32, 32, 32, 32}},
};
// clang-format on

int32_t SideCountsGrid(int32_t cols) {
  // g = 0 matches 5 columns and g = 6 matches 257; 33 columns give g = 3.
  for (int32_t g = 0; g < 7; ++g)
    if (cols == (1 << (g + 2)) + 1) return g;
  return -1;
}

bool SpreadPolygonSides(int32_t Sides, double R, double Phase, int32_t Start, TPolygonPoint* out) {
  const int32_t g = SideCountsGrid(Cols);
  if (g < 0 || Sides < 3 || Sides > 8) return false;
  const int32_t n = Cols - 1;
  const int32_t* counts = SideCounts[g][Sides - 3];
  auto corner = [&](int32_t k) {
    const double a = 2.0 * std::numbers::pi * k / Sides + Phase;
    return TPolygonPoint{R * std::cos(a), R * std::sin(a)};
  };
  // The double remainder wraps a negative Start too: with n = 16, Start = -1 gives column 15.
  int32_t column = ((Start % n) + n) % n;
  TPolygonPoint from = corner(0);
  for (int32_t k = 0; k < Sides; ++k) {
    const TPolygonPoint to = corner((k + 1) % Sides);  // the last side ends on corner 0 itself
    const int32_t count = counts[k];
    for (int32_t c = 0; c < count; ++c) {
      // c = 0 puts the side's first corner itself, and the far corner comes as c = 0 of the next
      // side. A count of 4 gives the fractions 0, 1/4, 1/2 and 3/4.
      out[column] = {((count - c) * from.x + c * to.x) / count, ((count - c) * from.y + c * to.y) / count};
      // The index wraps modulo n, so the seam column n is never written; when a row's counts add
      // up to n, every column from 0 to n - 1 is written exactly once.
      column = (column + 1) % n;
    }
    from = to;
  }
  return true;
}

}  // namespace tarven
