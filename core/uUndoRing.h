// The undo ring: 256 packed model states, preallocated.
#pragma once

#include <cstdint>

#include "uSculptedPrim.h"

namespace tarven {

constexpr int kUBufSteps = 256;
constexpr int kMaxGridPoints = 1285;  // largest Cols * Rows of any aspect ratio

// One packed model state; point k is [c][r] with k = r * C + c.
struct TUBufStep {
  int32_t AR;
  int32_t Count;
  TVector3f GP;
  TVector3f CP[kMaxGridPoints];
  TVector3f DP[kMaxGridPoints];
  uint8_t SP[kMaxGridPoints];
};

struct TUBuf {
  int32_t p0;  // slot on show
  int32_t p1;  // newest pushed slot
  TUBufStep d[kUBufSteps];
  bool b[kUBufSteps];  // slot written by a push
};

void StateToStep(const TSPCtrlState& cs, TUBufStep& step);
void StepToState(const TUBufStep& step, TSPCtrlState& cs);
void UBufInit(TUBuf& u, const TSPCtrlState& cs);
void UBufPush(TUBuf& u, const TSPCtrlState& cs);
// Callers check UBufCanUndo / UBufCanRedo first.
void UBufUndo(TUBuf& u, TSPCtrlState& cs);
void UBufRedo(TUBuf& u, TSPCtrlState& cs);
bool UBufCanUndo(const TUBuf& u);
bool UBufCanRedo(const TUBuf& u);

}  // namespace tarven
