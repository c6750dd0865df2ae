// Sculpt-map images: the control points as colours, one block of pixels a point.
#pragma once

#include <QImage>
#include <QString>
#include <cstdint>

#include "uLoadResult.h"
#include "uSculptedPrim.h"

namespace tarven {

// 24-bit colour of a point, red in bits 0-7, green 8-15, blue 16-23:
// R = 127 - 127y, G = 127x + 127, B = 127z + 127, each rounded to float32, then
// to the nearest integer (halves to even), of which the low 8 bits are kept.
uint32_t PointToColor(const TVector3f& p);

// p := ((G - 127)/127, (127 - R)/127, (B - 127)/127) of the 24-bit colour, unclamped.
void PixelToPoint(uint32_t color, TVector3f& p);

// Paints every used point of cp as its block of cell x cell pixels (half and
// quarter blocks at the edges, columns mirrored) on canvas, which should be
// cell*(Cols-1) x cell*(Rows-1); blocks are clipped to it. The canvas is made
// Format_RGB32 first when it is not.
void PaintSculptMap(QImage& canvas, int cell, const TControlPoints& cp);

// Joins the RGB image and the 8-bit mask of the same size (the mask's grey
// value is the alpha) and writes them as a TGA to fileName with its extension
// replaced by ".tga", author "VEXAM PROJECT", image name the file's base name.
// Writes with SaveFileWith (uSaveFile.h).
// Returns 0 on success, -1 on any failure; then reason, when given, gets the
// system's reason (TSaveError::Reason), empty when there is none.
int SaveImageWithAlpha(const QString& fileName, const QImage& image, const QImage& mask,
                       QString* reason = nullptr);

// Writes the sculpt map of cp at the size TgaSize chooses, alpha 0 everywhere
// when SculptTransparent is on, else 255. Returns whether the file was
// written; reason as for SaveImageWithAlpha.
bool SaveSculptMap(const TControlPoints& cp, const QString& fileName, QString* reason = nullptr);

// Reads a sculpt-map picture (TGA, PNG, BMP, JPEG) into state.AR, state.CP and
// the grid variables; blenderMode samples the cells at their left edges.
// Unreadable picture: CP := default shape of the current grid. Unknown ratio
// (or an empty picture): nothing changes. Known ratio, unknown width: that
// ratio with its default shape. SP, DP, Count and GP are left alone. The
// result says why in these three cases.
TLoadResult LoadSculptMap(TSPCtrlState& state, const QString& fileName, bool blenderMode);

}  // namespace tarven
