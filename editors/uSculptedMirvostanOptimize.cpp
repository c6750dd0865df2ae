// Extrusion page: Optimize rebuilds the inner rings of the bottom cap from
// its rim, on straight spokes where the rim lets the centre see them.
#include "uSculptedMirvostan.h"

namespace tarven {

namespace {

// Number of rings the work grid holds beyond the centre.
constexpr int kWorkRings = 8;

int RingCount() { return CapRows < kWorkRings ? CapRows : kWorkRings; }

}  // namespace

void MirvostanOptimize(TSPCtrlState& cs) {
  TOptimizeGrid g;
  MirvostanOptimizeInit(cs.CP, g);
  for (int ring = RingCount(); ring >= 1; --ring) MirvostanOptimizeRing(g, ring);
  MirvostanOptimizeStore(g, cs.CP);
  MirvostanUpdateRings(cs);
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

void MirvostanOptimizeInit(const TControlPoints& cp, TOptimizeGrid& g) {
  const int rim = RingCount();
  g.P[0][0] = {0.0, 0.0};
  g.Known[0][0] = true;
  for (int r = 1; r <= rim - 1; ++r)
    for (int c = 0; c <= Cols - 2; ++c) g.Known[c][r] = false;
  for (int c = 0; c <= Cols - 2; ++c) {
    g.P[c][rim] = {cp[c][rim].x, cp[c][rim].y};
    g.Known[c][rim] = true;
  }
}

void MirvostanOptimizeRing(TOptimizeGrid& g, int32_t Ring) {
  if (Ring < 1 || Ring > RingCount()) return;
  const int n = Cols - 1;
  // Every open point of the ring is computed first, in column order, so
  // that the spoke tests below see the whole ring. A point's previous
  // neighbour is then usually known in this ring; the next one falls back
  // to the ring outside, which is complete.
  for (int k = 0; k < n; ++k) {
    if (g.Known[k][Ring]) continue;
    const int prev = (k + n - 1) % n, next = (k + 1) % n;
    const TOptimizePoint& pp = g.Known[prev][Ring] ? g.P[prev][Ring] : g.P[prev][Ring + 1];
    const TOptimizePoint& pn = g.Known[next][Ring] ? g.P[next][Ring] : g.P[next][Ring + 1];
    g.P[k][Ring] = {(pp.x + pn.x) / 2.0, (pp.y + pn.y) / 2.0};
    g.Known[k][Ring] = true;
  }
  if (Ring < 2) return;
  for (int k = 0; k < n; ++k) {
    if (g.Known[k][Ring - 1] || !MirvostanSpokeFree(g, k, Ring)) continue;
    const TOptimizePoint& out = g.P[k][Ring];
    for (int i = 1; i <= Ring - 1; ++i) {
      g.P[k][i] = {i * out.x / Ring, i * out.y / Ring};
      g.Known[k][i] = true;
    }
  }
}

bool MirvostanSpokeFree(const TOptimizeGrid& g, int32_t Col, int32_t Ring) {
  const int n = Cols - 1;
  if (Col < 0 || Col >= n || Ring < 1 || Ring > kWorkRings) return false;
  const TOptimizePoint& centre = g.P[0][0];
  const TOptimizePoint& end = g.P[Col][Ring];
  for (int k = 0; k < n; ++k)
    if (MirvostanSegmentsCross(centre, end, g.P[k][Ring], g.P[(k + 1) % n][Ring])) return false;
  return true;
}

bool MirvostanSegmentsCross(const TOptimizePoint& A, const TOptimizePoint& B, const TOptimizePoint& C,
                            const TOptimizePoint& D) {
  const double s1 = (A.x - B.x) * (C.y - A.y) + (A.y - B.y) * (A.x - C.x);
  const double s2 = (A.x - B.x) * (D.y - A.y) + (A.y - B.y) * (A.x - D.x);
  if (s1 * s2 >= 0.0) return false;
  const double t1 = (C.x - D.x) * (A.y - C.y) + (C.y - D.y) * (C.x - A.x);
  const double t2 = (C.x - D.x) * (B.y - C.y) + (C.y - D.y) * (C.x - B.x);
  return t1 * t2 < 0.0;
}

void MirvostanOptimizeStore(const TOptimizeGrid& g, TControlPoints& cp) {
  for (int c = 0; c <= Cols - 2; ++c) {
    cp[c][0].x = static_cast<float>(g.P[0][0].x);
    cp[c][0].y = static_cast<float>(g.P[0][0].y);
  }
  for (int r = 1; r <= RingCount(); ++r)
    for (int c = 0; c <= Cols - 2; ++c) {
      cp[c][r].x = static_cast<float>(g.P[c][r].x);
      cp[c][r].y = static_cast<float>(g.P[c][r].y);
    }
}

}  // namespace tarven
