// Shown points of the extrusion page, shared by its drawing and picking:
// rows 0 .. CapRows and columns 0 .. Cols - 1 that are multiples of the level.
#pragma once

#include "uProfilePage.h"
#include "uSculptedMirvostan.h"
#include "uSculptedPrim.h"

namespace tarven {

// Calls f(j) for every shown row of the bottom cap, centre outwards.
template <typename F>
void ForShownCapRows(F&& f) {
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
void ForShownCapPoints(F&& f) {
  ForShownCapRows([&](int j) { ForShownColumns([&](int i) { f(i, j); }); });
}

// Pixel position of a point on the extrusion page, held where marks and
// lines around it cannot overflow.
inline TScreenPoint MirvostanScreenOf(const TVector3f& p) {
  return ClampScreen(MirvostanScreenPos(p.x), MirvostanScreenPos(p.y));
}

}  // namespace tarven
