// Shown points of the extrusion page, shared by its drawing and picking.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "uReg.h"
#include "uSculptedMirvostan.h"
#include "uSculptedPrim.h"

namespace tarven::mirvostan {

// Step between shown rows and columns; a broken level never stalls the loops.
inline int ShownStep() { return ViewLevel > 0 ? ViewLevel : 1; }

// Calls f(j) for every shown row of the bottom cap, centre outwards.
template <typename F>
void ForShownRows(F&& f) {
  const int v = ShownStep();
  for (int j = 0; j <= CapRows; j += v) f(j);
}

// Calls f(i) for every shown column, the seam included.
template <typename F>
void ForShownColumns(F&& f) {
  const int v = ShownStep();
  for (int i = 0; i <= Cols - 1; i += v) f(i);
}

// Calls f(i, j) for every shown point, row by row.
template <typename F>
void ForShownPoints(F&& f) {
  ForShownRows([&](int j) { ForShownColumns([&](int i) { f(i, j); }); });
}

// Through float32 to the nearest integer, halves to even; saturating, NaN 0.
inline int32_t RoundToPixel(double v) {
  const float f = static_cast<float>(v);
  if (std::isnan(f)) return 0;
  const double n = std::nearbyint(static_cast<double>(f));
  if (n <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (n >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(n);
}

struct TScreenPoint {
  int32_t x;
  int32_t y;
};

// Pixel position of a point, held within a range where marks and lines drawn
// around it cannot overflow (a broken coordinate lies far off the image).
inline TScreenPoint ScreenOf(const TVector3f& p) {
  constexpr int32_t far = 1 << 24;
  return {std::clamp(MirvostanScreenPos(p.x), -far, far), std::clamp(MirvostanScreenPos(p.y), -far, far)};
}

}  // namespace tarven::mirvostan
