#include "uUndoRing.h"

namespace tarven {

namespace {

// Calls f(k, c, r) for every point (c, r) of the used grid of ar, k being its
// place in a step: row by row, columns within a row.
template <typename F>
void ForStepPoints(int32_t ar, F&& f) {
  int32_t cols, rows;
  GetGridSize(ar, cols, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) f(r * cols + c, c, r);
}

}  // namespace

void StateToStep(const TSPCtrlState& cs, TUBufStep& step) {
  step.AR = cs.AR;
  ForStepPoints(step.AR, [&](int k, int c, int r) {
    step.SP[k] = cs.SP[c][r];
    step.CP[k] = cs.CP[c][r];
    step.DP[k] = cs.DP[c][r];
  });
  step.GP = cs.GP;
  step.Count = cs.Count;
}

void StepToState(const TUBufStep& step, TSPCtrlState& cs) {
  cs.AR = step.AR;
  ForStepPoints(step.AR, [&](int k, int c, int r) {
    cs.SP[c][r] = step.SP[k];
    cs.CP[c][r] = step.CP[k];
    cs.DP[c][r] = step.DP[k];
  });
  cs.GP = step.GP;
  cs.Count = step.Count;
}

void UBufInit(TUBuf& u, const TSPCtrlState& cs) {
  for (bool& flag : u.b) flag = false;
  u.p0 = 0;
  u.p1 = 0;
  StateToStep(cs, u.d[0]);
}

void UBufPush(TUBuf& u, const TSPCtrlState& cs) {
  u.p0 = (u.p0 + 1) % kUBufSteps;
  u.p1 = u.p0;
  StateToStep(cs, u.d[u.p0]);
  u.b[u.p0] = true;
}

void UBufUndo(TUBuf& u, TSPCtrlState& cs) {
  u.p0 = (u.p0 + kUBufSteps - 1) % kUBufSteps;
  StepToState(u.d[u.p0], cs);
  ApplyAspectRatio(cs.AR);
}

void UBufRedo(TUBuf& u, TSPCtrlState& cs) {
  u.p0 = (u.p0 + 1) % kUBufSteps;
  StepToState(u.d[u.p0], cs);
  ApplyAspectRatio(cs.AR);
}

bool UBufCanUndo(const TUBuf& u) {
  return u.b[u.p0] && (u.p0 + kUBufSteps - 1) % kUBufSteps != u.p1;
}

bool UBufCanRedo(const TUBuf& u) {
  return u.b[(u.p0 + 1) % kUBufSteps] && u.p0 != u.p1;
}

}  // namespace tarven
