/*
 * Keeps the grid variables of the current aspect ratio and operates on a TSPCtrlState over its
 * used grid, Cols x Rows of the 257 x 257 arrays. ApplyAspectRatio has to run first so that every
 * loop bound matches the code in AR. Column Cols-1 repeats column 0 as the seam, and in rows 0 and
 * Rows-1, the poles, every column copies column 0; UpdateCtrlState restores both. CP holds the
 * live points, DP the copy a drag starts from, SP the selection.
 */
#include "uSculptedPrim.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace tarven {

int Cols = 33;
int Rows = 33;
int HalfCol = 16;
int HalfRow = 16;
int CapRows = 8;
int EditColumns[2] = {0, 0};
int TexWidth = 512;
int TexHeight = 512;

void GetGridSize(int32_t ar, int32_t& cols, int32_t& rows) {
  static constexpr int32_t kCols[7] = {33, 65, 129, 257, 17, 9, 5};
  cols = (ar >= 0 && ar <= 6) ? kCols[ar] : 33;
  // Code 0: 33 columns, 1024/32+1 = 33 rows. Code 3: 257 columns, 5 rows. Code 6: 5 columns, 257
  // rows; every grid fits 257.
  rows = 1024 / (cols - 1) + 1;
}

void ApplyAspectRatio(int32_t ar) {
  GetGridSize(ar, Cols, Rows);
  HalfCol = (Cols - 1) / 2;
  HalfRow = (Rows - 1) / 2;
  EditColumns[0] = 0;
  EditColumns[1] = HalfCol;
  // 33 rows give 16-2 = 14, held at 8; 5 rows give 0, raised to 1.
  CapRows = HalfRow - 2;
  if (CapRows > 8) CapRows = 8;
  if (CapRows < 1) CapRows = 1;
  TexWidth = (Cols - 1) * 16;
  TexHeight = (Rows - 1) * 16;
}

void NewCtrlState(TSPCtrlState& cs, int32_t ar) {
  cs.AR = ar;
  ApplyAspectRatio(ar);
  cs.GP = {0.0f, 0.0f, 0.0f};
  cs.Count = 0;
  ClearSelection(cs.SP);
  MakeDefaultShape(cs.CP);
}

void MakeDefaultShape(TControlPoints& cp) {
  const double r = kDefaultRadius;
  const int k = CapRows;
  for (int c = 0; c < Cols; ++c) {
    // Column Cols-1 gets theta = 2π, which lands at nearly the same point as column 0.
    const double theta = 2.0 * std::numbers::pi * c / (Cols - 1);
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    for (int j = 0; j < Rows; ++j) {
      double rho;
      double z;
      // Rows below k form the bottom disc at z = -r and rows above Rows-k-1 the top disc at z = r.
      // The wall between runs from -r to r: with 33 rows and k = 8, row 8 is at -r and row 24 at
      // r.
      if (j < k) {
        rho = j * r / k;
        z = -r;
      } else if (j <= Rows - k - 1) {
        rho = r;
        z = (static_cast<double>(j - k) / (Rows - 1 - 2 * k)) * 2.0 * r - r;
      } else {
        rho = (Rows - 1 - j) * r / k;
        z = r;
      }
      cp[c][j] = {static_cast<float>(rho * cs), static_cast<float>(rho * sn), static_cast<float>(z)};
    }
  }
}

void UpdateCtrlState(TSPCtrlState& cs) {
  const int last = Cols - 1;
  const int top = Rows - 1;
  for (int r = 0; r <= Rows - 2; ++r) {
    cs.SP[last][r] = cs.SP[0][r];
    cs.CP[last][r] = cs.CP[0][r];
  }
  for (int c = 1; c <= last; ++c) {
    cs.SP[c][0] = cs.SP[0][0];
    cs.SP[c][top] = cs.SP[0][top];
    cs.CP[c][0] = cs.CP[0][0];
    cs.CP[c][top] = cs.CP[0][top];
  }

  int n = 0;
  float sx = 0.0f, sy = 0.0f, sz = 0.0f;
  auto add = [&](const TVector3f& p) {
    sx += p.x;
    sy += p.y;
    sz += p.z;
    ++n;
  };
  // Each distinct point counts once: each pole once, then columns 0..Cols-2 of the inner rows,
  // leaving out the seam copies.
  if (cs.SP[0][0]) add(cs.CP[0][0]);
  for (int c = 0; c <= Cols - 2; ++c)
    for (int r = 1; r <= Rows - 2; ++r)
      if (cs.SP[c][r]) add(cs.CP[c][r]);
  if (cs.SP[0][top]) add(cs.CP[0][top]);

  cs.Count = n;
  if (n > 0)
    cs.GP = {sx / static_cast<float>(n), sy / static_cast<float>(n), sz / static_cast<float>(n)};
  else
    cs.GP = {0.0f, 0.0f, 0.0f};
}

void ClampPoints(TControlPoints& cp) {
  auto clamp = [](float& v) {
    if (v < -1.0f)
      v = -1.0f;
    else if (v > 1.0f)
      v = 1.0f;
  };
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) {
      clamp(cp[c][r].x);
      clamp(cp[c][r].y);
      clamp(cp[c][r].z);
    }
}

bool PointsAreNumbers(const TControlPoints& cp) {
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      if (std::isnan(cp[c][r].x) || std::isnan(cp[c][r].y) || std::isnan(cp[c][r].z)) return false;
  return true;
}

void CopyCPToDP(TSPCtrlState& cs) {
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) cs.DP[c][r] = cs.CP[c][r];
}

void CopyDPToCP(TSPCtrlState& cs) {
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) cs.CP[c][r] = cs.DP[c][r];
}

void ClearSelection(TSelectedPoints& sp) {
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r) sp[c][r] = 0;
}

void NormalizePoints(TControlPoints& cp) {
  float m = 0.0f;
  float low = 0.0f;
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      for (float v : {cp[c][r].x, cp[c][r].y, cp[c][r].z}) {
        if (v > m) m = v;
        if (v < low) low = v;
      }
  // m becomes the largest magnitude: a maximum of 2 and a minimum of -3 give 3, and every
  // coordinate is divided by 3. NaN fails every comparison, so it never sets m.
  if (-low > m) m = -low;
  if (m > 1.0f) {
    for (int c = 0; c < Cols; ++c)
      for (int r = 0; r < Rows; ++r) {
        cp[c][r].x /= m;
        cp[c][r].y /= m;
        cp[c][r].z /= m;
      }
  }
}

}  // namespace tarven
