#include "uPenRaster.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "uEditorCanvas.h"
#include "uPageRaster.h"
#include "uProfilePage.h"
#include "uReg.h"

namespace tarven {

namespace {

// The pixels of a 32-bit image, each write clipped to it.
struct TPixels {
  QRgb* bits = nullptr;
  qsizetype stride = 0;  // in pixels
  int32_t width = 0;
  int32_t height = 0;

  explicit TPixels(QImage& image) {
    if (image.isNull() || image.depth() != 32) return;
    bits = reinterpret_cast<QRgb*>(image.bits());
    stride = image.bytesPerLine() / 4;
    width = image.width();
    height = image.height();
  }
  void Put(int64_t x, int64_t y, QRgb colour) const {
    if (x >= 0 && y >= 0 && x < width && y < height) bits[y * stride + x] = colour;
  }
};

// Cuts a segment where its coordinate u leaves [lo, hi], the first end before
// the second, moving the other coordinate v along the slope. False when both
// ends lie beyond the same bound.
bool CutAxis(double& u1, double& v1, double& u2, double& v2, double lo, double hi) {
  if (u1 < lo) {
    if (u2 <= lo) return false;
    v1 += (v2 - v1) / (u2 - u1) * (lo - u1);
    u1 = lo;
  } else if (u1 > hi) {
    if (u2 >= hi) return false;
    v1 += (v2 - v1) / (u2 - u1) * (hi - u1);
    u1 = hi;
  }
  if (u2 < lo) {
    v2 += (v2 - v1) / (u2 - u1) * (lo - u2);
    u2 = lo;
  } else if (u2 > hi) {
    v2 += (v2 - v1) / (u2 - u1) * (hi - u2);
    u2 = hi;
  }
  return true;
}

// 26.6 fixed point, the fraction cut off towards zero.
int32_t To26Dot6(double v) { return static_cast<int32_t>(v * 64.0); }

// The raster painter's one-pixel stroke of a path, segment by segment. Each
// segment is cut in double at one pixel around the image, then stepped along
// its longer axis in fixed point: the major coordinate in 26.6 rounded to
// pixel centres, the minor one in 16.16. Between segments it keeps the last
// pixel set and the direction, so that a corner gets its pixel once. It is
// given single capped lines and closed paths of straight sides, uncapped;
// the painter's rules for corners that only other paths meet are left out.
class TPenStroke {
 public:
  TPenStroke(QImage& image, QRgb colour)
      : pixels_(image), colour_(colour | 0xff000000u), right_(pixels_.width + 1.0), bottom_(pixels_.height + 1.0) {}

  // A segment from (x1, y1) to (x2, y2); a cap adds half a pixel at that end.
  void Segment(double x1, double y1, double x2, double y2, bool capStart, bool capEnd) {
    if (pixels_.bits == nullptr || !Cut(x1, y1, x2, y2)) return;
    TRun run;
    if (!Prepare(x1, y1, x2, y2, run)) return;
    if (run.back) std::swap(capStart, capEnd);
    if ((dir_ ^ (run.vertical ? kVertical : kHorizontal)) == run.dir) (run.back ? capEnd : capStart) = true;
    if (capStart) {
      run.m1 -= 32;
      run.n -= run.inc >> 1;
    }
    if (capEnd) run.m2 += 32;
    int32_t first = (run.m1 + 32) >> 6, end = (run.m2 + 32) >> 6;
    if (first == end) return;
    int64_t n = Start(run, first);
    TPixel firstPixel{first, n >> 16}, lastPixel{end - 1, (n + (int64_t{end} - first - 1) * run.inc) >> 16};
    if (run.back) std::swap(firstPixel, lastPixel);
    const bool straight = std::abs(run.inc) < (1 << 14);
    if (lastX_ > INT32_MIN) {
      const int64_t dm = LastMajor(run) - firstPixel.m, dn = LastMinor(run) - firstPixel.n;
      if (dm == 0 && dn == 0) {
        // The corner's pixel is set already.
        if (run.back) {
          --end;
        } else {
          ++first;
          n += run.inc;
        }
      } else if (dir_ != run.dir &&
                 ((straight && lastStraight_ && dm != 0 && dn != 0) || std::abs(dm) > 1 || std::abs(dn) > 1)) {
        // A gap at the corner: one more pixel towards the previous segment.
        if (run.back) {
          ++end;
        } else {
          --first;
          n -= run.inc;
        }
      }
    }
    dir_ = run.dir;
    lastStraight_ = straight;
    int64_t m = first;
    do {
      Put(run, m, n >> 16);
      n += run.inc;
    } while (++m < end);
    Remember(run, lastPixel);
  }

  // Before the segments of a closed path: the pixel and direction its
  // closing segment, from (x1, y1) to (x2, y2), ends with.
  void Closing(double x1, double y1, double x2, double y2) {
    lastX_ = lastY_ = INT32_MIN;
    if (pixels_.bits == nullptr || !Cut(x1, y1, x2, y2)) return;
    TRun run;
    if (!Prepare(x1, y1, x2, y2, run)) return;
    const int32_t first = (run.m1 + 32) >> 6, end = (run.m2 + 32) >> 6;
    if (first == end) return;
    const int64_t n = Start(run, first);
    if (run.back)
      Remember(run, {first, n >> 16});
    else
      Remember(run, {end - 1, (n + (int64_t{end} - first - 1) * run.inc) >> 16});
    dir_ = run.dir;
    lastStraight_ = std::abs(run.inc) < (1 << 14);
  }

 private:
  enum : int { kNone = 0, kDown = 1, kUp = 2, kRight = 4, kLeft = 8, kVertical = 3, kHorizontal = 12 };

  // A segment along its longer axis m, from m1 up to m2 (26.6); n is the
  // other axis at m1 in 16.16, inc its step per pixel.
  struct TRun {
    bool vertical = false, back = false;
    int dir = kNone;
    int32_t m1 = 0, m2 = 0;
    int64_t n = 0, inc = 0;
  };
  struct TPixel {
    int64_t m, n;
  };

  TPixels pixels_;
  QRgb colour_;
  double right_, bottom_;
  int64_t lastX_ = INT32_MIN, lastY_ = INT32_MIN;  // x at INT32_MIN: no last pixel
  int dir_ = kNone;
  bool lastStraight_ = false;

  // Cuts the segment to the box; a cut at its far end forgets the last pixel.
  bool Cut(double& x1, double& y1, double& x2, double& y2) {
    const double fx2 = x2, fy2 = y2;
    const bool kept = CutAxis(x1, y1, x2, y2, -1.0, right_) && CutAxis(y1, x1, y2, x2, -1.0, bottom_);
    if (!kept || x2 != fx2 || y2 != fy2) lastX_ = INT32_MIN;
    return kept;
  }

  // The run of a cut segment, ends ordered along its longer axis. False
  // when both ends fall on the same 26.6 point.
  static bool Prepare(double x1, double y1, double x2, double y2, TRun& run) {
    int32_t fx1 = To26Dot6(x1), fy1 = To26Dot6(y1), fx2 = To26Dot6(x2), fy2 = To26Dot6(y2);
    run.vertical = std::abs(fx2 - fx1) < std::abs(fy2 - fy1);
    if (!run.vertical && fx1 == fx2) return false;
    int32_t n1 = run.vertical ? fx1 : fy1, n2 = run.vertical ? fx2 : fy2;
    run.m1 = run.vertical ? fy1 : fx1;
    run.m2 = run.vertical ? fy2 : fx2;
    run.back = run.m1 > run.m2;
    if (run.back) {
      std::swap(run.m1, run.m2);
      std::swap(n1, n2);
    }
    run.dir = run.vertical ? (run.back ? kUp : kDown) : (run.back ? kLeft : kRight);
    run.inc = int64_t{n2 - n1} * 65536 / (run.m2 - run.m1);
    run.n = int64_t{n1} * 1024;
    return true;
  }

  // The minor coordinate at the centre of pixel `first` of the major axis.
  static int64_t Start(const TRun& run, int32_t first) {
    return run.n + ((int64_t{first} * 64 + (run.inc > 0 ? 32 : 0) - run.m1) * run.inc >> 6);
  }

  int64_t LastMajor(const TRun& run) const { return run.vertical ? lastY_ : lastX_; }
  int64_t LastMinor(const TRun& run) const { return run.vertical ? lastX_ : lastY_; }
  void Remember(const TRun& run, TPixel p) {
    lastX_ = run.vertical ? p.n : p.m;
    lastY_ = run.vertical ? p.m : p.n;
  }
  void Put(const TRun& run, int64_t m, int64_t n) const {
    if (run.vertical)
      pixels_.Put(n, m, colour_);
    else
      pixels_.Put(m, n, colour_);
  }
};

// The circle marks' pixels, as runs relative to their centre.
struct TMarkRun {
  int32_t dy, dx0, dx1;
};

// The circles painted for one PointerSize, hollow and filled. A circle is
// painted span by span, clipped pixel by pixel: the same pixels wherever it
// lies. A square's outline is stroked as a path, whose cuts at the image's
// sides change its corners; it is stroked in place.
struct TCircles {
  int32_t pointerSize = 0;
  std::vector<TMarkRun> runs[2];
};

// Marks of PointerSize 1 .. kLargestMark are drawn without a painter; other
// sizes (none that the settings allow) are painted in place.
constexpr int32_t kLargestMark = 512;

// Paints both circles with DrawPointMark on black, in row 1's colour
// (grey or magenta, never black), and keeps their pixels as runs.
void MakeCircles(TCircles& circles, int32_t p) {
  const int32_t half = p + 4;  // room past the mark on every side
  QImage canvas(2 * half + 1, 2 * half + 1, QImage::Format_RGB32);
  for (int selected = 0; selected < 2; ++selected) {
    canvas.fill(0xff000000u);
    {
      QPainter painter(&canvas);
      DrawPointMark(painter, QPoint(half, half), 1, selected != 0, false);
    }
    std::vector<TMarkRun>& runs = circles.runs[selected];
    runs.clear();
    for (int32_t y = 0; y < canvas.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
      for (int32_t x = 0; x < canvas.width(); ++x) {
        if ((row[x] & 0xffffffu) == 0) continue;
        int32_t last = x;
        while (last + 1 < canvas.width() && (row[last + 1] & 0xffffffu) != 0) ++last;
        runs.push_back({y - half, x - half, last - half});
        x = last;
      }
    }
  }
  circles.pointerSize = p;
}

void DrawCircle(QImage& image, QPoint c, int32_t p, bool selected, QRgb colour) {
  thread_local TCircles circles;
  if (circles.pointerSize != p) MakeCircles(circles, p);
  const TPixels pixels(image);
  if (pixels.bits == nullptr) return;
  for (const TMarkRun& run : circles.runs[selected]) {
    const int64_t y = int64_t{c.y()} + run.dy;
    if (y < 0 || y >= pixels.height) continue;
    const int64_t x0 = std::max<int64_t>(int64_t{c.x()} + run.dx0, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{c.x()} + run.dx1, pixels.width - 1);
    QRgb* line = pixels.bits + y * pixels.stride;
    if (x0 <= x1) std::fill(line + x0, line + x1 + 1, colour);
  }
}

// The square of box (x, y, side, side): the brush's side x side pixels when
// filled, then the outline through (x, y), (x + side, y), (x + side, y +
// side), (x, y + side) and back.
void DrawSquare(QImage& image, int32_t x, int32_t y, int32_t side, bool selected, QRgb colour) {
  if (selected) RasterFillRect(image, x, y, x + side - 1, y + side - 1, colour);
  const double left = x, top = y, right = left + side, bottom = top + side;
  TPenStroke outline(image, colour);
  outline.Closing(left, bottom, left, top);
  outline.Segment(left, top, right, top, false, false);
  outline.Segment(right, top, right, bottom, false, false);
  outline.Segment(right, bottom, left, bottom, false, false);
  outline.Segment(left, bottom, left, top, false, false);
}

}  // namespace

void RasterPenLine(QImage& image, QPoint a, QPoint b, QRgb colour) {
  // Straight lines, a lone point included, are the rectangle they cover.
  if (a.x() == b.x() || a.y() == b.y()) {
    RasterFillRect(image, a.x(), a.y(), b.x(), b.y(), colour);
    return;
  }
  TPenStroke(image, colour).Segment(a.x(), a.y(), b.x(), b.y(), true, true);
}

void RasterPenPolyline(QImage& image, const QPoint* pts, int n, QRgb colour) {
  for (int k = 0; k + 1 < n; ++k) RasterPenLine(image, pts[k], pts[k + 1], colour);
}

void RasterPenLineOpen(QImage& image, QPoint a, QPoint b, QRgb colour) {
  if (a == b) return;
  if (a.x() == b.x() || a.y() == b.y()) {
    RasterLine(image, a, b, colour, false);
    return;
  }
  TPenStroke(image, colour).Segment(a.x(), a.y(), b.x(), b.y(), false, false);
}

void RasterPenMark(QImage& image, QPoint c, int32_t row, bool selected) {
  RasterPenMark(image, c, row, selected, row % 2 == 0);
}

void RasterPenMark(QImage& image, QPoint c, int32_t row, bool selected, bool square) {
  const int32_t p = PointerSize;
  if (p < 1 || p > kLargestMark) {
    QPainter painter(&image);
    DrawPointMark(painter, c, row, selected, square);
    return;
  }
  const QRgb colour = GridPenColor(row, 1).rgb() | 0xff000000u;
  if (square)
    DrawSquare(image, c.x() - p, c.y() - p, 2 * p - 1, selected, colour);
  else
    DrawCircle(image, c, p, selected, colour);
}

}  // namespace tarven
