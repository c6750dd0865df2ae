// Shared by the input tests of the main window: counting undo steps, where a
// lathe profile point lies on the image, and comparing models.
#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "ShellFixture.h"
#include "uEditorCanvas.h"
#include "uMain.h"
#include "uSculptedTarven.h"
#include "uUndoRing.h"

namespace tarven::test {

// Undo steps pushed since the ring stood at slot `from` (nothing undone between).
inline int Pushes(const TUBuf& u, int32_t from) { return (u.p0 - from + kUBufSteps) % kUBufSteps; }

// Image pixel of profile point (column 0) `row` on the lathe page.
inline QPoint LathePoint(const TSPCtrlState& cs, int row) {
  const TVector3f& p = cs.CP[0][row];
  return {TarvenScreenX(p.x, p.y), CoordToScreen(p.z)};
}

// The 0..254 value of a coordinate, worked out here: Round(float32(127v + 127)).
inline int Value(float v) { return static_cast<int>(std::nearbyint(static_cast<float>(127.0 * v + 127.0))); }

inline bool SamePoints(const TControlPoints& a, const TControlPoints& b) {
  return std::memcmp(&a, &b, sizeof(TControlPoints)) == 0;
}

// Largest difference of any coordinate of the used grid.
inline double MaxDifference(const TControlPoints& a, const TControlPoints& b) {
  double d = 0.0;
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) {
      d = std::max({d, std::fabs(double(a[c][r].x) - b[c][r].x), std::fabs(double(a[c][r].y) - b[c][r].y),
                    std::fabs(double(a[c][r].z) - b[c][r].z)});
    }
  return d;
}

// A copy of the window's model to work out what a routine should have done.
inline std::unique_ptr<TSPCtrlState> CopyOf(const TSPCtrlState& cs) {
  auto copy = std::make_unique<TSPCtrlState>();
  std::memcpy(copy.get(), &cs, sizeof(TSPCtrlState));
  return copy;
}

}  // namespace tarven::test
