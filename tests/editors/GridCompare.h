// Shared by the page and text file tests: two grids compared byte for byte.
#pragma once

#include <cstddef>
#include <cstring>

#include "uSculptedPrim.h"

namespace tarven::test {

// Whether two grids hold the same bytes over the used grid.
inline bool SameUsedGrid(const TControlPoints& a, const TControlPoints& b) {
  for (int c = 0; c < Cols; ++c)
    if (std::memcmp(a[c], b[c], sizeof(TVector3f) * static_cast<size_t>(Rows)) != 0) return false;
  return true;
}

}  // namespace tarven::test
