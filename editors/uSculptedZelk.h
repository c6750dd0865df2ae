// The bend page: two side curves, column 0 and column HalfCol, drawn in the
// xz plane; every ring between the poles stands on the diameter from its
// point in column 0 to its point in column HalfCol. Plain procedures on the
// live model; no state of their own. They read ViewLevel, Zoom, PointerSize,
// SnapGrid, ShowBackground[2], Cols, Rows and HalfCol.
//
// Shown rows are 0, V, 2V, ... and Rows - 1 with V = ViewLevel; drawing,
// picking, the rubber band, the move and Select All work on the shown points
// of the two edit columns only. The point operations work on every row.
// Screen mapping at Z = Zoom: X = ZelkScreenX(x) (+x to the left),
// Y = CoordToScreen(z) (+z downwards).
#pragma once

#include <QImage>
#include <cstdint>

#include "uProfilePage.h"
#include "uSculptedPrim.h"

namespace tarven {

// A ring's frame, from its two edit points P0 (column 0) and PH (column
// HalfCol): centre M = (P0 + PH) / 2 rounded to float32, radius r = |P0 - M|
// in three dimensions, and the diameter's direction phi = atan2(P0.z - M.z,
// P0.x - M.x) in the xz plane. The ring lies in the plane through M spanned
// by e1 = (cos phi, 0, sin phi) and +y; column i of a circle sits at the
// angle 2 pi i / (Cols - 1) from e1 towards +y.
struct TZelkRingFrame {
  TVector3f M;
  double r;
  double phi;
};

TZelkRingFrame ZelkRingFrame(const TVector3f& p0, const TVector3f& pH);

// ---- drawing, picking and moving ----

// Screen X of a model x: Round((127 - 127x) * Zoom) of the product in double
// precision, halves to even. Saturates at the int32 range; NaN gives 0.
int32_t ZelkScreenX(float x);

// Pixel position of a point on the bend page, (ZelkScreenX(x), CoordToScreen(z)),
// held where marks and lines around it cannot overflow.
TScreenPoint ZelkScreenOf(const TVector3f& p);

// Paints the whole page onto `image` (255 * Zoom pixels square): the
// background or white, the silhouette between the two side curves, the snap
// grid, the outline, the rungs of the shown rows and one mark per shown edit
// point. `background` is the bend page's picture. The model is not changed.
void ZelkDraw(const TSPCtrlState& cs, QImage& image, const QImage& background);

// Hit test at image pixel (X, Y) with tolerance PointerSize, scanning the
// shown rows from the top pole down, column 0 before column HalfCol, at most
// one hit per row; every hit point is selected. Without Add the page's other
// shown points are then deselected, unless the last hit was already
// selected. Then UpdateCtrlState and CopyCPToDP. True when a point was hit.
bool ZelkPointDown(TSPCtrlState& cs, int32_t X, int32_t Y, bool Add);

// Selects the shown edit points inside the rectangle with corners (X0, Y0),
// (X1, Y1) in any order, edges included. Without Add the whole grid's flags
// are cleared first. Then UpdateCtrlState and CopyCPToDP.
void ZelkSelectRect(TSPCtrlState& cs, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool Add);

// Moves the selected shown edit points from their DP positions by
// (-DX / 127, -DY / 127) in (x, z), y kept, snapping when SnapGrid > 0; then
// ZelkUpdateRings, ClampPoints and UpdateCtrlState. The whole used grid
// starts over from DP, so the moves of one drag do not accumulate: the model
// depends on the last delta only.
void ZelkMove(TSPCtrlState& cs, int32_t DX, int32_t DY);

// Clears every flag of the used grid, selects every shown point of both
// edit columns, then UpdateCtrlState and CopyCPToDP.
void ZelkSelectAll(TSPCtrlState& cs);

// Copies the poles of column 0 to every column and rebuilds every ring as the
// circle on its diameter; the seam repeats column 0. Writes only CP; no
// clamping. A ring whose edit points coincide collapses to its centre.
void ZelkBuildGrid(TControlPoints& cp);

// For every inner row whose column-0 or column-HalfCol flag is set, carries
// the ring's DP points along with its diameter: turned about y by the change
// of direction, scaled about the centre by r / r0 and moved with the centre
// (frames from CP and DP). A ring whose DP diameter had length 0 starts again
// as the circle on the new diameter. Writes columns 0 .. Cols - 2; no
// clamping, no seal.
void ZelkUpdateRings(TSPCtrlState& cs);

// ZelkUpdateRings, ClampPoints and UpdateCtrlState: the end of every edit of
// edit points on this page.
void ZelkFollowRings(TSPCtrlState& cs);

// ---- point operations and presets ----
// Each works from CP (expecting DP = CP on entry) and, except the pillar
// preset, ends with the ring pipeline: ZelkUpdateRings, ClampPoints,
// UpdateCtrlState, also when it changed no point. They act on every row,
// shown or not, and change only x and z of edit points.

// Turns the selected edit points by `degrees` in the xz plane about
// (GP.x, GP.z), GP as held before the turn.
void ZelkRotate(TSPCtrlState& cs, int32_t degrees);

// Per edit column with more than one selected point: their common mean x
// (vertical) or z. When each column has exactly one selected point and both
// lie in one row, the pair gets its common mean instead.
void ZelkAlign(TSPCtrlState& cs, bool vertical);

// Number of selected points of `column` over rows 0 .. Rows - 1, and the
// lowest and highest selected rows (-1 and -1 when none, or when the column
// lies outside the used grid). Changes nothing.
void ZelkSelectedRange(const TSPCtrlState& cs, int32_t column, int32_t& count, int32_t& first, int32_t& last);

// Per edit column with more than two selected points: spaces them evenly on
// the straight line from the first to the last selected point; y is kept.
void ZelkEqualIntervals(TSPCtrlState& cs);

// Every inner row whose two edit points are both selected gets the mean xz
// width of those rows about its own midpoint and direction, when there are
// at least two such rows; a row of width 0 counts in the mean and stays.
void ZelkSameWidth(TSPCtrlState& cs);

// Poles copied to every column, then every ring becomes a regular polygon of
// `sides` sides (3..8) on its diameter, its columns dealt out over the sides
// as on the extrusion page: from column 0 with a corner on e1, or without
// `fromVertex` from column 16 with the polygon turned by pi / sides and then
// half a turn about the ring's centre. Then ClampPoints and UpdateCtrlState;
// no ring update; DP and the selection are not touched. Any other number
// of sides leaves the model as it is.
void ZelkShapePillar(TSPCtrlState& cs, int32_t sides, bool fromVertex);

}  // namespace tarven
