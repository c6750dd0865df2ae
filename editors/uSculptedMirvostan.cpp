// Extrusion page: picking, the rubber band, the drag move with its symmetry
// images, the follow rule of the dependent rows and the grid builder.
#include "uSculptedMirvostan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "uEditorCanvas.h"
#include "uProfilePage.h"
#include "uReg.h"
#include "uSculptedMirvostanShown.h"

namespace tarven {

namespace {

// Compares only x and y; z is ignored.
bool SameXY(const TVector3f& a, const TVector3f& b) { return a.x == b.x && a.y == b.y; }

// Writes (x, y) into CP[col][j] unless that point is selected itself.
void PutImage(TSPCtrlState& cs, int col, int j, float x, float y) {
  // A selected image point is skipped, because it moves by its own drag delta.
  if (cs.SP[col][j]) return;
  cs.CP[col][j].x = x;
  cs.CP[col][j].y = y;
}

}  // namespace

int32_t MirvostanScreenPos(float v) { return RoundPixel(static_cast<double>(CoordToUnitsFlipped(v)) * Zoom); }

// Returns whether any point was hit. Within a row, only the first column hit is selected; every
// shown cap row can add one hit, and the last one visited sets hitCol, hitRow and hitWasSelected.
bool MirvostanPointDown(TSPCtrlState& cs, int32_t X, int32_t Y, bool Add) {
  bool result = false;
  bool hitWasSelected = false;
  int hitCol = -1, hitRow = -1;
  const int v = ShownStep();
  ForShownCapRows([&](int j) {
    for (int i = 0; i <= Cols - 1; i += v) {
      if (!NearPointer(MirvostanScreenOf(cs.CP[i][j]), X, Y)) continue;
      // The outermost ring hit so far decides.
      hitWasSelected = cs.SP[i][j] != 0;
      hitCol = i;
      hitRow = j;
      cs.SP[i][j] = 1;
      result = true;
      break;
    }
  });
  EndPointDown(cs, Add, hitWasSelected, hitCol, hitRow, [](auto&& f) { ForShownCapPoints(f); });
  return result;
}

void MirvostanSelectRect(TSPCtrlState& cs, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool Add) {
  SelectInRect(cs, X0, Y0, X1, Y1, Add, [](auto&& f) { ForShownCapPoints(f); }, MirvostanScreenOf);
}

void MirvostanSelectAll(TSPCtrlState& cs) {
  SelectAllShown(cs, [](auto&& f) { ForShownCapPoints(f); });
}

void MirvostanMove(TSPCtrlState& cs, int32_t DX, int32_t DY) {
  // The follow pass rewrites only rows whose source differs from DP, so rows
  // an earlier move of the drag wrote must start over from DP as well.
  CopyDPToCP(cs);
  const int n = Cols - 1;
  const int h = HalfCol;
  // x is subtracted and y added, matching the flipped screen mapping of MirvostanScreenPos.
  const double dx = DX / 127.0, dy = DY / 127.0;
  for (int j = 0; j <= CapRows; ++j) {
    for (int i = 0; i <= n; ++i) {
      if (!cs.SP[i][j]) continue;
      const TVector3f& from = cs.DP[i][j];
      cs.CP[i][j].x = static_cast<float>(from.x - dx);
      cs.CP[i][j].y = static_cast<float>(from.y + dy);
      // SnapToGrid works on the whole state, so the point is read back only after it runs.
      if (SnapGrid > 0) SnapToGrid(cs);
      const float x = cs.CP[i][j].x, y = cs.CP[i][j].y;
      // The image columns wrap modulo n. Example: with n = 8, HalfCol 4 and i = 1, case 1 writes
      // column 3 with x negated, and case 2 writes column 5 with both coordinates negated.
      switch (Symmetry) {
        case 1:
          PutImage(cs, (n - i + h) % n, j, -x, y);
          break;
        case 2:
          PutImage(cs, (i + h) % n, j, -x, -y);
          break;
        case 3:
          PutImage(cs, (i + h) % n, j, -x, -y);
          PutImage(cs, (n - i + h) % n, j, -x, y);
          PutImage(cs, (n - i) % n, j, x, -y);
          break;
        default:
          break;
      }
    }
  }
  // The follow pass runs once, after all selected points and their images have moved; clamping and
  // UpdateCtrlState come last.
  MirvostanUpdateRings(cs);
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

// A pole that moved is put back on the axis. Each changed cap point drives its mirror row top - j,
// and a changed CapRows point drives the middle rows CapRows+1 .. Rows-CapRows-2 of its column.
void MirvostanUpdateRings(TSPCtrlState& cs) {
  const int top = Rows - 1;
  for (int pole : {0, top}) {
    if (!SameXY(cs.CP[0][pole], cs.DP[0][pole])) {
      cs.CP[0][pole].x = 0.0f;
      cs.CP[0][pole].y = 0.0f;
    }
  }
  for (int j = 0; j <= CapRows; ++j)
    for (int i = 0; i <= Cols - 1; ++i)
      if (!SameXY(cs.CP[i][j], cs.DP[i][j])) MirvostanFollowPoint(cs, i, j, i, top - j);
  for (int i = 0; i <= Cols - 1; ++i) {
    if (SameXY(cs.CP[i][CapRows], cs.DP[i][CapRows])) continue;
    for (int j = CapRows + 1; j <= Rows - CapRows - 2; ++j) MirvostanFollowPoint(cs, i, CapRows, i, j);
  }
}

// Turns and scales the destination's DP by the source's change in angle and radius from DP to CP.
// Indices outside kMaxGrid do nothing, and a source at the origin in DP applies only the rotation.
void MirvostanFollowPoint(TSPCtrlState& cs, int32_t SrcCol, int32_t SrcRow, int32_t DstCol, int32_t DstRow) {
  auto inGrid = [](int32_t c, int32_t r) { return c >= 0 && c < kMaxGrid && r >= 0 && r < kMaxGrid; };
  if (!inGrid(SrcCol, SrcRow) || !inGrid(DstCol, DstRow)) return;
  const TVector3f& d = cs.DP[SrcCol][SrcRow];
  const TVector3f& c = cs.CP[SrcCol][SrcRow];
  const double x0 = d.x, y0 = d.y, x1 = c.x, y1 = c.y;
  // A point on the axis has the angle 0, whatever the signs of its zeros.
  auto angle = [](double y, double x) { return x == 0.0 && y == 0.0 ? 0.0 : std::atan2(y, x); };
  const double delta = angle(y1, x1) - angle(y0, x0);
  const double rho0 = std::sqrt(x0 * x0 + y0 * y0);
  const double rho1 = std::sqrt(x1 * x1 + y1 * y1);
  const double u = cs.DP[DstCol][DstRow].x, w = cs.DP[DstCol][DstRow].y;
  double u1 = std::cos(delta) * u - std::sin(delta) * w;
  double w1 = std::sin(delta) * u + std::cos(delta) * w;
  if (rho0 > 0.0) {
    u1 *= rho1 / rho0;
    w1 *= rho1 / rho0;
  }
  cs.CP[DstCol][DstRow].x = static_cast<float>(u1);
  cs.CP[DstCol][DstRow].y = static_cast<float>(w1);
}

// The cap rows are mirrored onto the top rows. Each middle row copies row CapRows for columns
// 0..Cols-2, then takes its last column whole, z included, from column 0.
void MirvostanBuildGrid(TControlPoints& cp) {
  const int top = Rows - 1;
  for (int j = 0; j <= CapRows; ++j)
    for (int i = 0; i <= Cols - 1; ++i) {
      cp[i][top - j].x = cp[i][j].x;
      cp[i][top - j].y = cp[i][j].y;
    }
  for (int j = CapRows + 1; j <= Rows - CapRows - 2; ++j) {
    for (int i = 0; i <= Cols - 2; ++i) {
      cp[i][j].x = cp[i][CapRows].x;
      cp[i][j].y = cp[i][CapRows].y;
    }
    cp[Cols - 1][j] = cp[0][j];
  }
}

}  // namespace tarven
