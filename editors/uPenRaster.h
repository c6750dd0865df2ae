// The point marks of the pages, DrawPointMark's pixels written straight into
// a 32-bit editor image pixel for pixel as the painter (no transform, no
// antialiasing, no clip) sets them: the one mark of all three pages. No
// painter is begun, so a page redrawn on every mouse move allocates nothing.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <cstdint>

namespace tarven {

// DrawPointMark's pixels for a point of row `row` centred on c. The shapes are
// painted once for each PointerSize and then copied.
void RasterPenMark(QImage& image, QPoint c, int32_t row, bool selected);
// The same with the shape given: a square when `square`, otherwise a circle.
void RasterPenMark(QImage& image, QPoint c, int32_t row, bool selected, bool square);

}  // namespace tarven
