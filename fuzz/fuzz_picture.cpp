// Arbitrary bytes as a ".psd" picture, through stb_image and the size limit:
// either a clear error or a consistent picture, which is then resampled.
#include <cstdint>
#include <stdexcept>

#include "FuzzInput.h"
#include "uImageLoader.h"

using namespace tarven;
using tarven::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::WriteInput(data, size, "in.psd");
  TPicture pic;
  try {
    pic = LoadPicture(path);
  } catch (const std::runtime_error&) {
    return 0;
  }
  Check(!pic.Color.isNull() && pic.Color.format() == QImage::Format_BGR888);
  Check(pic.Alpha.isNull() || (pic.Alpha.size() == pic.Color.size() && pic.Alpha.format() == QImage::Format_Grayscale8));
  const TPicture small = ResampleLanczos3(pic, 1 + int(size % 13), 1 + int(size % 7));
  Check(small.Color.width() == 1 + int(size % 13) && small.Alpha.isNull() == pic.Alpha.isNull());
  return 0;
}
