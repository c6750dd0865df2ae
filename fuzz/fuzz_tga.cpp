// Arbitrary bytes through the TGA reader; IsTGAStream must accept exactly the
// headers the reader accepts, and a true-colour image it reads is written
// again and must read back the same.
#include <QBuffer>
#include <QImage>
#include <cstdint>

#include "FuzzInput.h"
#include "uTgaCodec.h"

using namespace tarven;
using tarven::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QBuffer buf;
  buf.setData(reinterpret_cast<const char*>(data), qsizetype(size));
  buf.open(QIODevice::ReadOnly);

  const bool isTga = IsTGAStream(buf);
  Check(buf.pos() == 0);

  TPackParams params;
  TPackProgress progress;
  QImage bitmap, mask;
  ReadTGAStream(buf, bitmap, params, progress, true, mask, false);
  Check(bitmap.isNull() && mask.isNull());
  Check(isTga == !progress.Aborting);  // one idea of a valid header

  buf.seek(0);
  ReadTGAStream(buf, bitmap, params, progress, false, mask, size & 1);
  if (bitmap.isNull()) return 0;
  Check(bitmap.format() == QImage::Format_BGR888 || bitmap.format() == QImage::Format_Mono);
  Check(bitmap.width() == params.Width && bitmap.height() == params.Height);
  Check(mask.isNull() || (mask.size() == bitmap.size() && mask.format() == QImage::Format_Grayscale8));
  if (progress.Aborting || params.SamplesPerPixel < 3 || bitmap.format() != QImage::Format_BGR888) return 0;

  // Saved again as the pack would (same parameters), then read back.
  QByteArray again;
  QBuffer out(&again);
  out.open(QIODevice::WriteOnly);
  WriteTGAStream(out, bitmap, params, progress, mask);
  Check(!progress.Aborting);
  out.close();
  out.open(QIODevice::ReadOnly);
  QImage bitmap2, mask2;
  TPackParams params2;
  ReadTGAStream(out, bitmap2, params2, progress, false, mask2, false);
  Check(!progress.Aborting && bitmap2 == bitmap && mask2 == mask);
  return 0;
}
