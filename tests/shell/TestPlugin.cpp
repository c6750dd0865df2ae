// Plug-ins for the host tests, one module per set of definitions:
//   TP_NAME      caption literal (u"..."); TP_NULL_NAME: PluginName returns null;
//                neither: no PluginName export
//   TP_NO_EXEC   no PluginExec export
//   TP_AR        aspect ratio written; the grid of that code gets TestPoint
//   TP_RESULT    byte returned by PluginExec; TP_THROW: throws after writing
//   TP_UNRESOLVED PluginExec calls a function that no library defines
//   TP_ROUNDING  leaves the rounding mode changed when loaded and when run
//   TP_NAN_RING  y of ring kTestRing NaN; TP_INF_RING: x +infinity, z -infinity there
// TestLastOwner and TestRuns report the last call to the test.
#include <QtGlobal>
#include <cfenv>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "TestPluginPoints.h"
#include "uSculptedPrim.h"

class QWidget;

namespace {
QWidget* lastOwner = nullptr;
int runs = 0;
#if defined(TP_ROUNDING)
const int setAtLoad = std::fesetround(FE_DOWNWARD);
#endif
}  // namespace

extern "C" {

Q_DECL_EXPORT QWidget* TestLastOwner() { return lastOwner; }
Q_DECL_EXPORT int TestRuns() { return runs; }

#if defined(TP_NAME)
Q_DECL_EXPORT const char16_t* PluginName() { return TP_NAME; }
#elif defined(TP_NULL_NAME)
Q_DECL_EXPORT const char16_t* PluginName() { return nullptr; }
#endif

#if defined(TP_UNRESOLVED)
void TestNowhereDefined();
#endif

#if !defined(TP_NO_EXEC)
// Declared with a byte result: the host must take any non-zero byte as true.
Q_DECL_EXPORT uint8_t PluginExec(QWidget* owner, tarven::TSPCtrlState* state) {
  lastOwner = owner;
  ++runs;
#if defined(TP_UNRESOLVED)
  TestNowhereDefined();
#endif
#if defined(TP_ROUNDING)
  std::fesetround(FE_UPWARD);
#endif
  state->AR = TP_AR;
  int32_t cols = 0, rows = 0;
  tarven::GetGridSize(TP_AR, cols, rows);
  for (int c = 0; c < cols; ++c)
    for (int r = 0; r < rows; ++r) state->CP[c][r] = tarven::test::TestPoint(c, r);
#if defined(TP_NAN_RING) || defined(TP_INF_RING)
  for (int c = 0; c < cols; ++c) {
    tarven::TVector3f& p = state->CP[c][tarven::test::kTestRing];
#if defined(TP_NAN_RING)
    p.y = std::numeric_limits<float>::quiet_NaN();
#else
    p.x = std::numeric_limits<float>::infinity();
    p.z = -std::numeric_limits<float>::infinity();
#endif
  }
#endif
  // Left for the host to recount and to overwrite.
  state->SP[1][1] = 1;
  state->SP[2][3] = 1;
  state->Count = 999;
  state->GP = {7.0f, 7.0f, 7.0f};
  state->DP[0][0] = {5.0f, 5.0f, 5.0f};
#if defined(TP_THROW)
  throw std::runtime_error("plug-in failed");
#else
  return TP_RESULT;
#endif
}
#endif
}
