/*
 * Point operations and profile presets of the lathe page, each rewriting rows of the profile in
 * column 0 of CP and then letting the rings follow. Edits of the selected rows end in FinishEdit.
 * The presets select the whole profile so that TarvenUpdateRings rescales every ring, and clear
 * the flags again before clamping. The flip copies the whole grid through FlipBuffer and skips the
 * ring update.
 */
#include "uSculptedTarvenOps.h"

#include <cmath>
#include <numbers>

#include "uSculptedTarven.h"

namespace tarven {

TControlPoints FlipBuffer;

namespace {

constexpr double kPi = std::numbers::pi;

// The lathe edit pipeline: rings follow the profile, clamp, seal and recount.
void FinishEdit(TSPCtrlState& cs) {
  // Clamping follows the ring update so that the ring points it writes are clamped too.
  TarvenUpdateRings(cs);
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

void SelectProfile(TSPCtrlState& cs, bool on) {
  for (int j = 0; j < Rows; ++j) cs.SP[0][j] = on ? 1 : 0;
}

double ProfileRadius(const TSPCtrlState& cs, int j) { return TarvenRadius(cs.CP[0][j]); }

// Profile row j at distance r from the axis and height z.
void PlaceRow(TSPCtrlState& cs, int j, double r, double z) {
  TarvenSetRadius(cs, j, r);
  cs.CP[0][j].z = static_cast<float>(z);
}

}  // namespace

void TarvenRotate(TSPCtrlState& cs, int32_t Degrees) {
  const double a = Degrees * kPi / 180.0;
  const double ca = std::cos(a), sa = std::sin(a);
  const double rG = TarvenRadius(cs.GP);
  const double zG = cs.GP.z;
  for (int j = 0; j < Rows; ++j) {
    if (!cs.SP[0][j]) continue;
    // The radius is measured on DP, the position before the edit, while z comes from CP. At 90
    // degrees, ca is 0 and sa is 1, so the point goes to radius rG - w and height zG + u.
    const double u = TarvenRadius(cs.DP[0][j]) - rG;
    const double w = cs.CP[0][j].z - zG;
    PlaceRow(cs, j, rG + u * ca - w * sa, zG + u * sa + w * ca);
  }
  FinishEdit(cs);
}

void TarvenAlign(TSPCtrlState& cs, bool Vertical) {
  const double rG = TarvenRadius(cs.GP);
  for (int j = 0; j < Rows; ++j) {
    if (!cs.SP[0][j]) continue;
    if (Vertical)
      TarvenSetRadius(cs, j, rG);
    else
      cs.CP[0][j].z = cs.GP.z;
  }
  FinishEdit(cs);
}

void TarvenSelectedRange(const TSPCtrlState& cs, int32_t& Count, int32_t& First, int32_t& Last) {
  Count = 0;
  First = -1;
  Last = -1;
  for (int j = 0; j < Rows; ++j) {
    if (!cs.SP[0][j]) continue;
    if (First == -1) First = j;
    Last = j;
    ++Count;
  }
}

void TarvenEqualIntervals(TSPCtrlState& cs) {
  int32_t n = 0, first = -1, last = -1;
  TarvenSelectedRange(cs, n, first, last);
  if (n > 2) {
    // Steps are counted by selected rows. With rows 2, 4 and 7 selected, m is 2 and row 4 lands on
    // the midpoint of rows 2 and 7.
    const double m = n - 1;
    const double rF = ProfileRadius(cs, first), rL = ProfileRadius(cs, last);
    const double zF = cs.CP[0][first].z, zL = cs.CP[0][last].z;
    int i = 0;
    for (int j = first; j <= last; ++j) {
      if (!cs.SP[0][j]) continue;
      PlaceRow(cs, j, ((m - i) * rF + i * rL) / m, ((m - i) * zF + i * zL) / m);
      ++i;
    }
  }
  FinishEdit(cs);
}

void TarvenFlip(TSPCtrlState& cs) {
  // The copy is needed because each point is read from its mirrored position, which the in-place
  // writes would already have overwritten.
  for (int i = 0; i < Cols; ++i)
    for (int j = 0; j < Rows; ++j) FlipBuffer[i][j] = cs.CP[i][j];
  for (int i = 0; i < Cols; ++i)
    for (int j = 0; j < Rows; ++j) {
      const TVector3f& p = FlipBuffer[Cols - 1 - i][Rows - 1 - j];
      cs.CP[i][j] = {-p.x, p.y, -p.z};
    }
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

void TarvenBevel(TSPCtrlState& cs, int32_t Kind) {
  if (Kind != 1) return;
  const double s = std::numbers::sqrt2;
  const int c = CapRows;
  const int t = Rows - 1 - c;
  // The weights (s - 1) / s, about 0.293, and 1 / s, about 0.707, add up to 1. Each rim coordinate
  // therefore lies between those of its two neighbours.
  SelectProfile(cs, true);
  // Each rim point: its radius mostly from the side neighbour, its z mostly
  // from the cap neighbour.
  PlaceRow(cs, c, ((s - 1) * ProfileRadius(cs, c - 1) + ProfileRadius(cs, c + 1)) / s,
           ((s - 1) * cs.CP[0][c + 1].z + cs.CP[0][c - 1].z) / s);
  PlaceRow(cs, t, ((s - 1) * ProfileRadius(cs, t + 1) + ProfileRadius(cs, t - 1)) / s,
           ((s - 1) * cs.CP[0][t - 1].z + cs.CP[0][t + 1].z) / s);
  TarvenUpdateRings(cs);
  SelectProfile(cs, false);
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

void TarvenShapeBall(TSPCtrlState& cs, int32_t Kind) {
  if (Kind < 0 || Kind > 2) return;
  const int c = CapRows;
  const int top = Rows - 1;
  const double R = ProfileRadius(cs, c);
  const double span = top - c;  // rows from the bottom rim to the top pole
  SelectProfile(cs, true);
  switch (Kind) {
    case 0:
      for (int j = 0; j <= top; ++j) {
        // The rows spread over half a turn: row 0 sits on the axis at z -R, and the top row
        // returns to the axis at z R.
        const double a = j * kPi / top;
        PlaceRow(cs, j, R * std::sin(a), -R * std::cos(a));
      }
      break;
    case 1:
      for (int j = 0; j <= c; ++j) cs.CP[0][j].z = 0.0f;
      for (int j = c; j <= top; ++j) {
        // a runs from pi/2 at row CapRows, at radius R and z 0, to pi at the top pole, at radius
        // near 0 and z R.
        const double a = ((j - c) / span + 1.0) * kPi / 2.0;
        PlaceRow(cs, j, R * std::sin(a), -R * std::cos(a));
      }
      break;
    default:
      for (int j = 0; j <= c; ++j) cs.CP[0][j].z = -1.0f;
      for (int j = c; j <= top; ++j) {
        // u falls from 1 at row CapRows, at radius R and z -1, to 0 at the top, on the axis at z
        // 1. Rows below CapRows keep their radius.
        const double u = (top - j) / span;
        PlaceRow(cs, j, R * u, 1.0 - 2.0 * u);
      }
      break;
  }
  TarvenUpdateRings(cs);
  SelectProfile(cs, false);
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

}  // namespace tarven
