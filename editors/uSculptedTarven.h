// The lathe page: drawing, picking and moving the profile (column 0), and the
// rings that follow it. Plain procedures on the live model; no state of their
// own. They read ViewLevel, Zoom, PointerSize, SnapGrid, ShowBackground[0],
// Cols and Rows.
//
// Shown rows are 0, V, 2V, ... and Rows - 1 with V = ViewLevel; drawing,
// picking, the rubber band, the move and Select All work on those only.
// Screen mapping at Z = Zoom: X = Round((127 * radius + 127) * Z),
// Y = CoordToScreen(z); the mirror of X about the axis is 254 * Z - X.
#pragma once

#include <QImage>
#include <cmath>
#include <cstdint>

#include "uSculptedPrim.h"

namespace tarven {

// Distance of a point from the z axis, in double from its float32 x and y.
inline double TarvenRadius(const TVector3f& p) {
  const double x = p.x, y = p.y;
  return std::sqrt(x * x + y * y);
}

// Screen X of a point with these coordinates: its distance from the z axis
// mapped to the right of the axis. Saturates at the int32 range; NaN gives 0.
int32_t TarvenScreenX(float x, float y);

// Paints the whole page onto `image` (255 * Zoom pixels square): the
// background or white, the silhouette, the snap grid, the axis, the profile
// and one mark per shown row. `background` is the lathe page's picture.
void TarvenDraw(const TSPCtrlState& cs, QImage& image, const QImage& background);

// Hit test at image pixel (X, Y) with tolerance PointerSize, the higher row
// winning. Settles the selection (Add: Shift held, never deselects), then
// UpdateCtrlState and CopyCPToDP. True when a profile point was hit.
bool TarvenPointDown(TSPCtrlState& cs, int32_t X, int32_t Y, bool Add);

// Selects the shown profile points inside the rectangle with corners
// (X0, Y0), (X1, Y1) in any order, edges included. Without Add the whole
// grid's flags are cleared first. Then UpdateCtrlState and CopyCPToDP.
void TarvenSelectRect(TSPCtrlState& cs, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool Add);

// Moves the selected shown profile points from their DP positions by DX, DY
// (1/127 units; DX away from the axis, DY lowers z), snapping each when
// SnapGrid > 0, then TarvenUpdateRings, ClampPoints and UpdateCtrlState.
// Calls with the same deltas give the same result: nothing accumulates.
void TarvenMove(TSPCtrlState& cs, int32_t DX, int32_t DY);

// Gives CP[0][J] the distance R from the axis: its CP direction scaled by
// R over the DP radius, or (R, 0) when DP lies on the axis. Writes only
// CP[0][J].x and .y; no clamping.
void TarvenSetRadius(TSPCtrlState& cs, int32_t J, double R);

// Pins selected poles to the axis and, for each selected inner row, scales
// its DP ring about the axis to the CP profile radius and height (a regular
// circle when the DP profile point lay on the axis). Columns 0 and Cols - 1
// are not written; no clamping.
void TarvenUpdateRings(TSPCtrlState& cs);

// Clears every flag of the used grid, selects every shown profile point,
// then UpdateCtrlState and CopyCPToDP.
void TarvenSelectAll(TSPCtrlState& cs);

// Builds every column from the profile in column 0: poles copied, each ring
// keeps its columns' directions with the profile radius and height, the seam
// repeats column 0. Writes only CP; no clamping.
void TarvenBuildGrid(TControlPoints& cp);

}  // namespace tarven
