// Changing the selected points of the "Bitmap" page by value.
#include "uMesh.h"
#include "uPointGrid.h"

namespace tarven {

namespace {

// Rounds to float32 before clamping, so the bounds are compared in float and a sum such as 1 +
// 1e-9 comes back as exactly 1.0f.
float ClampUnit(double v) {
  const float f = static_cast<float>(v);
  if (f < -1.0f) return -1.0f;
  if (f > 1.0f) return 1.0f;
  return f;  // NaN cannot come from int steps added to clamped values
}

// Walks every column and row and applies f to each point whose SP flag is nonzero.
template <typename F>
void ForSelected(TSPCtrlState& cs, F f) {
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      if (cs.SP[c][r]) f(cs.CP[c][r]);
}

}  // namespace

// The sum is made in double and rounded once, e.g. x = 0.5 with DX = 127 gives 1.5, clamped to 1.
void MoveSelectedPoints(int32_t DX, int32_t DY, int32_t DZ, TSPCtrlState& cs) {
  const double dx = DX / 127.0, dy = DY / 127.0, dz = DZ / 127.0;
  ForSelected(cs, [&](TVector3f& p) {
    p.x = ClampUnit(p.x + dx);
    p.y = ClampUnit(p.y + dy);
    p.z = ClampUnit(p.z + dz);
  });
}

// The points change first, so both the page and the mesh are built from the new values.
void NudgeSelection(TSPCtrlState& cs, int32_t DX, int32_t DY, int32_t DZ, QImage& image,
                    TFreeForm& freeForm) {
  MoveSelectedPoints(DX, DY, DZ, cs);
  DrawPointGrid(cs, image);
  BuildMesh(cs.CP, freeForm);
}

void SetSelectedPoints(int32_t R, int32_t G, int32_t B, TSPCtrlState& cs) {
  // Computed once for all points: R = 254 gives 1.0, R = 0 gives -1.0, R = 300 gives about 1.36,
  // clamped to 1.
  const TVector3f v{ClampUnit((R - 127) / 127.0), ClampUnit((G - 127) / 127.0), ClampUnit((B - 127) / 127.0)};
  ForSelected(cs, [&](TVector3f& p) { p = v; });
}

void ApplyRGBToSelection(TSPCtrlState& cs, int32_t R, int32_t G, int32_t B, QImage& image,
                         TFreeForm& freeForm) {
  SetSelectedPoints(R, G, B, cs);
  DrawPointGrid(cs, image);
  BuildMesh(cs.CP, freeForm);
}

}  // namespace tarven
