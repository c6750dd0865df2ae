// The extrusion page: the bottom cap (rows 0 .. CapRows of every column) seen
// from above, its rim (row CapRows) the cross-section; the top cap repeats it
// in reverse row order and the side rows repeat the rim. Plain procedures on
// the live model; no state of their own. They read ViewLevel, Zoom,
// PointerSize, SnapGrid, Symmetry, ShowBackground[1] and the grid variables
// Cols, Rows, CapRows and HalfCol.
//
// Screen mapping at Z = Zoom: X = MirvostanScreenPos(x), Y = MirvostanScreenPos(y),
// so +x runs to the left and +y upwards, the axis at (127 Z, 127 Z).
// Shown points: row j and column i both multiples of ViewLevel, j <= CapRows
// (the seam column Cols - 1 included). Drawing, picking, the rubber band and
// Select All work on those only.
#pragma once

#include <QImage>
#include <cstdint>

#include "uSculptedPrim.h"

namespace tarven {

// ---- drawing, picking and moving ----

// Pixel of v on either axis: Round(float32(CoordToUnitsFlipped(v) * Zoom)),
// halves to even. Saturates at the int32 range; NaN gives 0.
int32_t MirvostanScreenPos(float v);

// Paints the whole page onto `image` (255 * Zoom pixels square): background
// or white with the shaded cross-section, the snap grid, the four half axes,
// the shown rings and spokes, and one mark per shown point. `background` is
// the extrusion page's picture.
void MirvostanDraw(const TSPCtrlState& cs, QImage& image, const QImage& background);

// Hit test at image pixel (X, Y): at most one hit per shown ring, the
// outermost hit ring deciding. Without Add, unless that point was selected
// already, every other shown point is deselected. Then UpdateCtrlState and
// CopyCPToDP. True when a shown point was hit.
bool MirvostanPointDown(TSPCtrlState& cs, int32_t X, int32_t Y, bool Add);

// Selects the shown points inside the box with corners (X0, Y0), (X1, Y1)
// in any order, edges included; without Add the whole grid's flags are
// cleared first. Then UpdateCtrlState and CopyCPToDP.
void MirvostanSelectRect(TSPCtrlState& cs, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool Add);

// Moves every selected bottom-cap point (shown or not) from DP by DX, DY
// (1/127 units; DX > 0 lowers x, DY > 0 raises y), snapping after each when
// SnapGrid > 0, and writes the Symmetry images into unselected points of the
// same ring. Then MirvostanUpdateRings, ClampPoints and UpdateCtrlState.
// The whole used grid starts over from DP, so the moves of one drag do not
// accumulate: the model depends on the last delta only.
void MirvostanMove(TSPCtrlState& cs, int32_t DX, int32_t DY);

// Clears every flag of the used grid and selects the shown points; then
// UpdateCtrlState and CopyCPToDP.
void MirvostanSelectAll(TSPCtrlState& cs);

// Puts a moved pole back on the axis and lets the top cap and the side rows
// follow the bottom-cap points that differ from DP (exact float32 tests).
// Seam and pole copies are left to UpdateCtrlState; no clamping.
void MirvostanUpdateRings(TSPCtrlState& cs);

// Gives CP of the target the turn and scale about the z axis that carried
// the source from DP to CP, applied to the target's DP (z untouched).
void MirvostanFollowPoint(TSPCtrlState& cs, int32_t SrcCol, int32_t SrcRow, int32_t DstCol, int32_t DstRow);

// After a load that filled rows 0 .. CapRows: the top cap takes the x and y
// of its bottom rows, the side rows those of the rim, the seam of the side
// rows repeats column 0. Writes only CP; no clamping.
void MirvostanBuildGrid(TControlPoints& cp);

// ---- point operations and presets ----

// Turns the selected bottom-cap points by Degrees (from +x towards +y) about
// (GP.x, GP.y); then the follow pass, ClampPoints and UpdateCtrlState.
void MirvostanRotate(TSPCtrlState& cs, int32_t Degrees);

// Gives the selected bottom-cap points GP.x (Vertical) or GP.y; then the
// follow pass, ClampPoints and UpdateCtrlState.
void MirvostanAlign(TSPCtrlState& cs, bool Vertical);

// Per bottom-cap ring: a fully selected ring becomes a circle about GP of
// the mean distance, column 0 on its +x side; one selected cyclic run is
// spaced evenly on the chord between its ends; anything else stays. Then
// the follow pass, ClampPoints and UpdateCtrlState.
void MirvostanEqualIntervals(TSPCtrlState& cs);

// Rings 1 .. CapRows become regular polygons of Sides (3..8) sides, each of
// the radius of its start column (0 from a vertex, else 16 with the polygon
// turned by pi / Sides and half a turn). Sides outside 3..8 change nothing.
void MirvostanShapePillar(TSPCtrlState& cs, int32_t Sides, bool FromVertex);

// Turns the rows above First about the z axis: row j of First+1 .. Last by
// (j - First) steps of Degrees / (Last - First + 1), every row above Last by
// the last of those, the top pole only in column 0. First and Last are
// swapped when reversed and clamped to the grid; then ClampPoints and
// UpdateCtrlState. A range that lies wholly outside the grid, or a Degrees
// that is not finite, turns nothing.
void MirvostanTwist(TSPCtrlState& cs, int32_t First, int32_t Last, double Degrees);

// z = A x^2 + B through (x1, z1) and (x2, z2); the flat line A = 0, B = z1
// when both lie at the same distance from the axis or the apex is above 0.
void MirvostanFitParabola(double& A, double& B, float x1, float z1, float x2, float z2);

// The cushion preset of the 33 x 33 grid, built from column 0's profile;
// then ClampPoints and UpdateCtrlState. Any other grid is left unchanged.
void MirvostanCushion(TSPCtrlState& cs);

// ---- optimize ----

struct TOptimizePoint {
  double x;
  double y;
};

// Work points of the bottom cap for one run of MirvostanOptimize: ring 0 is
// the centre (P[0][0] only), ring CapRows the rim; columns 0 .. Cols - 2.
struct TOptimizeGrid {
  TOptimizePoint P[kMaxGrid][9];
  bool Known[kMaxGrid][9];
};

// Rebuilds the inner rings from the rim, the centre at (0, 0); x and y only.
// Then the follow pass, ClampPoints and UpdateCtrlState.
void MirvostanOptimize(TSPCtrlState& cs);

// Centre and rim into the work grid, the inner rings marked open.
void MirvostanOptimizeInit(const TControlPoints& cp, TOptimizeGrid& g);

// One pass over ring Ring (1 .. CapRows): its open points become the mean of
// their neighbours, and every column whose spoke is free gets its inner
// points on the spoke.
void MirvostanOptimizeRing(TOptimizeGrid& g, int32_t Ring);

// True when the spoke from the centre to P[Col][Ring] crosses no edge of ring Ring.
bool MirvostanSpokeFree(const TOptimizeGrid& g, int32_t Col, int32_t Ring);

// True when segments AB and CD cross strictly (touching or collinear: false).
bool MirvostanSegmentsCross(const TOptimizePoint& A, const TOptimizePoint& B, const TOptimizePoint& C,
                            const TOptimizePoint& D);

// Centre (every column) and rings 1 .. CapRows back into CP, x and y only.
void MirvostanOptimizeStore(const TOptimizeGrid& g, TControlPoints& cp);

}  // namespace tarven
