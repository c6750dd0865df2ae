// Shared by the drag tests of the profile pages: a drag as the list of its
// mouse moves, each with its delta from the press point, compared with one
// move by the last delta; and a digest of the model that a move writes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "uSculptedPrim.h"

namespace tarven::test {

struct DragStep {
  int32_t dx;
  int32_t dy;
};
using DragPath = std::vector<DragStep>;

using PageMove = void (*)(TSPCtrlState&, int32_t, int32_t);

// Runs the drag on cs and one move by its last delta on a copy of cs taken
// before: the two models must be the same bytes (points, flags, count, mean).
inline void ExpectDragEqualsOneMove(TSPCtrlState& cs, const DragPath& path, PageMove move) {
  ASSERT_FALSE(path.empty());
  auto once = std::make_unique<TSPCtrlState>(cs);
  for (const DragStep& s : path) move(cs, s.dx, s.dy);
  move(*once, path.back().dx, path.back().dy);
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      if (std::memcmp(&cs.CP[c][r], &once->CP[c][r], sizeof(TVector3f)) != 0) {
        ADD_FAILURE() << "CP[" << c << "][" << r << "] after the drag (" << cs.CP[c][r].x << ", "
                      << cs.CP[c][r].y << ", " << cs.CP[c][r].z << "), after one move (" << once->CP[c][r].x
                      << ", " << once->CP[c][r].y << ", " << once->CP[c][r].z << ")";
        return;
      }
  EXPECT_EQ(std::memcmp(cs.SP, once->SP, sizeof(TSelectedPoints)), 0);
  EXPECT_EQ(cs.Count, once->Count);
  EXPECT_EQ(std::memcmp(&cs.GP, &once->GP, sizeof(TVector3f)), 0);
}

// Every point of the used grid within tol of its DP on each axis.
inline void ExpectCPNearDP(const TSPCtrlState& cs, double tol) {
  int off = 0;
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) {
      const TVector3f& p = cs.CP[c][r];
      const TVector3f& d = cs.DP[c][r];
      if (std::abs(double{p.x} - d.x) > tol || std::abs(double{p.y} - d.y) > tol ||
          std::abs(double{p.z} - d.z) > tol) {
        if (off++ == 0)
          ADD_FAILURE() << "CP[" << c << "][" << r << "] = (" << p.x << ", " << p.y << ", " << p.z
                        << "), DP = (" << d.x << ", " << d.y << ", " << d.z << ")";
      }
    }
  EXPECT_EQ(off, 0) << "points away from DP";
}

// FNV-1a over what a move writes: CP and SP of the used grid, Count and GP.
inline uint64_t MoveDigest(const TSPCtrlState& cs) {
  uint64_t h = 14695981039346656037ull;
  auto add = [&h](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 1099511628211ull;
  };
  for (int c = 0; c < Cols; ++c) {
    add(cs.CP[c], sizeof(TVector3f) * static_cast<size_t>(Rows));
    add(cs.SP[c], static_cast<size_t>(Rows));
  }
  add(&cs.Count, sizeof cs.Count);
  add(&cs.GP, sizeof cs.GP);
  return h;
}

}  // namespace tarven::test
