#include "uImageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "uTgaCodec.h"

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb/stb_image.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tarven {

namespace {

// Thrown inside this unit for a TGA whose header the reader refuses.
struct TRefusedTgaHeader {};

[[noreturn]] void ThrowPictureError(const QString& fileName, const QString& reason) {
  throw std::runtime_error(QStringLiteral("Cannot read picture \"%1\": %2").arg(fileName, reason).toStdString());
}

// Colours and alpha of a width x height picture take 4 bytes a pixel.
void CheckAllocationLimit(const QString& fileName, int64_t width, int64_t height) {
  const int64_t limitMb = QImageReader::allocationLimit();
  if (limitMb <= 0) return;
  const int64_t pixels = (limitMb * 1024 * 1024) / 4;
  if (width > pixels || height > pixels / std::max<int64_t>(width, 1))
    ThrowPictureError(fileName, QStringLiteral("the picture of %1 x %2 pixels is larger than the limit of %3 MB")
                                    .arg(width)
                                    .arg(height)
                                    .arg(limitMb));
}

QImage NewImage(const QString& fileName, int width, int height, QImage::Format format) {
  QImage img(width, height, format);
  if (img.isNull()) ThrowPictureError(fileName, QStringLiteral("out of memory"));
  return img;
}

TPicture FromQImage(const QString& fileName, const QImage& decoded) {
  const QImage argb = decoded.convertToFormat(QImage::Format_ARGB32);
  if (argb.isNull()) ThrowPictureError(fileName, QStringLiteral("out of memory"));
  const int w = argb.width();
  const int h = argb.height();
  TPicture pic;
  pic.Color = NewImage(fileName, w, h, QImage::Format_BGR888);
  if (decoded.hasAlphaChannel()) pic.Alpha = NewImage(fileName, w, h, QImage::Format_Grayscale8);
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    uint8_t* dst = pic.Color.scanLine(y);
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = static_cast<uint8_t>(qBlue(src[x]));
      dst[3 * x + 1] = static_cast<uint8_t>(qGreen(src[x]));
      dst[3 * x + 2] = static_cast<uint8_t>(qRed(src[x]));
    }
    if (!pic.Alpha.isNull()) {
      uint8_t* a = pic.Alpha.scanLine(y);
      for (int x = 0; x < w; ++x) a[x] = static_cast<uint8_t>(qAlpha(src[x]));
    }
  }
  return pic;
}

void OpenForReading(QFile& file) {
  if (!file.open(QIODevice::ReadOnly)) ThrowPictureError(file.fileName(), file.errorString());
}

TPicture LoadWithQt(const QString& fileName, const QByteArray& format) {
  QFile file(fileName);
  OpenForReading(file);
  QImageReader reader(&file, format);
  // The extension alone picks the decoder.
  reader.setAutoDetectImageFormat(false);
  // Qt holds the decoded image to the limit in its own format (1 bit a pixel
  // for some); the colours and alpha made from it take 4 bytes a pixel.
  const QSize claimed = reader.size();
  if (claimed.isValid()) CheckAllocationLimit(fileName, claimed.width(), claimed.height());
  QImage img;
  if (!reader.read(&img)) ThrowPictureError(fileName, reader.errorString());
  CheckAllocationLimit(fileName, img.width(), img.height());
  return FromQImage(fileName, img);
}

TPicture LoadTga(const QString& fileName) {
  QFile file(fileName);
  OpenForReading(file);

  TPackParams header;
  TPackProgress headerProgress;
  QImage bitmap;
  QImage mask;
  ReadTGAStream(file, bitmap, header, headerProgress, true, mask, false);
  if (headerProgress.Aborting) throw TRefusedTgaHeader{};
  CheckAllocationLimit(fileName, header.Width, header.Height);

  if (!file.seek(0)) ThrowPictureError(fileName, file.errorString());
  TPackParams params;
  TPackProgress progress;
  ReadTGAStream(file, bitmap, params, progress, false, mask, false);
  // The header was accepted above: the file is too short for its pixels.
  if (progress.Aborting) ThrowPictureError(fileName, QStringLiteral("the file ends inside the pixel data"));

  TPicture pic;
  if (bitmap.format() == QImage::Format_BGR888) {
    pic.Color = bitmap;
  } else {
    pic.Color = bitmap.convertToFormat(QImage::Format_BGR888);
    if (pic.Color.isNull()) ThrowPictureError(fileName, QStringLiteral("out of memory"));
  }
  if (!mask.isNull()) {
    pic.Alpha = mask.format() == QImage::Format_Grayscale8 ? mask : mask.convertToFormat(QImage::Format_Grayscale8);
    if (pic.Alpha.isNull()) ThrowPictureError(fileName, QStringLiteral("out of memory"));
  }
  return pic;
}

// stb_image reads the file through these callbacks. It asks for more bytes
// at the end of the file only when the file is shorter than its contents.
struct TStbSource {
  QFile* file = nullptr;
  bool pastEnd = false;
};
int StbRead(void* user, char* data, int size) {
  auto* src = static_cast<TStbSource*>(user);
  const qint64 got = src->file->read(data, size);
  if (got <= 0) src->pastEnd = true;
  return got > 0 ? static_cast<int>(got) : 0;
}
void StbSkip(void* user, int n) {
  auto* src = static_cast<TStbSource*>(user);
  src->file->seek(src->file->pos() + n);
}
int StbEof(void* user) { return static_cast<TStbSource*>(user)->file->atEnd() ? 1 : 0; }

TPicture LoadPsd(const QString& fileName) {
  QFile file(fileName);
  OpenForReading(file);
  const stbi_io_callbacks io{StbRead, StbSkip, StbEof};

  // Channel count at offset 12 (big-endian); a fourth channel is the alpha.
  const QByteArray head = file.peek(14);
  const bool hasAlpha = head.size() == 14 &&
                        ((static_cast<unsigned char>(head[12]) << 8) | static_cast<unsigned char>(head[13])) >= 4;

  int w = 0;
  int h = 0;
  int comp = 0;
  TStbSource source{&file, false};
  if (!stbi_info_from_callbacks(&io, &source, &w, &h, &comp) || w <= 0 || h <= 0)
    ThrowPictureError(fileName, QStringLiteral("not a PSD picture of a kind that can be read"));
  CheckAllocationLimit(fileName, w, h);
  // Even run-length data needs a byte for every 64 pixels of a channel; a file
  // far smaller than that only claims its size.
  if (file.size() * 64 < static_cast<int64_t>(w) * h)
    ThrowPictureError(fileName, QStringLiteral("the file is too short for a picture of %1 x %2 pixels").arg(w).arg(h));

  if (!file.seek(0)) ThrowPictureError(fileName, file.errorString());
  source.pastEnd = false;
  stbi_uc* rgba = stbi_load_from_callbacks(&io, &source, &w, &h, &comp, 4);
  if (!rgba) ThrowPictureError(fileName, QString::fromLatin1(stbi_failure_reason()));
  struct Free {
    stbi_uc* p;
    ~Free() { stbi_image_free(p); }
  } owner{rgba};
  if (source.pastEnd) ThrowPictureError(fileName, QStringLiteral("the file ends inside the pixel data"));

  TPicture pic;
  pic.Color = NewImage(fileName, w, h, QImage::Format_BGR888);
  if (hasAlpha) pic.Alpha = NewImage(fileName, w, h, QImage::Format_Grayscale8);
  for (int y = 0; y < h; ++y) {
    const stbi_uc* src = rgba + static_cast<size_t>(y) * w * 4;
    uint8_t* dst = pic.Color.scanLine(y);
    for (int x = 0; x < w; ++x) {
      dst[3 * x] = src[4 * x + 2];
      dst[3 * x + 1] = src[4 * x + 1];
      dst[3 * x + 2] = src[4 * x];
    }
    if (hasAlpha) {
      uint8_t* a = pic.Alpha.scanLine(y);
      for (int x = 0; x < w; ++x) a[x] = src[4 * x + 3];
    }
  }
  return pic;
}

TPicture LoadAny(const QString& fileName) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == u"tga") return LoadTga(fileName);
  if (ext == u"psd") return LoadPsd(fileName);
  if (ext == u"png" || ext == u"bmp" || ext == u"gif") return LoadWithQt(fileName, ext.toLatin1());
  if (ext == u"jpg" || ext == u"jpeg") return LoadWithQt(fileName, "jpeg");
  ThrowPictureError(fileName, QStringLiteral("unknown picture format \"%1\"").arg(ext));
}

}  // namespace

TPicture LoadPicture(const QString& fileName) {
  try {
    return LoadAny(fileName);
  } catch (const TRefusedTgaHeader&) {
    ThrowPictureError(fileName, QStringLiteral("not a TGA picture of a kind that can be read"));
  }
}

int LoadImageToBitmap(const QString& fileName, QImage& bitmap, QImage* alpha) {
  TPicture pic;
  try {
    pic = LoadAny(fileName);
  } catch (const TRefusedTgaHeader&) {
    // The loader came back without an error but with nothing in it.
  } catch (const std::exception&) {
    return -1;
  }
  QImage rgb;
  if (!pic.Color.isNull()) {
    rgb = pic.Color.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) return -1;
  }
  bitmap = rgb;
  if (alpha) *alpha = pic.Alpha;
  return 0;
}

}  // namespace tarven
