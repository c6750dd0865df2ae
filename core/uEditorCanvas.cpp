// Coordinate mappings, snapping and the colours and labels of grid indices.
#include "uEditorCanvas.h"

#include <cmath>

#include "uReg.h"

namespace tarven {

namespace {

// Nearest integer of a float32 value, halves to even (default rounding mode).
int32_t RoundToInt(float f) {
  const double r = std::nearbyint(static_cast<double>(f));
  if (!(r >= -2147483648.0)) return INT32_MIN;  // also NaN
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

int32_t CoordToScreen(float v) { return RoundToInt(static_cast<float>((127.0 * v + 127.0) * Zoom)); }

float CoordToUnitsFlipped(float v) { return static_cast<float>(127.0 - 127.0 * v); }

void SnapToGrid(TSPCtrlState& cs) {
  if (SnapGrid <= 0) return;
  const float s = static_cast<float>(SnapGrid / 127.0);
  auto snap = [s](float& v) {
    const float q = static_cast<float>(static_cast<double>(v) / s);
    const double n = std::nearbyint(static_cast<double>(q));
    v = static_cast<float>(n * s);
  };
  for (int c = 0; c < Cols; ++c) {
    for (int r = 0; r < Rows; ++r) {
      if (!cs.SP[c][r]) continue;
      TVector3f& p = cs.CP[c][r];
      snap(p.x);
      snap(p.y);
      snap(p.z);
    }
  }
}

QString ColumnLabel(int32_t i) {
  // Low four bits: a digit for any index, negative ones included.
  return QString(QChar(kHexDigits[(i / 2) & 15]));
}

QString RowLabel(int32_t l) {
  if (l == Rows - 1) return QStringLiteral("G");
  return ColumnLabel(l);
}

QColor GridPenColor(int32_t index, int32_t kind) {
  if (kind == 1 && index == CapRows) return QColor(255, 0, 255);
  if (index % 8 == 0) return QColor(255, 0, 0);
  if (index % 4 == 0) return QColor(0, 0, 255);
  if (index % 2 == 0) return QColor(0, 0, 0);
  return QColor(128, 128, 128);
}

void SetGridPenColor(int32_t index, QColor& pen, int32_t kind) { pen = GridPenColor(index, kind); }

void SetGridPenColor(int32_t index, QPen& pen, int32_t kind) { pen.setColor(GridPenColor(index, kind)); }

}  // namespace tarven
