// Extrusion page: rotate, align, equal intervals, the pillar presets, the
// twist (shared with the lathe page) and the cushion preset.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "uSculptedMirvostan.h"
#include "uSideCounts.h"

namespace tarven {

namespace {

constexpr double kPi = std::numbers::pi;

// Every selected bottom-cap point, column by column within each ring.
template <typename F>
void ForSelectedCapPoints(TSPCtrlState& cs, F&& f) {
  for (int j = 0; j <= CapRows; ++j)
    for (int i = 0; i <= Cols - 1; ++i)
      if (cs.SP[i][j]) f(cs.CP[i][j]);
}

// The end of every operation that changed the bottom cap.
void FollowClampSeal(TSPCtrlState& cs) {
  MirvostanUpdateRings(cs);
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

// Turns (x, y) by the angle whose cosine and sine are c and s.
void Turn(TVector3f& p, double c, double s) {
  const double x = p.x, y = p.y;
  p.x = static_cast<float>(c * x - s * y);
  p.y = static_cast<float>(s * x + c * y);
}

// Ring j as one circle of the mean distance from (gx, gy), column 0 on +x.
void MakeCircle(TSPCtrlState& cs, int j, double gx, double gy) {
  const int n = Cols - 1;
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += std::hypot(cs.CP[i][j].x - gx, cs.CP[i][j].y - gy);
  const double r = sum / n;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * kPi * i / n;
    cs.CP[i][j].x = static_cast<float>(std::cos(a) * r + gx);
    cs.CP[i][j].y = static_cast<float>(std::sin(a) * r + gy);
  }
}

// When the selected columns of ring j form one cyclic run, spaces its inner
// points evenly on the chord between its two ends.
void SpaceRun(TSPCtrlState& cs, int j) {
  const int n = Cols - 1;
  int starts = 0, ends = 0, s = 0, e = 0;
  for (int i = 0; i < n; ++i) {
    const int next = (i + 1) % n;
    if (!cs.SP[i][j] && cs.SP[next][j]) {
      ++starts;
      s = next;
    }
    if (cs.SP[i][j] && !cs.SP[next][j]) {
      ++ends;
      e = i;
    }
  }
  if (starts != 1 || ends != 1) return;
  const int m = ((e - s) % n + n) % n;
  if (m == 0) return;
  const double sx = cs.CP[s][j].x, sy = cs.CP[s][j].y, ex = cs.CP[e][j].x, ey = cs.CP[e][j].y;
  for (int c = 0; c < m; ++c) {
    const int k = (s + c) % n;
    cs.CP[k][j].x = static_cast<float>(((m - c) * sx + c * ex) / m);
    cs.CP[k][j].y = static_cast<float>(((m - c) * sy + c * ey) / m);
  }
}

}  // namespace

void MirvostanRotate(TSPCtrlState& cs, int32_t Degrees) {
  const double a = Degrees * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const double gx = cs.GP.x, gy = cs.GP.y;
  ForSelectedCapPoints(cs, [&](TVector3f& p) {
    const double dx = p.x - gx, dy = p.y - gy;
    p.x = static_cast<float>(c * dx - s * dy + gx);
    p.y = static_cast<float>(s * dx + c * dy + gy);
  });
  FollowClampSeal(cs);
}

void MirvostanAlign(TSPCtrlState& cs, bool Vertical) {
  const TVector3f g = cs.GP;
  ForSelectedCapPoints(cs, [&](TVector3f& p) {
    if (Vertical)
      p.x = g.x;
    else
      p.y = g.y;
  });
  FollowClampSeal(cs);
}

void MirvostanEqualIntervals(TSPCtrlState& cs) {
  const int n = Cols - 1;
  for (int j = 0; j <= CapRows; ++j) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += cs.SP[i][j] ? 1 : 0;
    if (count == n)
      MakeCircle(cs, j, cs.GP.x, cs.GP.y);
    else if (count >= 2)
      SpaceRun(cs, j);
  }
  FollowClampSeal(cs);
}

void MirvostanShapePillar(TSPCtrlState& cs, int32_t Sides, bool FromVertex) {
  if (Sides < 3 || Sides > 8) return;
  // Start column 16 on every grid size, not HalfCol.
  const int start = FromVertex ? 0 : 16;
  const double phase = FromVertex ? 0.0 : kPi / Sides;
  const double sign = FromVertex ? 1.0 : -1.0;
  const int n = Cols - 1;
  TPolygonPoint ring[kMaxGrid];
  for (int j = 1; j <= CapRows; ++j) {
    const TVector3f& from = cs.CP[start % n][j];
    const double r = std::hypot(double{from.x}, double{from.y});
    if (!SpreadPolygonSides(Sides, r, phase, start, ring)) return;
    const float z = cs.CP[0][j].z;
    for (int i = 0; i < n; ++i)
      cs.CP[i][j] = {static_cast<float>(sign * ring[i].x), static_cast<float>(sign * ring[i].y), z};
  }
  FollowClampSeal(cs);
}

void MirvostanTwist(TSPCtrlState& cs, int32_t First, int32_t Last, double Degrees) {
  if (First > Last) std::swap(First, Last);
  if (First < 0) First = 0;
  if (Last > Rows - 1) Last = Rows - 1;
  // A range wholly outside the grid would leave no rows to share the angle.
  if (Last >= First && std::isfinite(Degrees)) {
    const double step = Degrees / 180.0 * kPi / (Last - First + 1);
    const int top = Rows - 1;
    int m = 1;
    for (int j = First + 1; j <= top; ++j) {
      const double c = std::cos(m * step), s = std::sin(m * step);
      const int lastCol = j < top ? Cols - 1 : 0;  // the top pole lives in column 0
      for (int i = 0; i <= lastCol; ++i) Turn(cs.CP[i][j], c, s);
      if (j < Last) ++m;
    }
  }
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

void MirvostanFitParabola(double& A, double& B, float x1, float z1, float x2, float z2) {
  const double d = double{x2} * x2 - double{x1} * x1;
  if (std::fabs(d) <= 1e-12) {
    A = 0.0;
    B = z1;
    return;
  }
  A = (double{z2} - z1) / d;
  B = (double{x2} * x2 * z1 - double{x1} * x1 * z2) / d;
  if (B > 0.0) {
    A = 0.0;
    B = z1;
  }
}

void MirvostanCushion(TSPCtrlState& cs) {
  // The preset is laid out for the 32 distinct columns and 33 rows of 33 x 33.
  if (Cols != 33 || Rows != 33) return;
  auto& cp = cs.CP;
  double a = 0.0, b = 0.0;
  MirvostanFitParabola(a, b, cp[0][4].x, cp[0][4].z, cp[0][2].x, cp[0][2].z);
  const double r4 = std::hypot(double{cp[0][4].x}, double{cp[0][4].y});
  auto theta = [](int i) { return 2.0 * kPi * i / 32.0; };
  for (int k = 1; k <= 4; ++k) {
    const double r = k * r4 / 4.0;
    for (int i = 0; i <= 32; ++i) {
      const float x = static_cast<float>(r * std::cos(theta(i)));
      cp[i][k] = {x, 0.0f, static_cast<float>(double{x} * x * a + b)};
    }
  }
  for (int i = 0; i <= 32; ++i) {
    cp[i][0].z = static_cast<float>(b);
    cp[i][4].z = static_cast<float>(double{cp[i][4].x} * cp[i][4].x * a + b);
  }
  for (int k = 5; k <= 16; ++k) {
    const double xk = cp[0][k].x, zk = cp[0][k].z;
    const double t = (k - 4) * kPi / 24.0;
    const double y = -b * std::sin(t), zc = b * std::cos(t);
    const double zm = (zk + zc) / 2.0, za = zk - zm;
    for (int i = 0; i <= 32; ++i)
      cp[i][k] = {static_cast<float>(xk * std::cos(theta(i))), static_cast<float>(y * std::sin(theta(i))),
                  static_cast<float>(zm + za * std::cos(2.0 * theta(i)))};
  }
  for (int i = 0; i <= 32; ++i) cp[i][16].z = 0.0f;
  for (int k = 17; k <= 32; ++k)
    for (int i = 0; i <= 32; ++i) cp[i][k] = {cp[i][32 - k].x, cp[i][32 - k].y, -cp[i][32 - k].z};
  ClampPoints(cp);
  UpdateCtrlState(cs);
}

}  // namespace tarven
