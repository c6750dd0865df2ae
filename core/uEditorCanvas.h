// Helpers shared by the profile editors, the "Bitmap" page and the grid texture:
// the square editor image, page backgrounds, coordinate mappings, snapping and
// the colours and labels of grid indices. They keep no state; they read Zoom,
// SnapGrid, Cols, Rows and CapRows.
//
// Editor images and backgrounds are QImage::Format_RGB32 (0xffRRGGBB per pixel):
// the format QPainter draws fastest onto. Rounding to an integer always goes
// through float32 first, then to the nearest integer with halves to even.
#pragma once

#include <QColor>
#include <QImage>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <cstdint>

#include "uSculptedPrim.h"

namespace tarven {

// Side of a loaded background picture.
constexpr int kBackgroundSize = 512;

// Sizes `image` to 255 * Zoom pixels square (Format_RGB32) and fills it: the
// background stretched over the whole image when `show` is set, otherwise white.
// A null background counts as a white one. Returns the size.
int32_t PrepareEditorImage(QImage& image, bool show, const QImage& background);

// As PrepareEditorImage, and paints the cross-section `polygon`:
// with `show`, the polygon is given in the 512 x 512 pixels of the background;
// every pixel inside or on it is darkened to 0.8 of its value before the
// picture is stretched over the image (the background itself is not changed);
// that mask is the pixels of QPainter's drawPolygon with a one-pixel pen;
// without, the polygon is given in image pixels and drawn in grey (204, 204,
// 204) on white: the pixels whose centres lie inside it (as with Centres
// below) and its closed outline by RasterLine, the pages' line rule. The
// work bitmaps are kept from call to call. Returns the size.
int32_t PrepareEditorImagePoly(QImage& image, bool show, const QImage& background, const QPolygon& polygon);

// Straight one-pixel lines over the whole image: when gridStep > 0, a column
// and a row in gridColour at gridFirst and every gridStep pixels after it; then,
// when axisX >= 0, the column axisX in axisColour (over the grid).
struct TGroundLines {
  int32_t gridFirst = 0;
  int32_t gridStep = 0;
  QRgb gridColour = 0;
  int32_t axisX = -1;
  QRgb axisColour = 0;
};

// Where a filled polygon's integer corners sit: on pixel corners, as for
// QPainter's fill, or on pixel centres, as for lines stepped pixel by pixel
// from one pixel centre to another.
enum class TPolygonFrame { Corners, Centres };

// As PrepareEditorImage, then `polygon` (image pixels) filled in `fill` by the
// odd-even rule, then `lines` over both. With Corners, the pixels QPainter's
// unantialiased drawPolygon without pen gives; with Centres, the pixels whose
// centres lie inside (one on a side counts when the inside lies to its right),
// computed exactly, so that lines drawn from corner to corner through the
// nearest pixels enclose every filled pixel. On a white ground (with Corners,
// also every corner inside the image) the ground, the polygon and the lines
// are written in one pass, each row once. Working memory is kept from call to
// call. Returns the size.
int32_t PrepareEditorImageFilled(QImage& image, bool show, const QImage& background, const QPolygon& polygon,
                                 QRgb fill, const TGroundLines& lines = {},
                                 TPolygonFrame frame = TPolygonFrame::Corners);

// Fills `polygon` (image pixels, every corner on the square Format_RGB32
// image) in `fill` by the odd-even rule: the pixels of QPainter's
// unantialiased drawPolygon without pen. Other pixels are left as they are.
void FillPolygonInside(QImage& image, const QPolygon& polygon, QRgb fill);

// Draws the pixels of `lines` that lie in `within` (clipped to the image):
// puts them back where something was drawn over them.
void DrawGroundLines(QImage& image, const TGroundLines& lines, const QRect& within);

// Loads the picture in `fileName` (any format of LoadPicture), stretches it to
// 512 x 512 with Lanczos-3 (aspect not kept) and stores it in `background`
// (Format_RGB32). Throws std::runtime_error naming the file when it cannot be
// read or holds an empty picture; `background` is then unchanged.
void LoadBackgroundImage(const QString& fileName, QImage& background);

// Pixel of a coordinate v in [-1, 1] on the editor image: Round((127v + 127) * Zoom).
int32_t CoordToScreen(float v);

// The flipped unit scale 127 - 127v: +1 at 0, -1 at 254.
float CoordToUnitsFlipped(float v);

// Snaps x, y and z of every selected point of the used grid to multiples of
// SnapGrid / 127. Does nothing when SnapGrid <= 0.
void SnapToGrid(TSPCtrlState& cs);

// One hexadecimal digit: (i div 2) mod 16.
QString ColumnLabel(int32_t i);

// "G" for the last row (Rows - 1), otherwise as ColumnLabel.
QString RowLabel(int32_t l);

// Colour of grid index `index`: kind 1 (rows) and index = CapRows magenta,
// else multiples of 8 red, of 4 blue, even black, odd grey (128, 128, 128).
// Kind 0 is for columns.
QColor GridPenColor(int32_t index, int32_t kind);
void SetGridPenColor(int32_t index, QColor& pen, int32_t kind);
void SetGridPenColor(int32_t index, QPen& pen, int32_t kind);

}  // namespace tarven
