#include "uPenStroke.h"

#include <algorithm>
#include <cstdlib>

namespace tarven {

namespace {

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
// pixel set and the direction, so that a corner gets its pixel once, a gap
// at a corner is closed and a segment turning back gets a cap.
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
    // A cap that moved the start off the pixel the last segment ended on
    // is taken back.
    if (capStart && LastMajor(run) == int64_t{first} + 1) ++first;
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
      } else if (dir_ == run.dir && std::abs(run.vertical ? dn : dm) <= 1 && std::abs(run.vertical ? dm : dn) > 1) {
        // Going on the same way after a gap of rows: the minor axis shifted by
        // half a step.
        n += run.inc >> 1;
        lastPixel.n = run.back ? n >> 16 : (n + (int64_t{end} - first - 1) * run.inc) >> 16;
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

}  // namespace

void StrokePenPolygon(QImage& image, const QPoint* pts, int n, QRgb colour) {
  if (n < 2) return;
  TPenStroke outline(image, colour);
  const QPoint last = pts[n - 1];
  // A polygon that repeats its first point ends with the side before it.
  const QPoint before = last == pts[0] && n > 2 ? pts[n - 2] : last;
  outline.Closing(before.x(), before.y(), pts[0].x(), pts[0].y());
  for (int k = 1; k < n; ++k) outline.Segment(pts[k - 1].x(), pts[k - 1].y(), pts[k].x(), pts[k].y(), false, false);
  outline.Segment(last.x(), last.y(), pts[0].x(), pts[0].y(), false, false);
}

}  // namespace tarven
