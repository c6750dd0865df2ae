// The "Bitmap" page: every grid point as one coloured cell, selection by click
// and band, and edits of the selected points by value.
//
// Cells are 28 pixels with a pitch of 29. Display column i (0..Cols-2) shows
// grid column Cols-1-i (the seam column at the left, column 0 has no cell of
// its own); display row l shows grid row l (the bottom pole at the top).
// A page position (X, Y) maps to grid column Cols-1 - X div 29 and row
// Y div 29, the divisions rounding down (positions left of or above the page
// lie outside the grid).
//
// A value n of the page (0..254) stands for the coordinate (n - 127) / 127;
// R, G and B are the values of x, y and z.
#pragma once

#include <QImage>
#include <cstdint>

#include "uFreeForm.h"
#include "uSculptedPrim.h"

namespace tarven {

constexpr int kPointGridPitch = 29;

// R, G, B := Round(float32(127v + 127)) of CP[col][row]'s x, y, z (halves to even).
void PointToRGB(const TControlPoints& CP, int32_t col, int32_t row, int32_t& R, int32_t& G, int32_t& B);

// Sizes `image` to 29(Cols-1)+1 x 29 Rows+1 (Format_RGB32) and draws the page:
// button-face ground, a blue frame around every selected point's cell, each
// cell in the colour (R, G, B) of its point, with ColumnLabel(i) and RowLabel(l)
// in DejaVu Sans whose text line (ascent plus descent) is 15 pixels high,
// black on bright cells and white on dark ones, each on an opaque box of the
// cell colour (the row label's box covers the edge of the column label).
// Labels need a QGuiApplication; without one the cells are drawn unlabelled.
void DrawPointGrid(const TSPCtrlState& cs, QImage& image);

// Selects every point of the used grid, then UpdateCtrlState and CopyCPToDP.
void SelectAllPoints(TSPCtrlState& cs);

// Click selection at page position (X, Y): a pole row gives the pole, the seam
// column gives column 0. With `toggle` the point's flag flips, otherwise it
// becomes the only selected point. Outside the grid nothing changes. Ends with
// UpdateCtrlState.
void SelectPointAt(TSPCtrlState& cs, int32_t X, int32_t Y, bool toggle);

// Band selection between two corners given in any order, clamped into the
// grid. Without `toggle` the covered points become the selection; with it each
// covered point flips exactly once. Ends with UpdateCtrlState.
void SelectPointsInRect(TSPCtrlState& cs, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool toggle);

// PointToRGB of the point under (X, Y); a position off the grid is clamped
// into it, so the result is always a real point's.
void PointRGBAt(const TControlPoints& CP, int32_t X, int32_t Y, int32_t& R, int32_t& G, int32_t& B);

// Every selected used point: x += DX/127, y += DY/127, z += DZ/127, each
// rounded to float32 and clamped to [-1, 1]. Count, GP and DP are not touched.
void MoveSelectedPoints(int32_t DX, int32_t DY, int32_t DZ, TSPCtrlState& cs);

// MoveSelectedPoints, DrawPointGrid, BuildMesh.
void NudgeSelection(TSPCtrlState& cs, int32_t DX, int32_t DY, int32_t DZ, QImage& image, TFreeForm& freeForm);

// Every selected used point := ((R-127)/127, (G-127)/127, (B-127)/127), as
// float32 and clamped to [-1, 1]. Count, GP and DP are not touched.
void SetSelectedPoints(int32_t R, int32_t G, int32_t B, TSPCtrlState& cs);

// SetSelectedPoints, DrawPointGrid, BuildMesh.
void ApplyRGBToSelection(TSPCtrlState& cs, int32_t R, int32_t G, int32_t B, QImage& image,
                         TFreeForm& freeForm);

}  // namespace tarven
