// Arbitrary bytes as a sculpt-map picture of every kind the loader reads.
// The first byte picks the file kind (its value mod 6: TGA, PNG, BMP, GIF,
// JPEG, PSD) and, by its top bit, the Blender sampling; the rest is the file.
// The load must end with a known aspect ratio, the grid variables of that
// ratio, and every used coordinate finite and within the colour mapping's
// range [-128/127, 128/127].
#include <QCoreApplication>
#include <cmath>
#include <cstdint>
#include <memory>

#include "FuzzInput.h"
#include "uSculptMap.h"
#include "uSculptedPrim.h"

using namespace tarven;
using tarven::fuzz::Check;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Qt finds its JPEG and GIF decoders as plug-ins through the application.
  static QCoreApplication app(*argc, *argv);
  // The decoders' warnings about broken files would bury the fuzzer's output.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kNames[] = {"in.tga", "in.png", "in.bmp", "in.gif", "in.jpg", "in.psd"};
  const QString path = fuzz::WriteInput(data + 1, size - 1, kNames[(data[0] & 0x7F) % 6]);
  static auto state = std::make_unique<TSPCtrlState>();
  NewCtrlState(*state, 0);
  LoadSculptMap(*state, path, (data[0] & 0x80) != 0);
  Check(state->AR >= 0 && state->AR <= 6);
  int32_t cols = 0, rows = 0;
  GetGridSize(state->AR, cols, rows);
  Check(Cols == cols && Rows == rows);
  constexpr float kMax = 128.0f / 127.0f;
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      for (float v : {state->CP[c][r].x, state->CP[c][r].y, state->CP[c][r].z})
        Check(std::isfinite(v) && std::fabs(v) <= kMax);
  return 0;
}
