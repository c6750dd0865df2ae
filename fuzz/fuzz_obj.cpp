// Arbitrary bytes as an OBJ file: the reader must end with a known aspect
// ratio and every used coordinate finite and within [-1, 1].
#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "FuzzInput.h"
#include "uObjFile.h"
#include "uSculptedPrim.h"

using namespace tarven;
using tarven::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::WriteInput(data, size, "in.obj");
  static auto state = std::make_unique<TSPCtrlState>();
  NewCtrlState(*state, 0);
  LoadObj(*state, path);  // an exception here (the file exists) is a finding
  Check(state->AR >= 0 && state->AR <= 6);
  int32_t cols = 0, rows = 0;
  GetGridSize(state->AR, cols, rows);
  Check(Cols == cols && Rows == rows);
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      for (float v : {state->CP[c][r].x, state->CP[c][r].y, state->CP[c][r].z}) Check(std::isfinite(v) && std::fabs(v) <= 1.0f);
  return 0;
}
