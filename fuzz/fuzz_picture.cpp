// Arbitrary bytes as a ".psd" picture, through stb_image and the size limit:
// either a clear error or a consistent picture, which is then resampled.
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "uImageLoader.h"

using namespace tarven;

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;
  static const QString path = dir.filePath(QStringLiteral("in.psd"));
  {
    QFile f(path);
    Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Check(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
  }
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
