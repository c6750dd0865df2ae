// The bend page's point operations and pillar presets.
#include <cmath>
#include <numbers>

#include "uProfilePage.h"
#include "uSculptedZelk.h"
#include "uSideCounts.h"

namespace tarven {

namespace {

constexpr double kPi = std::numbers::pi;

// Calls f(p) for every selected edit point of column c, rows bottom to top.
template <typename F>
void ForSelectedInColumn(TSPCtrlState& cs, int c, F&& f) {
  // Runs over every row, poles and hidden rows included, so the operations built on it also change
  // points the page does not show.
  for (int j = 0; j <= Rows - 1; ++j)
    if (cs.SP[c][j]) f(cs.CP[c][j]);
}

}  // namespace

// Rings are carried first, from the unclamped edit points and DP, and clamped after, so a ring
// pushed past the range is brought back along with its edit points.
void ZelkFollowRings(TSPCtrlState& cs) {
  ZelkUpdateRings(cs);
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

void ZelkRotate(TSPCtrlState& cs, int32_t degrees) {
  // For 90 degrees, c = 0 and s = 1: a point at dx = 1, dz = 0 from the pivot goes to dx = 0, dz =
  // 1.
  const double a = degrees * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const TVector3f g = cs.GP;  // the pivot as it was before any point turned
  for (int col : {0, HalfCol})
    ForSelectedInColumn(cs, col, [&](TVector3f& p) {
      const double dx = double{p.x} - g.x, dz = double{p.z} - g.z;
      p.x = static_cast<float>(g.x + c * dx - s * dz);
      p.z = static_cast<float>(g.z + s * dx + c * dz);
    });
  ZelkFollowRings(cs);
}

void ZelkAlign(TSPCtrlState& cs, bool vertical) {
  int count[2] = {0, 0}, last[2] = {-1, -1};
  const int columns[2] = {0, HalfCol};
  for (int k = 0; k < 2; ++k) {
    const int c = columns[k];
    double sumX = 0.0, sumZ = 0.0;
    for (int j = 0; j <= Rows - 1; ++j) {
      if (!cs.SP[c][j]) continue;
      ++count[k];
      last[k] = j;
      sumX += cs.CP[c][j].x;
      sumZ += cs.CP[c][j].z;
    }
    // A single selected point is its own mean, so only columns with two or more selected points
    // change; x values 0.2 and 0.4 both become 0.3.
    if (count[k] > 1) {
      const float mean = static_cast<float>((vertical ? sumX : sumZ) / count[k]);
      ForSelectedInColumn(cs, c, [&](TVector3f& p) { (vertical ? p.x : p.z) = mean; });
    }
  }
  // One selected point in each column, both in one row: the pair's own mean.
  if (count[0] == 1 && count[1] == 1 && last[0] == last[1]) {
    // Reached only when neither column was averaged above, so both points still hold their own
    // values.
    TVector3f& p0 = cs.CP[0][last[0]];
    TVector3f& pH = cs.CP[HalfCol][last[0]];
    if (vertical)
      p0.x = pH.x = static_cast<float>((double{p0.x} + pH.x) / 2.0);
    else
      p0.z = pH.z = static_cast<float>((double{p0.z} + pH.z) / 2.0);
  }
  ZelkFollowRings(cs);
}

void ZelkSelectedRange(const TSPCtrlState& cs, int32_t column, int32_t& count, int32_t& first, int32_t& last) {
  count = 0;
  first = -1;
  last = -1;
  if (column < 0 || column >= Cols) return;
  for (int j = 0; j <= Rows - 1; ++j) {
    if (!cs.SP[column][j]) continue;
    if (count == 0) first = j;
    last = j;
    ++count;
  }
}

void ZelkEqualIntervals(TSPCtrlState& cs) {
  for (int c : {0, HalfCol}) {
    int32_t count = 0, first = -1, last = -1;
    ZelkSelectedRange(cs, c, count, first, last);
    // With two or fewer selected points, the ends are all of them, and nothing lies between.
    if (count <= 2) continue;
    const int n = count - 1;
    // The ends are copied before the rewrite. The k-th selected point goes k/n of the way, spaced
    // by its order among the selected points, not by row: count 4, a.x = 0 and b.x = 0.9 give 0,
    // 0.3, 0.6 and 0.9.
    const TVector3f a = cs.CP[c][first], b = cs.CP[c][last];
    int k = 0;
    ForSelectedInColumn(cs, c, [&](TVector3f& p) {
      p.x = static_cast<float>((double(n - k) * a.x + double(k) * b.x) / n);
      p.z = static_cast<float>((double(n - k) * a.z + double(k) * b.z) / n);
      ++k;
    });
  }
  ZelkFollowRings(cs);
}

void ZelkSameWidth(TSPCtrlState& cs) {
  auto width = [&](int j) {
    // Width is measured in the xz plane only; a difference in y does not count.
    return std::hypot(double{cs.CP[0][j].x} - cs.CP[HalfCol][j].x, double{cs.CP[0][j].z} - cs.CP[HalfCol][j].z);
  };
  auto paired = [&](int j) { return cs.SP[0][j] && cs.SP[HalfCol][j]; };
  double sum = 0.0;
  int n = 0;
  for (int j = 1; j <= Rows - 2; ++j)
    if (paired(j)) {
      sum += width(j);
      ++n;
    }
  // With one paired row, that row would be set to its own width, so nothing changes.
  if (n > 1) {
    const double w = sum / n;
    for (int j = 1; j <= Rows - 2; ++j) {
      if (!paired(j)) continue;
      const double d = width(j);
      if (!(d > 0.0)) continue;  // a row of width 0 has no direction to widen along
      TVector3f& p0 = cs.CP[0][j];
      TVector3f& pH = cs.CP[HalfCol][j];
      // The midpoint and the width come from the row before either point moves. Each point keeps
      // its direction from the midpoint, so d = 0.4 and w = 0.6 move a point 0.2 from the midpoint
      // to 0.3.
      const double mx = (double{p0.x} + pH.x) / 2.0, mz = (double{p0.z} + pH.z) / 2.0;
      for (TVector3f* p : {&p0, &pH}) {
        p->x = static_cast<float>(mx + (p->x - mx) / d * w);
        p->z = static_cast<float>(mz + (p->z - mz) / d * w);
      }
    }
  }
  ZelkFollowRings(cs);
}

void ZelkShapePillar(TSPCtrlState& cs, int32_t sides, bool fromVertex) {
  // An unknown grid or side count returns before the poles are copied, so the model is unchanged
  // and SpreadPolygonSides always fills ring below.
  if (sides < 3 || sides > 8 || SideCountsGrid(Cols) < 0) return;
  // Start column 16 on every grid size, not HalfCol.
  const int start = fromVertex ? 0 : 16;
  const double phase = fromVertex ? 0.0 : kPi / sides;
  // A sign of -1 negates both ring coordinates, which gives the half turn about the centre.
  const double sign = fromVertex ? 1.0 : -1.0;
  CopyPolesToColumns(cs.CP);
  TPolygonPoint ring[kMaxGrid];
  for (int j = 1; j <= Rows - 2; ++j) {
    // The frame of the ring as it stands, before its edit points are rewritten.
    const TZelkRingFrame f = ZelkRingFrame(cs.CP[0][j], cs.CP[HalfCol][j]);
    SpreadPolygonSides(sides, f.r, phase, start, ring);
    const double cosPhi = std::cos(f.phi), sinPhi = std::sin(f.phi);
    for (int i = 0; i <= Cols - 2; ++i) {
      const double u = static_cast<float>(ring[i].x), v = static_cast<float>(ring[i].y);
      cs.CP[i][j] = {static_cast<float>(f.M.x + sign * u * cosPhi), static_cast<float>(f.M.y + sign * v),
                     static_cast<float>(f.M.z + sign * u * sinPhi)};
    }
    cs.CP[Cols - 1][j] = cs.CP[0][j];
  }
  // No ring update follows: the rings were just rebuilt from their frames, and DP and the flags
  // stay as they were.
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

}  // namespace tarven
