// Regular polygons on a ring of the grid: how many ring points each side of a
// polygon of 3 to 8 sides takes, and the rule that deals a ring's distinct
// columns out along the sides. Used by the pillar presets of the extrusion
// and bend pages.
#pragma once

#include <cstdint>

namespace tarven {

// [grid g][sides - 3][side k]: points on side k of a polygon of that many
// sides on the grid with Cols = 2^(g + 2) + 1 (5 .. 257 columns). The counts
// of each polygon add up to Cols - 1; sides past the polygon's last are 0.
extern const int32_t SideCounts[7][6][8];

// Row g of SideCounts for a grid of `cols` columns: Round(Log2(cols)) - 2,
// or -1 when `cols` is none of 5, 9, 17, 33, 65, 129 and 257.
int32_t SideCountsGrid(int32_t cols);

struct TPolygonPoint {
  double x;
  double y;
};

// Deals the ring's distinct columns 0 .. Cols - 2 out on the regular polygon
// with corners A_k = (R cos(2 pi k / Sides + Phase), R sin(...)): from column
// Start (taken mod Cols - 1) upwards, wrapping, side k takes the next
// SideCounts[g][Sides - 3][k] columns, its c-th of N at ((N - c) A_k + c A_k+1) / N.
// out[c] receives the point of column c (Cols - 1 entries are written).
// Returns false, writing nothing, when Sides is outside 3..8 or the grid
// has no row in the table.
bool SpreadPolygonSides(int32_t Sides, double R, double Phase, int32_t Start, TPolygonPoint* out);

}  // namespace tarven
