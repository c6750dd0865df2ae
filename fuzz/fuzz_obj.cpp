// Arbitrary bytes as an OBJ file: the reader must end with a known aspect
// ratio and every used coordinate finite and within [-1, 1].
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "uObjFile.h"
#include "uSculptedPrim.h"

using namespace tarven;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static const QString path = dir.filePath(QStringLiteral("in.obj"));
  static auto state = std::make_unique<TSPCtrlState>();
  {
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
  }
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
