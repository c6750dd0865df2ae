// Helpers shared by the profile pages: the shown rows of the level of
// detail, pixel rounding, hit boxes, and the lines and point marks drawn on
// the editor image. They keep no state; they read ViewLevel and Rows.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <cstdint>

#include "uEditorCanvas.h"
#include "uRound.h"
#include "uSculptedPrim.h"
#include "uReg.h"

namespace tarven {

// Step between shown rows; a broken level never stalls the loops.
inline int ShownStep() { return ViewLevel > 0 ? ViewLevel : 1; }

// Calls f(j) for every shown row, bottom to top: 0, V, 2V, ... and Rows - 1.
template <typename F>
void ForShownRows(F&& f) {
  const int v = ShownStep();
  const int top = Rows - 1;
  for (int j = 0; j < top; j += v) f(j);
  f(top);
}

// Calls f(j) for every shown row, top to bottom: Rows - 1, then the others.
template <typename F>
void ForShownRowsDown(F&& f) {
  const int v = ShownStep();
  const int top = Rows - 1;
  f(top);
  for (int j = ((top - 1) / v) * v; j >= 0; j -= v) f(j);
}

// Copies the poles of column 0 (rows 0 and Rows - 1) to columns 1 .. Cols - 1.
void CopyPolesToColumns(TControlPoints& cp);

struct TScreenPoint {
  int32_t x;
  int32_t y;
};

// A screen position held within a range where marks and lines drawn around
// it cannot overflow (a broken coordinate lies far off-image).
TScreenPoint ClampScreen(int32_t x, int32_t y);

// Whether s lies in [x0, x1] x [y0, y1]; 64 bits keep X +- P from overflowing.
inline bool InBox(TScreenPoint s, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  return x0 <= s.x && s.x <= x1 && y0 <= s.y && s.y <= y1;
}

// The rubber band of a page: without Add every flag of the used grid is
// cleared first; then every shown point that forShown hands to its callback
// as (column, row) whose screen position lies inside the rectangle with
// corners (X0, Y0), (X1, Y1) in any order, edges included, is selected; then
// UpdateCtrlState and CopyCPToDP.
template <typename ForShown, typename ScreenOfPoint>
void SelectInRect(TSPCtrlState& cs, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool Add, ForShown&& forShown,
                  ScreenOfPoint&& screenOf) {
  if (!Add) ClearSelection(cs.SP);
  const int64_t left = X0 < X1 ? X0 : X1, right = X0 < X1 ? X1 : X0;
  const int64_t upper = Y0 < Y1 ? Y0 : Y1, lower = Y0 < Y1 ? Y1 : Y0;
  forShown([&](int c, int j) {
    if (InBox(screenOf(cs.CP[c][j]), left, upper, right, lower)) cs.SP[c][j] = 1;
  });
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
}

// Select All of a page: every flag cleared, then every shown point that
// forShown hands over as (column, row) selected; then UpdateCtrlState and
// CopyCPToDP.
template <typename ForShown>
void SelectAllShown(TSPCtrlState& cs, ForShown&& forShown) {
  ClearSelection(cs.SP);
  forShown([&](int c, int j) { cs.SP[c][j] = 1; });
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
}

// The end of a click on a page: without Add, unless the point hit last was
// selected already, every other shown point is deselected (all of them when
// nothing was hit); then UpdateCtrlState and CopyCPToDP.
template <typename ForShown>
void EndPointDown(TSPCtrlState& cs, bool Add, bool hitWasSelected, int hitCol, int hitRow, ForShown&& forShown) {
  if (!Add && !hitWasSelected) {
    forShown([&](int c, int j) {
      if (c != hitCol || j != hitRow) cs.SP[c][j] = 0;
    });
  }
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
}

// Whether s lies within PointerSize of (X, Y) on both axes, bounds included.
bool NearPointer(TScreenPoint s, int32_t X, int32_t Y);

// The snap grid's silver lines when SnapGrid > 0: at (SnapGrid - 1) * Zoom,
// then every SnapGrid * Zoom, each across the whole image (for
// PrepareEditorImageFilled or DrawGroundLines).
TGroundLines SnapGridLines();

// The mark of a point of row `row` centred on c: a square for an even row, a
// circle for an odd one, covering c - PointerSize .. c + PointerSize - 1 on
// both axes, in the row's grid colour (kind 1), filled when selected.
void DrawPointMark(QPainter& painter, QPoint c, int32_t row, bool selected);
// The same with the shape given: a square when `square`, otherwise a circle.
void DrawPointMark(QPainter& painter, QPoint c, int32_t row, bool selected, bool square);

}  // namespace tarven
