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

void DrawSnapGrid(QPainter& painter, int32_t size) {
  if (SnapGrid <= 0) return;
  // One pixel wide rectangles are far cheaper than stroked lines; each line
  // covers the pixels from its start up to, not including, its end point.
  const QColor silver(192, 192, 192);
  const int32_t step = SnapGrid * Zoom;
  for (int32_t t = (SnapGrid - 1) * Zoom; t < size; t += step) {
    painter.fillRect(QRect(t, 0, 1, size), silver);
    painter.fillRect(QRect(0, t, size, 1), silver);
  }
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
  QPen flat;  // the same with a flat cap, which leaves a line's last pixel out
  QBrush brush;
};

TPenBrush PenBrush(const QColor& colour) {
  constexpr size_t kKept = 8;  // the outline greys, black and the index colours
  thread_local std::vector<TPenBrush> kept;
  for (const TPenBrush& s : kept)
    if (s.pen.color() == colour) return s;
  TPenBrush made{QPen(colour, 1), QPen(colour, 1), QBrush(colour, Qt::SolidPattern)};
  made.flat.setCapStyle(Qt::FlatCap);
  if (kept.size() < kKept) kept.push_back(made);
  return made;
}

}  // namespace

void DrawLineOpen(QPainter& painter, QPoint a, QPoint b, const QColor& colour) {
  if (a == b) return;
  if (a.y() == b.y()) {
    // Left to right or right to left, b's own pixel left out.
    const int x0 = a.x() < b.x() ? a.x() : b.x() + 1;
    const int x1 = a.x() < b.x() ? b.x() - 1 : a.x();
    painter.fillRect(QRect(QPoint(x0, a.y()), QPoint(x1, a.y())), PenBrush(colour).brush);
    return;
  }
  if (a.x() == b.x()) {
    // Top to bottom or bottom to top, b's own pixel left out.
    const int y0 = a.y() < b.y() ? a.y() : b.y() + 1;
    const int y1 = a.y() < b.y() ? b.y() - 1 : a.y();
    painter.fillRect(QRect(QPoint(a.x(), y0), QPoint(a.x(), y1)), PenBrush(colour).brush);
    return;
  }
  // A flat cap leaves the cosmetic line's last pixel out.
  painter.setPen(PenBrush(colour).flat);
  painter.drawLine(a, b);
}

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
