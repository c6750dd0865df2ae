// Coordinate mappings, snapping, the colours and labels of grid indices, and
// the editor image's ground with a filled polygon in one pass.
#include "uEditorCanvas.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

#include "uEditorCanvasStretch.h"
#include "uReg.h"
#include "uRound.h"

namespace tarven {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// A polygon side that crosses pixel rows. Corners: in 16.16 fixed point as
// the raster engine walks it, x at the centre of row `top` plus half a pixel
// and its step per row; the floor of x is the first pixel right of the side.
// Centres: x is that first pixel itself, ceil(ax + (y - ay) dx / dy), walked
// exactly by whole steps q and the remainder `rem` (x - exact cut = rem / dy).
struct TFillSide {
  int32_t top, bottom;  // rows whose centres the side crosses
  int64_t x, slope;
  bool exact = false;
  int64_t q = 0, r = 0, dy = 1, rem = 0;

  int64_t Cut() const { return exact ? x : x >> 16; }
  void Step() {
    if (!exact) {
      x += slope;
      return;
    }
    x += q;
    rem -= r;
    if (rem < 0) {
      rem += dy;
      ++x;
    }
  }
};

__extension__ typedef __int128 TInt128;

// Floor of n / d for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) { return n / d - (n % d < 0 ? 1 : 0); }

// One row of the ground: white (unless `ground` is false: then as it was),
// and `fill` from cut 2k to cut 2k + 1 (the odd-even rule); cuts are sorted
// and lie in 0 .. size.
TARVEN_PIXEL_LOOP void FillRowSpans(QRgb* row, int32_t size, const int32_t* cuts, size_t n, QRgb fill, bool ground) {
  int32_t x = 0;
  for (size_t k = 0; k + 1 < n; k += 2) {
    const int32_t a = cuts[k], b = cuts[k + 1];
    if (ground)
      for (int32_t i = x; i < a; ++i) row[i] = 0xffffffffu;
    for (int32_t i = a; i < b; ++i) row[i] = fill;
    x = b;
  }
  if (ground)
    for (int32_t i = x; i < size; ++i) row[i] = 0xffffffffu;
}

// First t >= from with t = first + k * step (k >= 0).
int64_t FirstLineFrom(int64_t first, int64_t step, int64_t from) {
  if (from <= first) return first;
  return first + (from - first + step - 1) / step * step;
}

bool IsGridRow(const TGroundLines& l, int32_t y) {
  return l.gridStep > 0 && y >= l.gridFirst && (int64_t{y} - l.gridFirst) % l.gridStep == 0;
}

// The lines' pixels of row y between columns x0 and x1 (inclusive).
void PutLinesInRow(QRgb* row, int32_t y, int32_t x0, int32_t x1, const TGroundLines& l) {
  if (IsGridRow(l, y)) {
    std::fill(row + x0, row + x1 + 1, l.gridColour | 0xff000000u);
  } else if (l.gridStep > 0) {
    const QRgb c = l.gridColour | 0xff000000u;
    for (int64_t t = FirstLineFrom(l.gridFirst, l.gridStep, x0); t <= x1; t += l.gridStep) row[t] = c;
  }
  if (l.axisX >= x0 && l.axisX <= x1) row[l.axisX] = l.axisColour | 0xff000000u;
}

// The sides of `polygon` that cross the centres of rows 0 .. size - 1 (with
// Centres, rows a.y .. b.y - 1 of a side from a up to b: the same rows).
void FillSides(const QPolygon& polygon, int32_t size, TPolygonFrame frame, std::vector<TFillSide>& sides) {
  sides.clear();
  const int n = static_cast<int>(polygon.size());
  for (int k = 0; k < n; ++k) {
    QPoint a = polygon.point(k), b = polygon.point((k + 1) % n);
    if (a.y() == b.y()) continue;
    if (a.y() > b.y()) std::swap(a, b);
    const int32_t top = std::max(0, a.y()), bottom = std::min(size - 1, b.y() - 1);
    if (top > bottom) continue;
    if (frame == TPolygonFrame::Centres) {
      const int64_t dx = int64_t{b.x()} - a.x(), dy = int64_t{b.y()} - a.y();
      // The first row's cut in 128 bits: (top - a.y) * dx may pass 2^63.
      const TInt128 num = TInt128{int64_t{top} - a.y()} * dx;
      TInt128 ceil = num / dy;
      if (ceil * dy < num) ++ceil;
      // Cuts beyond the image only need to stay beyond it while walked.
      const TInt128 far = TInt128{1} << 62;
      TFillSide side{top, bottom, static_cast<int64_t>(std::clamp<TInt128>(a.x() + ceil, -far, far)), 0};
      side.exact = true;
      side.q = FloorDiv(dx, dy);
      side.r = dx - side.q * dy;
      side.dy = dy;
      side.rem = static_cast<int64_t>(ceil * dy - num);
      sides.push_back(side);
      continue;
    }
    const int64_t slope =
        static_cast<int64_t>(static_cast<double>(b.x() - a.x()) / (b.y() - a.y()) * 65536.0);
    const int64_t x =
        32768 + int64_t{a.x()} * 65536 + ((slope * ((int64_t{top} - a.y()) * 65536 + 32768)) >> 16);
    sides.push_back({top, bottom, x, slope});
  }
}

// Working memory of the one-pass fill, kept so a redraw allocates nothing.
struct TFillScratch {
  std::vector<TFillSide> sides;
  std::vector<TFillSide*> active;
  std::vector<int32_t> cuts;
};

TFillScratch& FillScratch() {
  thread_local TFillScratch scratch;
  return scratch;
}

// Hands row(y, cuts, n) the sorted cuts of every row y in 0 .. size - 1 of
// `polygon` filled by the odd-even rule, clamped to 0 .. size: the pixels
// from cut 2k up to cut 2k + 1 are inside.
template <typename Row>
void WalkPolygonRows(const QPolygon& polygon, int32_t size, TPolygonFrame frame, Row&& row) {
  // Sides sorted by their first row; the active ones are walked row by row.
  TFillScratch& scratch = FillScratch();
  std::vector<TFillSide>& sides = scratch.sides;
  if (polygon.size() < 3)
    sides.clear();
  else
    FillSides(polygon, size, frame, sides);
  std::sort(sides.begin(), sides.end(), [](const TFillSide& a, const TFillSide& b) { return a.top < b.top; });
  std::vector<TFillSide*>& active = scratch.active;
  std::vector<int32_t>& cuts = scratch.cuts;
  active.clear();
  active.reserve(sides.size());
  cuts.reserve(sides.size());
  size_t next = 0;
  for (int32_t y = 0; y < size; ++y) {
    while (next < sides.size() && sides[next].top == y) active.push_back(&sides[next++]);
    cuts.clear();
    size_t kept = 0;
    for (TFillSide* s : active) {
      // Cuts in insertion order: the list is short and mostly sorted already.
      const int32_t c = static_cast<int32_t>(std::clamp<int64_t>(s->Cut(), 0, size));
      size_t i = cuts.size();
      cuts.push_back(c);
      for (; i > 0 && cuts[i - 1] > c; --i) cuts[i] = cuts[i - 1];
      cuts[i] = c;
      s->Step();
      if (s->bottom > y) active[kept++] = s;
    }
    active.resize(kept);
    row(y, cuts.data(), cuts.size());
  }
}

}  // namespace

int32_t CoordToScreen(float v) { return RoundPixel((127.0 * v + 127.0) * Zoom, INT32_MIN); }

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

int32_t PrepareEditorImageFilled(QImage& image, bool show, const QImage& background, const QPolygon& polygon,
                                 QRgb fill, const TGroundLines& lines, TPolygonFrame frame) {
  const int32_t size = 255 * Zoom;
  const bool centres = frame == TPolygonFrame::Centres;
  // A polygon reaching past the image's sides is clipped by the raster
  // engine; that case, and a shown picture, take the painter. The exact walk
  // of Centres needs no clipping: a shown picture is laid first and then
  // walked over.
  const bool inside = centres || std::all_of(polygon.begin(), polygon.end(), [size](const QPoint& p) {
                        return p.x() >= 0 && p.x() < size && p.y() >= 0 && p.y() < size;
                      });
  const bool picture = show && !background.isNull();
  if (size <= 0 || (picture && !centres) || !inside) {
    PrepareEditorImage(image, show, background);
    if (image.isNull()) return size;
    if (polygon.size() >= 3) {
      QPainter painter(&image);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QBrush(QColor::fromRgb(fill), Qt::SolidPattern));
      painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
    DrawGroundLines(image, lines, image.rect());
    return size;
  }
  if (picture) {
    PrepareEditorImage(image, show, background);
  } else if (image.width() != size || image.height() != size || image.format() != QImage::Format_RGB32 ||
             !image.isDetached()) {
    image = QImage(size, size, QImage::Format_RGB32);
  }
  if (image.isNull() || image.format() != QImage::Format_RGB32) return size;

  fill |= 0xff000000u;
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  WalkPolygonRows(polygon, size, frame, [&](int32_t y, const int32_t* cuts, size_t n) {
    // Lines are laid while the row is still in the cache: a grid row is all
    // line, other rows get the ground (white, or the picture laid before) and
    // then the lines' columns.
    auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
    if (!IsGridRow(lines, y)) FillRowSpans(row, size, cuts, n, fill, !picture);
    PutLinesInRow(row, y, 0, size - 1, lines);
  });
  return size;
}

void FillPolygonInside(QImage& image, const QPolygon& polygon, QRgb fill) {
  const int32_t size = image.width();
  if (image.isNull() || image.format() != QImage::Format_RGB32 || image.height() != size) return;
  fill |= 0xff000000u;
  uchar* bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  WalkPolygonRows(polygon, size, TPolygonFrame::Corners, [&](int32_t y, const int32_t* cuts, size_t n) {
    if (n > 0) FillRowSpans(reinterpret_cast<QRgb*>(bits + y * stride), size, cuts, n, fill, false);
  });
}

void DrawGroundLines(QImage& image, const TGroundLines& lines, const QRect& within) {
  if (image.isNull() || image.format() != QImage::Format_RGB32) return;
  if (lines.gridStep <= 0 && lines.axisX < 0) return;
  const QRect r = within & image.rect();
  if (r.isEmpty()) return;
  for (int32_t y = r.top(); y <= r.bottom(); ++y)
    PutLinesInRow(reinterpret_cast<QRgb*>(image.scanLine(y)), y, r.left(), r.right(), lines);
}

void SetGridPenColor(int32_t index, QColor& pen, int32_t kind) { pen = GridPenColor(index, kind); }

void SetGridPenColor(int32_t index, QPen& pen, int32_t kind) { pen.setColor(GridPenColor(index, kind)); }

}  // namespace tarven
