/*
 * Fills CP with a stairs grid. GenerateStairs picks a level for each row and, by kind, one of the
 * two profile writers. Each writer uses a TOutlineWriter to walk one row's columns 0..31 through
 * straight segments, then copies column 0 into column 32. WriteStairPoles finally sets all of row
 * 0 to one point and all of row 32 to another.
 */
#include "uStairsGenerator.h"

#include "uRound.h"

namespace tarven {

namespace {

constexpr double T = kStairsBound;
constexpr int kLastRow = 32;
constexpr int kSeamColumn = 32;

// Points of one outline in column order, closed by the seam column.
class TOutlineWriter {
 public:
  TOutlineWriter(TSPCtrlState& cs, int32_t row, double height) : cs_(cs), row_(row), z_(height) {}
  // count + 1 points from (x0, y0) to (x1, y1) in equal steps.
  void Segment(int count, double x0, double y0, double x1, double y1) {
    // Each point is interpolated from both ends, so the last one lands exactly on (x1, y1). The
    // next segment writes that point again as its start, so every corner takes two columns. count
    // must be above 0.
    for (int k = 0; k <= count; ++k)
      Put(((count - k) * x0 + k * x1) / count, ((count - k) * y0 + k * y1) / count);
  }
  void Close() { cs_.CP[kSeamColumn][row_] = cs_.CP[0][row_]; }

 private:
  void Put(double x, double y) {
    // Points past column 31 are dropped, because column 32 belongs to Close.
    if (column_ < kSeamColumn)
      cs_.CP[column_++][row_] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z_)};
  }
  TSPCtrlState& cs_;
  int32_t row_;
  double z_;
  int column_ = 0;
};

}  // namespace

void WriteStairProfile(TSPCtrlState& cs, int32_t row, int32_t sideIntervals, double height,
                       double back, double front) {
  const int b = sideIntervals;
  const int m = 14 - b;
  TOutlineWriter w(cs, row, height);
  // Columns used: (m + 1) + (b + 1) + (m + 1) + (b + 1) = 32. For b = 10 that is 5 + 11 + 5 + 11.
  w.Segment(m, -back, -1.0, -front, -1.0);
  w.Segment(b, -front, -1.0, -front, T);
  w.Segment(m, -front, T, -back, T);
  w.Segment(b, -back, T, -back, -1.0);
  w.Close();
}

void WriteSleevedStairProfile(TSPCtrlState& cs, int32_t row, double height, double outer,
                              double inner, double front) {
  constexpr double kStripTop = T - 0.125;
  constexpr double kStripBottom = -0.875;
  TOutlineWriter w(cs, row, height);
  // The columns used add up to 4 + 4 + 4 + 3 + 3 + 8 + 3 + 3 = 32.
  w.Segment(3, -outer, -1.0, -front, -1.0);
  w.Segment(3, -front, -1.0, -front, T);
  w.Segment(3, -front, T, -outer, T);
  w.Segment(2, -outer, T, -outer, kStripTop);
  w.Segment(2, -outer, kStripTop, -inner, kStripTop);
  w.Segment(7, -inner, kStripTop, -inner, kStripBottom);
  w.Segment(2, -inner, kStripBottom, -outer, kStripBottom);
  w.Segment(2, -outer, kStripBottom, -outer, -1.0);
  w.Close();
}

void WriteStairPoles(TSPCtrlState& cs, double depth) {
  const TVector3f bottom{static_cast<float>(-depth), 0.0f, -1.0f};
  const TVector3f top{static_cast<float>(-depth), 0.0f, static_cast<float>(T)};
  for (int u = 0; u <= kSeamColumn; ++u) {
    cs.CP[u][0] = bottom;
    cs.CP[u][kLastRow] = top;
  }
}

void GenerateStairs(int32_t steps, int32_t kind, TSPCtrlState& cs, double offset) {
  const int n = steps;
  const double s = 2.0 / (2.0 * n);
  const double c = offset - 1.0;
  const int b = kind == skBoxStairs ? 10 : 12;
  const bool plain = kind == skBoxStairs || kind == skOpenStairs;
  const bool sleeved = kind == skBoxStairsWithSleeves || kind == skOpenStairsWithSleeves;
  const bool box = kind == skBoxStairs || kind == skBoxStairsWithSleeves;
  // Cap rows pass back == front, so each one collapses to a line at x = -cap, the same x as the
  // poles.
  const double cap = T - s - c;

  auto writeCap = [&](int32_t row, double height) {
    if (plain) WriteStairProfile(cs, row, b, height, cap, cap);
    if (sleeved) WriteSleevedStairProfile(cs, row, height, cap, cap, cap);
  };

  writeCap(1, -T);
  writeCap(2, -T);
  for (int v = 3; v <= 29; ++v) {
    // Rows 3..29 map onto levels 1..2n - 1. For n = 3, rows 3, 16 and 29 get f = 1, 3 and 5; for n
    // = 14, each row gets its own level.
    const int f = RoundToInt32((v - 3) / 26.0 * (2 * n - 2) + 1);
    // g falls by s per level up to f = n and then rises again. For n = 3 it runs 1/3, 0, -1/3, 0,
    // 1/3.
    const double g = f <= n ? 1.0 - (f + 1) * s : 1.0 - (n + 1) * s + (f - n) * s;
    const double h = f * s - T;
    const bool odd = f % 2 != 0;
    const double back = odd ? T - c : T - s - c;
    const double front = box ? g - c : (odd ? T - 2 * s - c : T - 3 * s - c);
    if (plain) WriteStairProfile(cs, v, b, h, back, front);
    if (sleeved) WriteSleevedStairProfile(cs, v, h, 1.0, back, front);
  }
  writeCap(30, T);
  writeCap(31, T);
  WriteStairPoles(cs, cap);
}

}  // namespace tarven
