// The points the host-test plug-ins write: x and y run beyond [-1, 1] on part
// of the grid, z stays inside.
#pragma once

#include "uSculptedPrim.h"

namespace tarven::test {

// The ring (row) where TP_NAN_RING and TP_INF_RING plug-ins write their values.
constexpr int kTestRing = 5;

inline TVector3f TestPoint(int col, int row) {
  return {static_cast<float>(-1.5 + 0.05 * col), static_cast<float>(row % 2 == 0 ? 1.25 : 0.01 * row - 0.5),
          static_cast<float>(0.002 * col - 0.003 * row)};
}

}  // namespace tarven::test
