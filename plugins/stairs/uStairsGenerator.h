// The stairs generator: a complete 33 x 33 stairs grid (aspect ratio 0) in CP,
// one closed outline per row, rows 0 and 32 the poles. Only CP is written;
// values beyond [-1, 1] are left for the host to clamp.
#pragma once

#include <cstdint>

#include "uSculptedPrim.h"

namespace tarven {

// The outer bound of y, of the cap heights and of the top pole.
inline constexpr double kStairsBound = 128.0 / 127.0;

// Kinds, in the order of the dialog's list.
enum TStairsKind : int32_t {
  skBoxStairs = 0,
  skOpenStairs = 1,
  skBoxStairsWithSleeves = 2,
  skOpenStairsWithSleeves = 3,
};

// Writes rows 0..32 of CP for steps (3..14) of kind, shifted towards +x by
// offset - 1: cap rows 1 and 2, level rows 3..29, cap rows 30 and 31, then the
// poles. A kind outside 0..3 writes only the poles.
void GenerateStairs(int32_t steps, int32_t kind, TSPCtrlState& cs, double offset);

// Rectangle between x = -back and x = -front over y = -1..T at z = height,
// intervals: 14 - sideIntervals along y = -1 and y = T, sideIntervals along
// each x side. Columns 0..31 run round it, column 32 := column 0.
void WriteStairProfile(TSPCtrlState& cs, int32_t row, int32_t sideIntervals, double height,
                       double back, double front);
// Rectangle from x = -outer to x = -front whose -outer side is moved in to
// x = -inner between y = -0.875 and y = T - 0.125. Column 32 := column 0.
void WriteSleevedStairProfile(TSPCtrlState& cs, int32_t row, double height, double outer,
                              double inner, double front);
// Every column: CP[u][0] := (-depth, 0, -1), CP[u][32] := (-depth, 0, T).
void WriteStairPoles(TSPCtrlState& cs, double depth);

}  // namespace tarven
