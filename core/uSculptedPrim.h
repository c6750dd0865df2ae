// The model of one sculpted prim and the geometry of its grid.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarven {

struct TVector3f {
  float x;
  float y;
  float z;
};

constexpr int kMaxGrid = 257;

// [column][row]; the row index runs fastest in memory.
using TControlPoints = TVector3f[kMaxGrid][kMaxGrid];
using TSelectedPoints = uint8_t[kMaxGrid][kMaxGrid];  // non-zero = selected

// The byte layout of this record is also the plug-in interface.
struct TSPCtrlState {
  int32_t AR;
  int32_t Count;
  TVector3f GP;
  TControlPoints CP;
  TControlPoints DP;
  TSelectedPoints SP;
};

static_assert(sizeof(TVector3f) == 12);
static_assert(sizeof(TSPCtrlState) == 1651248);
static_assert(offsetof(TSPCtrlState, GP) == 8);
static_assert(offsetof(TSPCtrlState, CP) == 20);
static_assert(offsetof(TSPCtrlState, DP) == 792608);
static_assert(offsetof(TSPCtrlState, SP) == 1585196);

// Grid variables of the current aspect ratio; written only by ApplyAspectRatio.
extern int Cols;
extern int Rows;
extern int HalfCol;
extern int HalfRow;
extern int CapRows;
extern int EditColumns[2];
extern int TexWidth;
extern int TexHeight;

// Radius and half height of the default can.
constexpr double kDefaultRadius = 96.0 / 127.0;

// Cols and Rows of an aspect-ratio code (any code outside 0..6 gives 33 x 33).
void GetGridSize(int32_t ar, int32_t& cols, int32_t& rows);
void ApplyAspectRatio(int32_t ar);
// New model at the code: grid variables, empty selection, default shape; DP untouched.
void NewCtrlState(TSPCtrlState& cs, int32_t ar);
// The default closed can over the used grid, copies included.
void MakeDefaultShape(TControlPoints& cp);
// Seals seam and poles in CP and SP, then recounts Count and GP.
void UpdateCtrlState(TSPCtrlState& cs);
// Every used coordinate into [-1, 1].
void ClampPoints(TControlPoints& cp);
// False when a used coordinate is NaN, which ClampPoints lets through;
// infinities count as numbers (ClampPoints takes them to -1 and 1).
bool PointsAreNumbers(const TControlPoints& cp);
void CopyCPToDP(TSPCtrlState& cs);
// The used grid of CP back to DP: where each move of a drag starts from.
void CopyDPToCP(TSPCtrlState& cs);
void ClearSelection(TSelectedPoints& sp);
// Divides the used grid by its largest absolute coordinate when that exceeds 1.
void NormalizePoints(TControlPoints& cp);

}  // namespace tarven
