#include "uImageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "uFileCheck.h"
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

// What the caller keeps of a picture: its colours in Format_BGR888
// (LoadPicture) or Format_RGB32 (LoadImageToBitmap), and the alpha plane or not.
struct TTarget {
  QImage::Format color;
  bool alpha;
};

QString PictureErrorText(const QString& fileName, const QString& reason) {
  return QStringLiteral("Cannot read picture \"%1\": %2").arg(fileName, reason);
}

[[noreturn]] void ThrowPictureError(const QString& fileName, const QString& reason) {
  throw std::runtime_error(PictureErrorText(fileName, reason).toStdString());
}

// The reason given for a file that the decoder of its kind does not take.
QString NotReadableText(const QString& kind) {
  return QStringLiteral("it is not a %1 picture the program can read").arg(kind);
}

// The message for a TGA whose header the reader refuses.
QString RefusedTgaText(const QString& fileName) {
  return PictureErrorText(fileName, NotReadableText(QStringLiteral("TGA")));
}

// Refuses a picture of width x height whose load holds bitsPerPixel a pixel
// at its peak, all images of that moment together, when that is more than
// QImageReader::allocationLimit().
void CheckAllocationLimit(const QString& fileName, int64_t width, int64_t height, int64_t bitsPerPixel) {
  const int64_t limitMb = QImageReader::allocationLimit();
  if (limitMb <= 0) return;
  const int64_t pixels = (limitMb * 1024 * 1024 * 8) / bitsPerPixel;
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

// The peak of a picture that Qt decoded into `decoded`: the decoded image
// and its 32-bit copy (the same image when it is 32-bit already), then the
// 32-bit image and the alpha plane. Conversions after that work in place.
int64_t QtPeakBits(QImage::Format decoded, bool alpha, const TTarget& target) {
  const int64_t depth = decoded == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(decoded).bitsPerPixel();
  return std::max<int64_t>(depth == 32 ? 32 : depth + 32, 32 + (alpha && target.alpha ? 8 : 0));
}

// The opaque RGB32 image as BGR888 rows in its own buffer, which the new
// image keeps (Qt's own conversion would reallocate it).
QImage PackBgr888InPlace(QImage rgb32) {
  auto* owner = new QImage(std::move(rgb32));
  const int w = owner->width();
  const int h = owner->height();
  const qsizetype stride = (qsizetype(w) * 3 + 3) / 4 * 4;
  uchar* bits = owner->bits();
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(owner->constScanLine(y));
    uchar* dst = bits + y * stride;  // never ahead of src: each write lands on bytes already read
    for (int x = 0; x < w; ++x) {
      const QRgb c = src[x];
      dst[3 * x] = uchar(qBlue(c)), dst[3 * x + 1] = uchar(qGreen(c)), dst[3 * x + 2] = uchar(qRed(c));
    }
  }
  return QImage(bits, w, h, stride, QImage::Format_BGR888, [](void* p) { delete static_cast<QImage*>(p); }, owner);
}

// A picture that Qt decoded becomes the target's planes: the colours as
// 32 bits a pixel (in place when they are already), the alpha plane copied
// out, the colours made opaque, then for BGR888 packed in place.
TPicture SplitPlanes(const QString& fileName, QImage img, const TTarget& target) {
  const bool alpha = img.hasAlphaChannel();
  img.convertTo(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (img.isNull()) ThrowPictureError(fileName, QStringLiteral("out of memory"));
  const int w = img.width();
  const int h = img.height();
  TPicture pic;
  if (alpha && target.alpha) {
    pic.Alpha = NewImage(fileName, w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
      const auto* src = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      uint8_t* a = pic.Alpha.scanLine(y);
      for (int x = 0; x < w; ++x) a[x] = static_cast<uint8_t>(qAlpha(src[x]));
    }
  }
  if (alpha) {
    // The colours as they stand, whatever their alpha (no premultiplying).
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x) line[x] |= 0xFF000000u;
    }
    img.reinterpretAsFormat(QImage::Format_RGB32);
  }
  pic.Color = target.color == QImage::Format_RGB32 ? std::move(img) : PackBgr888InPlace(std::move(img));
  return pic;
}

void OpenForReading(QFile& file) {
  CheckRegularFile(file.fileName());
  if (!file.open(QIODevice::ReadOnly)) ThrowFileError("Cannot open file", file.fileName(), file.errorString());
}

bool MayHaveAlpha(QImage::Format format) {
  return format == QImage::Format_Invalid || format == QImage::Format_Indexed8 || format == QImage::Format_Mono ||
         format == QImage::Format_MonoLSB || QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha;
}

// The decoded picture; the reader, which may keep a copy, is gone afterwards.
QImage DecodeWithQt(const QString& fileName, const QByteArray& format, const TTarget& target) {
  QFile file(fileName);
  OpenForReading(file);
  QImageReader reader(&file, format);
  // The extension alone picks the decoder.
  reader.setAutoDetectImageFormat(false);
  // Qt holds the decoded image to the limit in its own format (1 bit a pixel
  // for some); the load holds more than that.
  const QSize claimed = reader.size();
  if (claimed.isValid())
    CheckAllocationLimit(fileName, claimed.width(), claimed.height(),
                         QtPeakBits(reader.imageFormat(), MayHaveAlpha(reader.imageFormat()), target));
  QImage img;
  if (!reader.read(&img))
    ThrowPictureError(fileName, reader.error() == QImageReader::DeviceError
                                    ? reader.errorString()
                                    : NotReadableText(QString::fromLatin1(format).toUpper()));
  CheckAllocationLimit(fileName, img.width(), img.height(),
                       QtPeakBits(img.format(), img.hasAlphaChannel(), target));
  return img;
}

TPicture LoadWithQt(const QString& fileName, const QByteArray& format, const TTarget& target) {
  return SplitPlanes(fileName, DecodeWithQt(fileName, format, target), target);
}

TPicture LoadTga(const QString& fileName, const TTarget& target) {
  QFile file(fileName);
  OpenForReading(file);

  TPackParams header;
  TPackProgress headerProgress;
  QImage bitmap;
  QImage mask;
  ReadTGAStream(file, bitmap, header, headerProgress, true, mask, false);
  if (headerProgress.Aborting) throw TRefusedTgaHeader{};
  // The reader's bitmap and alpha plane, and for RGB32 the copy of the bitmap.
  CheckAllocationLimit(fileName, header.Width, header.Height,
                       24 + (target.alpha ? 8 : 0) + (target.color == QImage::Format_RGB32 ? 32 : 0));

  if (!file.seek(0)) ThrowPictureError(fileName, file.errorString());
  TPackParams params;
  TPackProgress progress;
  ReadTGAStream(file, bitmap, params, progress, false, mask, !target.alpha);
  // The header was accepted above: the file is too short for its pixels.
  if (progress.Aborting) ThrowPictureError(fileName, QStringLiteral("the file ends inside the pixel data"));

  TPicture pic;
  if (bitmap.format() == target.color) {
    pic.Color = std::move(bitmap);
  } else {
    pic.Color = bitmap.convertToFormat(target.color);
    if (pic.Color.isNull()) ThrowPictureError(fileName, QStringLiteral("out of memory"));
  }
  pic.Alpha = std::move(mask);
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
void StbFree(void* pixels) { stbi_image_free(pixels); }

// Red, green, blue, alpha bytes of stb_image, turned in place into the
// target's colours: RGB32, or BGR888 rows packed to their own stride.
QImage StbColorsInPlace(stbi_uc* rgba, int w, int h, QImage::Format format) {
  const bool rgb32 = format == QImage::Format_RGB32;
  const qsizetype stride = rgb32 ? qsizetype(w) * 4 : (qsizetype(w) * 3 + 3) / 4 * 4;
  for (int y = 0; y < h; ++y) {
    const stbi_uc* src = rgba + static_cast<size_t>(y) * w * 4;
    uchar* dst = rgba + y * stride;  // never ahead of src: each write lands on bytes already read
    for (int x = 0; x < w; ++x) {
      const stbi_uc r = src[4 * x], g = src[4 * x + 1], b = src[4 * x + 2];
      if (rgb32) {
        const QRgb c = qRgb(r, g, b);
        std::memcpy(dst + 4 * x, &c, 4);
      } else {
        dst[3 * x] = b, dst[3 * x + 1] = g, dst[3 * x + 2] = r;
      }
    }
  }
  return QImage(rgba, w, h, stride, format, StbFree, rgba);
}

TPicture LoadPsd(const QString& fileName, const TTarget& target) {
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
    ThrowPictureError(fileName, NotReadableText(QStringLiteral("PSD")));
  // stb_image's four bytes a pixel, turned into the colours in place, and the alpha plane.
  CheckAllocationLimit(fileName, w, h, 32 + (hasAlpha && target.alpha ? 8 : 0));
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
  if (hasAlpha && target.alpha) {
    pic.Alpha = NewImage(fileName, w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
      const stbi_uc* src = rgba + static_cast<size_t>(y) * w * 4;
      uint8_t* a = pic.Alpha.scanLine(y);
      for (int x = 0; x < w; ++x) a[x] = src[4 * x + 3];
    }
  }
  owner.p = nullptr;  // the picture owns the pixels from here
  pic.Color = StbColorsInPlace(rgba, w, h, target.color);
  return pic;
}

TPicture LoadAny(const QString& fileName, const TTarget& target) {
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == u"tga") return LoadTga(fileName, target);
  if (ext == u"psd") return LoadPsd(fileName, target);
  if (ext == u"png" || ext == u"bmp" || ext == u"gif") return LoadWithQt(fileName, ext.toLatin1(), target);
  if (ext == u"jpg" || ext == u"jpeg") return LoadWithQt(fileName, "jpeg", target);
  ThrowPictureError(fileName, QStringLiteral("unknown picture format \"%1\"").arg(ext));
}

}  // namespace

TPicture LoadPicture(const QString& fileName) {
  try {
    return LoadAny(fileName, TTarget{QImage::Format_BGR888, true});
  } catch (const TRefusedTgaHeader&) {
    throw std::runtime_error(RefusedTgaText(fileName).toStdString());
  }
}

int LoadImageToBitmap(const QString& fileName, QImage& bitmap, QImage* alpha, QString* failure) {
  TPicture pic;
  try {
    pic = LoadAny(fileName, TTarget{QImage::Format_RGB32, alpha != nullptr});
  } catch (const TRefusedTgaHeader&) {
    // The loader came back without an error but with nothing in it.
    if (failure) *failure = RefusedTgaText(fileName);
  } catch (const std::exception& e) {
    if (failure) *failure = QString::fromUtf8(e.what());
    return -1;
  }
  bitmap = std::move(pic.Color);
  if (alpha) *alpha = std::move(pic.Alpha);
  return 0;
}

}  // namespace tarven
