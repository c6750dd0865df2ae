// Lines and rectangles written straight into a 32-bit editor image
// (Format_RGB32), clipped to it: the one line rule of the pages and the
// cross-section, the canvas's MoveTo and LineTo. No painter: nothing is
// allocated, so a page redrawn on every mouse move costs only the pixels it
// writes.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cstdint>

namespace tarven {

// Fills the pixels x0..x1 x y0..y1 (inclusive, any order) that lie on the image.
void RasterFillRect(QImage& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, QRgb colour);

// A one-pixel line from a to b: one pixel per step along the longer axis, the
// other axis rounded. With `withEnd` false, b's own pixel is left out (a line
// of the page canvas stops short of its end point).
void RasterLine(QImage& image, QPoint a, QPoint b, QRgb colour, bool withEnd);

// The page canvas's MoveTo(pts[0]) and LineTo each next point: every line
// leaves out its end point, which the next line starts on. A path that
// comes back to its first point so has every corner's pixel; one whose
// points all coincide has none.
void RasterPolyline(QImage& image, const QPoint* pts, int n, QRgb colour);

// Whether a mark of PointerSize p centred on c lies wholly off the image,
// found in 64 bits; when not, c +- p cannot overflow.
bool MarkOffImage(const QImage& image, QPoint c, int32_t p);

}  // namespace tarven
