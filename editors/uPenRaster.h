// The raster painter's one-pixel lines and the page marks of DrawPointMark,
// written straight into a 32-bit editor image pixel for pixel as the painter
// (no transform, no antialiasing, no clip) sets them. No painter is begun, so
// a page redrawn on every mouse move allocates nothing.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cstdint>

namespace tarven {

// The pixels of QPainter::drawLine(a, b) with a solid one-pixel pen of square
// cap, both ends included: the line is cut in double at one pixel around the
// image and then stepped along its longer axis in fixed point, as the painter
// does.
void RasterPenLine(QImage& image, QPoint a, QPoint b, QRgb colour);

// RasterPenLine through the n points in turn.
void RasterPenPolyline(QImage& image, const QPoint* pts, int n, QRgb colour);

// The pixels of the painter's line from a towards b that leaves out b: a
// straight one filled as the rectangle up to b's neighbour, a slanted one
// stroked with a flat cap. Nothing when a == b.
void RasterPenLineOpen(QImage& image, QPoint a, QPoint b, QRgb colour);

// DrawPointMark's pixels for a point of row `row` centred on c. The shapes are
// painted once for each PointerSize and then copied.
void RasterPenMark(QImage& image, QPoint c, int32_t row, bool selected);
// The same with the shape given: a square when `square`, otherwise a circle.
void RasterPenMark(QImage& image, QPoint c, int32_t row, bool selected, bool square);

}  // namespace tarven
