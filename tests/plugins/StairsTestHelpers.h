// Helpers of the Stairs tests: models filled with a marker and the extent of a
// generated row.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>

#include "uSculptedPrim.h"

namespace tarven::test {

inline constexpr double kT = 128.0 / 127.0;

// A model whose every byte is set, so that untouched places can be seen.
inline std::unique_ptr<TSPCtrlState> MarkedState(unsigned char fill = 0x5A) {
  auto cs = std::make_unique<TSPCtrlState>();
  std::memset(cs.get(), fill, sizeof(TSPCtrlState));
  return cs;
}

inline bool SamePoint(const TVector3f& a, const TVector3f& b) {
  return std::memcmp(&a, &b, sizeof(TVector3f)) == 0;
}

inline bool SameRow(const TSPCtrlState& a, const TSPCtrlState& b, int row, int columns = 33) {
  for (int c = 0; c < columns; ++c)
    if (!SamePoint(a.CP[c][row], b.CP[c][row])) return false;
  return true;
}

// Rows r1 and r2 of one model hold the same points in columns 0..32.
inline bool RowsEqual(const TSPCtrlState& cs, int r1, int r2) {
  for (int c = 0; c <= 32; ++c)
    if (!SamePoint(cs.CP[c][r1], cs.CP[c][r2])) return false;
  return true;
}

struct TRowExtent {
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, minZ = 1e9, maxZ = -1e9;
};

// Extent of columns 0..32 of one row.
inline TRowExtent RowExtent(const TSPCtrlState& cs, int row) {
  TRowExtent e;
  for (int c = 0; c <= 32; ++c) {
    const TVector3f& p = cs.CP[c][row];
    e.minX = std::min(e.minX, double(p.x));
    e.maxX = std::max(e.maxX, double(p.x));
    e.minY = std::min(e.minY, double(p.y));
    e.maxY = std::max(e.maxY, double(p.y));
    e.minZ = std::min(e.minZ, double(p.z));
    e.maxZ = std::max(e.maxZ, double(p.z));
  }
  return e;
}

}  // namespace tarven::test
