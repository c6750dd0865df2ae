// The bend page's ring frame, screen mapping, picking, moving and the two
// ring builders.
#include "uSculptedZelk.h"

#include <cmath>
#include <numbers>

#include "uEditorCanvas.h"
#include "uProfilePage.h"
#include "uReg.h"

namespace tarven {

namespace {

// Angle of column i on a circle of the ring, from e1 towards +y.
double ColumnAngle(int i) { return 2.0 * std::numbers::pi * i / (Cols - 1); }

// Calls f(c, j) for both edit points of every shown row, bottom to top.
template <typename F>
void ForShownEditPoints(F&& f) {
  ForShownRows([&](int j) {
    f(0, j);
    f(HalfCol, j);
  });
}

}  // namespace

TZelkRingFrame ZelkRingFrame(const TVector3f& p0, const TVector3f& pH) {
  const TVector3f m = {static_cast<float>((double{p0.x} + pH.x) / 2.0),
                       static_cast<float>((double{p0.y} + pH.y) / 2.0),
                       static_cast<float>((double{p0.z} + pH.z) / 2.0)};
  const double dx = double{p0.x} - m.x, dy = double{p0.y} - m.y, dz = double{p0.z} - m.z;
  return {m, std::sqrt(dx * dx + dy * dy + dz * dz), std::atan2(dz, dx)};
}

// The product is rounded as it stands, not through float32 first.
int32_t ZelkScreenX(float x) { return RoundToInt32((127.0 - 127.0 * x) * Zoom); }

TScreenPoint ZelkScreenOf(const TVector3f& p) { return ClampScreen(ZelkScreenX(p.x), CoordToScreen(p.z)); }

bool ZelkPointDown(TSPCtrlState& cs, int32_t X, int32_t Y, bool Add) {
  bool result = false;
  bool hitWasSelected = false;
  int hitColumn = -1, hitRow = -1;
  // Top pole first; one hit per row, column 0 first; the last hit is kept.
  ForShownRowsDown([&](int j) {
    for (int c : {0, HalfCol}) {
      if (!NearPointer(ZelkScreenOf(cs.CP[c][j]), X, Y)) continue;
      hitWasSelected = cs.SP[c][j] != 0;
      hitColumn = c;
      hitRow = j;
      cs.SP[c][j] = 1;
      result = true;
      return;
    }
  });
  EndPointDown(cs, Add, hitWasSelected, hitColumn, hitRow, [](auto&& f) { ForShownEditPoints(f); });
  return result;
}

void ZelkSelectRect(TSPCtrlState& cs, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool Add) {
  SelectInRect(cs, X0, Y0, X1, Y1, Add, [](auto&& f) { ForShownEditPoints(f); }, ZelkScreenOf);
}

void ZelkMove(TSPCtrlState& cs, int32_t DX, int32_t DY) {
  // The frame of a ring reads both edit points from CP, and an earlier move
  // of the drag rewrote the one not moved: everything starts over from DP.
  CopyDPToCP(cs);
  const double dx = DX / 127.0, dz = DY / 127.0;
  bool moved = false;
  ForShownEditPoints([&](int c, int j) {
    if (!cs.SP[c][j]) return;
    cs.CP[c][j].x = static_cast<float>(cs.DP[c][j].x - dx);
    cs.CP[c][j].z = static_cast<float>(cs.DP[c][j].z - dz);
    moved = true;
  });
  // Snapping is idempotent, so one pass after the moves leaves every moved
  // point where a snap after each of them would.
  if (moved && SnapGrid > 0) SnapToGrid(cs);
  ZelkFollowRings(cs);
}

void ZelkSelectAll(TSPCtrlState& cs) {
  SelectAllShown(cs, [](auto&& f) { ForShownEditPoints(f); });
}

void ZelkBuildGrid(TControlPoints& cp) {
  CopyPolesToColumns(cp);
  for (int j = 1; j <= Rows - 2; ++j) {
    const TZelkRingFrame f = ZelkRingFrame(cp[0][j], cp[HalfCol][j]);
    const double cosPhi = std::cos(f.phi), sinPhi = std::sin(f.phi);
    for (int i = 1; i <= Cols - 2; ++i) {
      const float a = static_cast<float>(f.r * std::cos(ColumnAngle(i)));
      const float b = static_cast<float>(f.r * std::sin(ColumnAngle(i)));
      cp[i][j] = {static_cast<float>(f.M.x + a * cosPhi), static_cast<float>(f.M.y + double{b}),
                  static_cast<float>(f.M.z + a * sinPhi)};
    }
    cp[Cols - 1][j] = cp[0][j];
  }
}

void ZelkUpdateRings(TSPCtrlState& cs) {
  for (int j = 1; j <= Rows - 2; ++j) {
    if (!cs.SP[0][j] && !cs.SP[HalfCol][j]) continue;
    const TZelkRingFrame now = ZelkRingFrame(cs.CP[0][j], cs.CP[HalfCol][j]);
    const TZelkRingFrame old = ZelkRingFrame(cs.DP[0][j], cs.DP[HalfCol][j]);
    const double cosNow = std::cos(now.phi), sinNow = std::sin(now.phi);
    const double cosOld = std::cos(old.phi), sinOld = std::sin(old.phi);
    for (int i = 0; i <= Cols - 2; ++i) {
      const TVector3f& from = cs.DP[i][j];
      const float dx = from.x - old.M.x, dy = from.y - old.M.y, dz = from.z - old.M.z;
      // Along the old diameter, up, and across it in the xz plane.
      double u = static_cast<float>(cosOld * dx + sinOld * dz);
      double v = dy;
      double w = static_cast<float>(cosOld * dz - sinOld * dx);
      if (old.r > 0.0) {
        // An old diameter too short for float32 (a subnormal length) would
        // scale to infinities and then to NaN; such offsets stay doubles and
        // the clamp brings the point back.
        auto scale = [&](double t) {
          const double s = t / old.r * now.r;
          const float f = static_cast<float>(s);
          return std::isfinite(f) ? double{f} : s;
        };
        u = scale(u);
        v = scale(v);
        w = scale(w);
      } else {
        u = static_cast<float>(now.r * std::cos(ColumnAngle(i)));
        v = static_cast<float>(now.r * std::sin(ColumnAngle(i)));
        w = 0.0;
      }
      cs.CP[i][j] = {static_cast<float>(now.M.x + u * cosNow - w * sinNow), static_cast<float>(now.M.y + v),
                     static_cast<float>(now.M.z + u * sinNow + w * cosNow)};
    }
  }
}

}  // namespace tarven
