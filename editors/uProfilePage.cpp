#include "uProfilePage.h"

#include <QBrush>
#include <QRect>
#include <algorithm>
#include <vector>

#include "uEditorCanvas.h"

namespace tarven {

void CopyPolesToColumns(TControlPoints& cp) {
  const int top = Rows - 1;
  for (int c = 1; c <= Cols - 1; ++c) {
    cp[c][0] = cp[0][0];
    cp[c][top] = cp[0][top];
  }
}

TScreenPoint ClampScreen(int32_t x, int32_t y) {
  constexpr int32_t far = 1 << 24;
  return {std::clamp(x, -far, far), std::clamp(y, -far, far)};
}

bool NearPointer(TScreenPoint s, int32_t X, int32_t Y) {
  const int64_t p = PointerSize;
  return InBox(s, int64_t{X} - p, int64_t{Y} - p, int64_t{X} + p, int64_t{Y} + p);
}

TGroundLines SnapGridLines() {
  TGroundLines lines;
  if (SnapGrid > 0) {
    lines.gridFirst = (SnapGrid - 1) * Zoom;
    lines.gridStep = SnapGrid * Zoom;
    lines.gridColour = qRgb(192, 192, 192);
  }
  return lines;
}

namespace {

// One-pixel pen and solid brush of a colour. The few colours of the pages
// are made once and then shared: a pen recoloured or a brush made per mark
// or line would allocate on every redraw.
struct TPenBrush {
  QPen pen;
  QBrush brush;
};

TPenBrush PenBrush(const QColor& colour) {
  constexpr size_t kKept = 8;  // the outline greys, black and the index colours
  thread_local std::vector<TPenBrush> kept;
  for (const TPenBrush& s : kept)
    if (s.pen.color() == colour) return s;
  const TPenBrush made{QPen(colour, 1), QBrush(colour, Qt::SolidPattern)};
  if (kept.size() < kKept) kept.push_back(made);
  return made;
}

}  // namespace

void DrawPointMark(QPainter& painter, QPoint c, int32_t row, bool selected) {
  DrawPointMark(painter, c, row, selected, row % 2 == 0);
}

void DrawPointMark(QPainter& painter, QPoint c, int32_t row, bool selected, bool square) {
  const TPenBrush style = PenBrush(GridPenColor(row, 1));
  painter.setPen(style.pen);
  if (selected)
    painter.setBrush(style.brush);
  else
    painter.setBrush(Qt::NoBrush);
  const int32_t p = PointerSize;
  const QRect box(c.x() - p, c.y() - p, 2 * p - 1, 2 * p - 1);
  if (square)
    painter.drawRect(box);
  else
    painter.drawEllipse(box);
}

}  // namespace tarven
