// The 3-D view's mesh built from the control points, and its two textures:
// the grid texture and a picture file.
#pragma once

#include <QImage>
#include <QString>

#include "uFreeForm.h"
#include "uSculptedPrim.h"

namespace tarven {

// Rebuilds FreeForm's mesh from CP at the level of detail ViewLevel (1, 2 or
// 4; any other value is taken as 1): every L-th column and row of the grid,
// rings outer and columns inner, each point at (-x, y, -z) with the texture
// coordinate (-Col/(Cols-1), -Row/(Rows-1)); two triangles per cell,
// (v, v+d+1, v+d) then (v, v+1, v+d+1); zero-area pole triangles are kept.
// Normals: the sum of the unit normals of the triangles that use the vertex,
// divided by the number of those triangles; a triangle without area adds
// (0, 0, 0) but counts, so the pole copies at the two ends of the pole rings,
// which touch only such triangles, get (0, 0, 0). Ends with StructureChanged().
// Never throws: on failure the mesh is left empty (still notified).
void BuildMesh(const TControlPoints& CP, TFreeForm& FreeForm);

// Appends CP[Col][Row]'s mesh position and texture coordinate to Mesh.
void AddMeshVertex(int Col, int Row, const TControlPoints& CP, TFreeForm& Mesh);

// State.DP := State.CP over the used grid, then BuildMesh(State.CP).
void RefreshMesh(TSPCtrlState& State, TFreeForm& FreeForm);

// GLBitmap := TexWidth x TexHeight, Format_RGBA8888, row 0 the bottom row:
// texture row TexHeight-1-y takes red, green, blue of Picture's row y and alpha
// from Mask's row y (a null Mask is opaque, 255). Picture is any RGB format,
// Mask Format_Grayscale8 (other formats are converted); both at least
// TexWidth x TexHeight, otherwise std::invalid_argument is thrown and GLBitmap
// is left as it was.
void MakeTextureBitmap(const QImage& Picture, const QImage& Mask, QImage& GLBitmap);

// Bitmap := TexWidth x TexHeight, Format_RGB32, rows from the top: the grid
// texture on white, vertical lines coloured by SetGridPenColor(index, ColKind),
// horizontal ones by RowKind, and the column and row labels of every second
// cell in 16-point DejaVu Sans (at 96 dpi) black.
void DrawGridTexture(QImage& Bitmap, int ColKind, int RowKind);

// DrawGridTexture with an opaque mask, then MakeTextureBitmap into GLBitmap.
void MakeGridTexture(QImage& GLBitmap, int ColKind, int RowKind);

// Loads the picture (any format LoadPicture reads), resamples it with
// Lanczos-3 to TexWidth x TexHeight unless it has that size already, and makes
// GLBitmap from it; alpha from the file's alpha channel, else opaque.
// Throws std::runtime_error naming the file when it cannot be loaded; GLBitmap
// is then left as it was.
void LoadTextureBitmap(const QString& FileName, QImage& GLBitmap);

// Puts the grid texture on FreeForm and calls TextureChanged().
void SetGridTexture(TFreeForm& FreeForm, int ColKind, int RowKind);

// Puts the picture texture on FreeForm and calls TextureChanged(). Throws as
// LoadTextureBitmap; the previous texture then stays untouched.
void SetFileTexture(const QString& FileName, TFreeForm& FreeForm);

}  // namespace tarven
