// Selecting points on the "Bitmap" page and reading a point's values.
#include <algorithm>

#include "uPointGrid.h"

namespace tarven {

namespace {

// Division rounding down, so that positions left of or above the page do not
// fall into the first column or row.
int FloorDiv(int32_t a, int32_t b) {
  const int32_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int ColumnAt(int32_t X) { return Cols - 1 - FloorDiv(X, kPointGridPitch); }
int RowAt(int32_t Y) { return FloorDiv(Y, kPointGridPitch); }

}  // namespace

void SelectAllPoints(TSPCtrlState& cs) {
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) cs.SP[c][r] = 1;
  UpdateCtrlState(cs);
  CopyCPToDP(cs);
}

void SelectPointAt(TSPCtrlState& cs, int32_t X, int32_t Y, bool toggle) {
  int c = ColumnAt(X);
  const int r = RowAt(Y);
  if (c >= 0 && c <= Cols - 1 && r >= 0 && r <= Rows - 1) {
    if (r == 0 || r == Rows - 1 || c == Cols - 1) c = 0;
    if (toggle) {
      cs.SP[c][r] = cs.SP[c][r] ? 0 : 1;
    } else {
      ClearSelection(cs.SP);
      cs.SP[c][r] = 1;
    }
  }
  UpdateCtrlState(cs);
}

void SelectPointsInRect(TSPCtrlState& cs, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool toggle) {
  const int c0 = std::clamp(std::min(ColumnAt(X0), ColumnAt(X1)), 0, Cols - 1);
  const int c1 = std::clamp(std::max(ColumnAt(X0), ColumnAt(X1)), 0, Cols - 1);
  const int r0 = std::clamp(std::min(RowAt(Y0), RowAt(Y1)), 0, Rows - 1);
  const int r1 = std::clamp(std::max(RowAt(Y0), RowAt(Y1)), 0, Rows - 1);

  if (!toggle) ClearSelection(cs.SP);
  auto cover = [&](int c, int r) { cs.SP[c][r] = toggle ? (cs.SP[c][r] ? 0 : 1) : 1; };
  for (int r = std::max(r0, 1); r <= std::min(r1, Rows - 2); ++r) {
    // Column 0 and the seam column are one point: cover it once.
    if (c0 == 0 || c1 == Cols - 1) cover(0, r);
    for (int c = std::max(c0, 1); c <= std::min(c1, Cols - 2); ++c) cover(c, r);
  }
  if (r0 == 0) cover(0, 0);
  if (r1 == Rows - 1) cover(0, Rows - 1);
  UpdateCtrlState(cs);
}

void PointRGBAt(const TControlPoints& CP, int32_t X, int32_t Y, int32_t& R, int32_t& G, int32_t& B) {
  const int c = std::clamp(ColumnAt(X), 0, Cols - 1);
  const int r = std::clamp(RowAt(Y), 0, Rows - 1);
  PointToRGB(CP, c, r, R, G, B);
}

}  // namespace tarven
