// Arbitrary bytes as a profile text file. The first byte picks the aspect
// ratio (its value mod 7), the rest is the file. The template loader and each
// of the three loaders must give a known result code and leave every used
// coordinate finite; after the template loader every one lies in [-1, 1], and
// it hands back a failure exactly when the code is not -1.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "FuzzInput.h"
#include "uSculptedPrim.h"
#include "uSculptedU.h"

using namespace tarven;
using tarven::fuzz::Check;

namespace {

bool KnownCode(int32_t code, bool templateLoader) {
  return code == -1 || code == -2 || code == -3 || code == -4 || code >= 1 || (templateLoader && code == 0);
}

void CheckGrid(const TControlPoints& cp, float limit) {
  for (int c = 0; c < Cols; ++c)
    for (int r = 0; r < Rows; ++r)
      for (float v : {cp[c][r].x, cp[c][r].y, cp[c][r].z}) Check(std::isfinite(v) && std::fabs(v) <= limit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static auto state = std::make_unique<TSPCtrlState>();
  NewCtrlState(*state, data[0] % 7);
  const QString path = fuzz::WriteInput(data + 1, size - 1, "in.txt");
  TControlPoints& cp = state->CP;

  // An exception here (the file exists) is a finding.
  TLoadResult loaded;
  const int32_t templateCode = LoadTemplateText(cp, path, &loaded);
  Check(KnownCode(templateCode, true));
  Check(loaded.Loaded() == (templateCode == -1));
  CheckGrid(cp, 1.0f);

  for (auto load : {TarvenLoadText, MirvostanLoadText, ZelkLoadText}) {
    MakeDefaultShape(cp);
    const int32_t code = load(path, cp, nullptr);
    Check(KnownCode(code, false));
    Check(code != -2 || load == MirvostanLoadText);
    CheckGrid(cp, std::numeric_limits<float>::max());
  }
  return 0;
}
