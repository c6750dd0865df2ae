/*
 * Turns a model's control points into sculpt-map pictures and back. PointToColor packs each point
 * into a 24-bit colour, and PaintSculptMap lays those colours out as cell-sized blocks;
 * PixelToPoint reads the colours back into points. SaveSculptMap paints into per-thread buffers,
 * fills a constant alpha plane and hands both to SaveImageWithAlpha, which writes a compressed TGA
 * through SaveFileWith and turns exceptions into -1 and a reason. LoadSculptMap reads a picture
 * and takes the aspect-ratio code from its proportions and the cell size from its width. It then
 * switches the grid variables with ApplyAspectRatio and samples one pixel per point.
 */
#include "uSculptMap.h"

#include <QFileInfo>
#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <vector>

#include "uImageLoader.h"
#include "uReg.h"
#include "uRound.h"
#include "uSaveFile.h"
#include "uTgaCodec.h"

namespace tarven {

namespace {

// float32 of the expression, then the nearest integer (ties to even, the
// default rounding mode), of which the low 8 bits count.
uint32_t ChannelOf(double v) {
  const float f = static_cast<float>(v);
  // NaN, infinities and magnitudes of 2^31 or more give 0, not the low byte of a saturated int32
  // (INT32_MAX would give 255).
  if (!std::isfinite(f) || std::fabs(f) >= 2147483648.0f) return 0;  // no low bits worth keeping
  return static_cast<uint32_t>(RoundPixel(v)) & 0xFF;
}

QString WithTgaExtension(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  // "map" and "map." both become "map.tga" (an empty suffix is cut, then "tga" added after the
  // dot); "map.png" becomes "map.tga".
  if (suffix.isEmpty() && !fileName.endsWith(u'.')) return fileName + QStringLiteral(".tga");
  return fileName.left(fileName.size() - suffix.size()) + QStringLiteral("tga");
}

// The aspect-ratio code of a picture's proportions, or -1.
int ArOfRatio(int width, int height) {
  // The index is the aspect-ratio code; width / height is compared exactly, which these powers of
  // two allow: 128 x 32 gives 4.0, code 1.
  static constexpr std::array<double, 7> kRatios = {1.0, 4.0, 16.0, 64.0, 0.25, 0.0625, 0.015625};
  const double ratio = static_cast<double>(width) / height;
  for (int ar = 0; ar < static_cast<int>(kRatios.size()); ++ar)
    if (ratio == kRatios[ar]) return ar;
  return -1;
}

uint32_t ColorAt(const QImage& img, int x, int y) {
  // Red in the low byte and blue in the high one, the layout PointToColor produces and
  // PixelToPoint reads.
  const QRgb c = img.pixel(x, y);
  return static_cast<uint32_t>(qRed(c)) | (static_cast<uint32_t>(qGreen(c)) << 8) |
         (static_cast<uint32_t>(qBlue(c)) << 16);
}

}  // namespace

uint32_t PointToColor(const TVector3f& p) {
  // Worked: x = 1, y = 0, z = -1 gives G = 254, R = 127, B = 0; points in [-1, 1] never reach 255.
  const uint32_t r = ChannelOf(127.0 - 127.0 * static_cast<double>(p.y));
  const uint32_t g = ChannelOf(127.0 * static_cast<double>(p.x) + 127.0);
  const uint32_t b = ChannelOf(127.0 * static_cast<double>(p.z) + 127.0);
  return r | (g << 8) | (b << 16);
}

void PixelToPoint(uint32_t color, TVector3f& p) {
  const double r = color & 0xFF;
  const double g = (color >> 8) & 0xFF;
  const double b = (color >> 16) & 0xFF;
  // No clamping: G = 255 gives x = 128/127, slightly above 1.
  p.x = static_cast<float>((g - 127.0) / 127.0);
  p.y = static_cast<float>((127.0 - r) / 127.0);
  p.z = static_cast<float>((b - 127.0) / 127.0);
}

void PaintSculptMap(QImage& canvas, int cell, const TControlPoints& cp) {
  if (canvas.isNull() || cell < 1) return;
  // Only these two layouts are painted byte by byte below; any other is converted, and a failed
  // conversion leaves a null image that the next line stops at.
  if (canvas.format() != QImage::Format_RGB32 && canvas.format() != QImage::Format_BGR888)
    canvas = canvas.convertToFormat(QImage::Format_RGB32);
  if (canvas.isNull()) return;
  const bool bgr = canvas.format() == QImage::Format_BGR888;
  const int bytes = bgr ? 3 : 4;
  // With cell 4 (half 2), column 0 covers x 0..1, a half block, and column i covers 4i-2 to 4i+1.
  // With Cols 33 the painted width is min(128, 130) = 128, so the last column is a half block as
  // well.
  const int64_t half = cell / 2;
  // Pixel x shows image column (x + half) div cell, row y image row
  // (y + half) div cell; pixels past the last column or row stay as they are.
  const int width = int(std::min<int64_t>(canvas.width(), int64_t(Cols) * cell - half));
  const size_t rowBytes = size_t(std::max(width, 0)) * size_t(bytes);
  for (int b = 0; b < Rows; ++b) {
    const int64_t top = std::max<int64_t>(0, b * int64_t(cell) - half);
    const int64_t end = std::min<int64_t>(canvas.height(), b * int64_t(cell) - half + cell);
    if (top >= end) continue;
    // The band's first row, block by block; the band's other rows are copies.
    uchar* first = canvas.scanLine(int(top));
    for (int i = 0; i < Cols; ++i) {
      const int64_t x0 = std::max<int64_t>(0, i * int64_t(cell) - half);
      const int64_t x1 = std::min<int64_t>(width, i * int64_t(cell) - half + cell);
      // Columns are mirrored: pixel column i shows point column Cols-1-i.
      const uint32_t c = PointToColor(cp[Cols - 1 - i][b]);
      if (bgr) {
        const uchar blue = uchar(c >> 16), green = uchar(c >> 8), red = uchar(c);
        for (uchar* p = first + 3 * x0; p < first + 3 * x1; p += 3) p[0] = blue, p[1] = green, p[2] = red;
      } else {
        const QRgb rgb = qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        // std::max keeps the range empty when clipping puts x1 before x0.
        std::fill(reinterpret_cast<QRgb*>(first) + x0, reinterpret_cast<QRgb*>(first) + std::max(x0, x1), rgb);
      }
    }
    // Only rowBytes, the painted width, is copied, so pixels past the last column keep their old
    // values in every row.
    for (int64_t y = top + 1; y < end; ++y) std::memcpy(canvas.scanLine(int(y)), first, rowBytes);
  }
}

int SaveImageWithAlpha(const QString& fileName, const QImage& image, const QImage& mask, QString* reason) {
  try {
    // These early returns leave reason as it was.
    if (image.isNull() || mask.isNull() || image.size() != mask.size()) return -1;
    const QImage color = image.convertToFormat(QImage::Format_BGR888);
    // A mask already in Format_Grayscale8 is used as it is.
    const QImage alpha = mask.format() == QImage::Format_Grayscale8 ? mask
                                                                    : mask.convertToFormat(QImage::Format_Grayscale8);
    if (color.isNull() || alpha.isNull()) return -1;

    const QString tgaName = WithTgaExtension(fileName);
    TPackParams params;
    params.TGA_Author = QByteArrayLiteral("VEXAM PROJECT");
    params.TGA_ImageName = QFileInfo(tgaName).completeBaseName().toLatin1();
    params.TGA_Compressed = true;
    TPackProgress progress;

    SaveFileWith(tgaName, [&](QIODevice& file) {
      WriteTGAStream(file, color, params, progress, alpha);
      // Aborting, set by a short write or an oversized bitmap, makes the writer report failure, so
      // SaveFileWith raises TSaveError instead of committing.
      return !progress.Aborting;
    });
    return 0;
  } catch (const TSaveError& e) {
    if (reason) *reason = e.Reason;
  } catch (const std::exception& e) {
    if (reason) *reason = QString::fromUtf8(e.what());
  }
  return -1;
}

bool SaveSculptMap(const TControlPoints& cp, const QString& fileName, QString* reason) {
  // TgaSize 256 gives cell 8, and with 33 x 33 points a 256 x 256 picture; TgaSize below 32 gives
  // cell 0 and no file.
  const int cell = TgaSize / 32;
  if (cell < 1) return false;
  const int w = cell * (Cols - 1), h = cell * (Rows - 1);
  // The colours are painted straight into the 24-bit image the writer takes.
  // Its memory and the alpha plane's are kept from one save to the next
  // (every aspect ratio at one TgaSize has as many pixels), so a save neither
  // allocates nor faults in pages of its own; the plane is refilled only when
  // its value changes.
  struct TKept {
    std::vector<uchar> colour, alpha;
    int alphaValue = -1;
  };
  thread_local TKept kept;
  const size_t pixels = size_t(w) * size_t(h);
  // Buffers only grow. Every code has (Cols-1)*(Rows-1) = 1024 cells, so at one TgaSize the sizes
  // match.
  if (kept.colour.size() < 3 * pixels) kept.colour.resize(3 * pixels);
  if (kept.alpha.size() < pixels) {
    kept.alpha.resize(pixels);
    // After a resize part of the plane may not hold alphaValue, so the plane is marked for a
    // refill.
    kept.alphaValue = -1;
  }
  // These QImages wrap the kept memory without copying it (3 * w bytes a line). They are locals,
  // so they do not outlive this call.
  QImage image(kept.colour.data(), w, h, qsizetype(3) * w, QImage::Format_BGR888);
  QImage mask(kept.alpha.data(), w, h, w, QImage::Format_Grayscale8);
  if (image.isNull() || mask.isNull()) return false;
  PaintSculptMap(image, cell, cp);
  const int alpha = SculptTransparent ? 0 : 255;
  if (kept.alphaValue != alpha) {
    std::memset(kept.alpha.data(), alpha, kept.alpha.size());
    kept.alphaValue = alpha;
  }
  return SaveImageWithAlpha(fileName, image, mask, reason) == 0;
}

TLoadResult LoadSculptMap(TSPCtrlState& state, const QString& fileName, bool blenderMode) {
  QImage bmp;
  QString failure;
  if (LoadImageToBitmap(fileName, bmp, nullptr, &failure) != 0) {
    // Only CP changes here; AR and the grid variables stay as they were.
    MakeDefaultShape(state.CP);
    return {failure};
  }
  const int w = bmp.width();
  const int h = bmp.height();
  if (w <= 0 || h <= 0)  // no proportions at all: a TGA header the reader refused
    return failure.isEmpty() ? LoadFailure(fileName, QStringLiteral("it holds a picture of no pixels"))
                             : TLoadResult{failure};
  const int ar = ArOfRatio(w, h);
  if (ar < 0)
    return LoadFailure(
        fileName,
        QStringLiteral("its size of %1 x %2 pixels fits none of the seven aspect ratios").arg(w).arg(h));

  // AR and the grid change before the width check, so a known ratio with an unknown width keeps
  // the new grid with its default shape.
  state.AR = ar;
  int32_t cols = 0;
  int32_t rows = 0;
  GetGridSize(ar, cols, rows);
  int cell = 0;
  // Example: code 0 (33 columns) and w = 256 give cell 8. Square 100 x 100 matches code 0 but no
  // cell.
  for (int c : {2, 4, 8, 16})
    if (w == c * (cols - 1)) cell = c;
  ApplyAspectRatio(ar);
  if (cell == 0) {
    MakeDefaultShape(state.CP);
    return LoadFailure(fileName,
                       QStringLiteral("its size of %1 x %2 pixels has the proportions of %3x%4, but a "
                                      "sculpt map of %3x%4 is %5, %6, %7 or %8 pixels wide")
                           .arg(w)
                           .arg(h)
                           .arg(cols - 1)
                           .arg(rows - 1)
                           .arg(2 * (cols - 1))
                           .arg(4 * (cols - 1))
                           .arg(8 * (cols - 1))
                           .arg(16 * (cols - 1)));
  }

  TControlPoints& cp = state.CP;
  // Row 0 is a pole: every column takes pixel (0, 0).
  for (int j = 0; j < Cols; ++j) PixelToPoint(ColorAt(bmp, 0, 0), cp[j][0]);
  for (int d = 1; d <= Rows - 2; ++d) {
    if (blenderMode) {
      // Samples the left edge of block k (x = k * cell), then copies the seam column Cols-1 into
      // column 0.
      for (int k = 0; k <= Cols - 2; ++k) PixelToPoint(ColorAt(bmp, k * cell, d * cell), cp[Cols - 1 - k][d]);
      cp[0][d] = cp[Cols - 1][d];
    } else {
      // Samples the last pixel before x = k * cell, inside block k (cell 8, k = 1 gives x = 7,
      // point column Cols-2). Column 0 comes from x = w-1, and the seam column copies it.
      for (int k = 1; k <= Cols - 1; ++k) PixelToPoint(ColorAt(bmp, k * cell - 1, d * cell), cp[Cols - 1 - k][d]);
      cp[Cols - 1][d] = cp[0][d];
    }
  }
  // The top pole takes the bottom-right pixel.
  for (int j = 0; j < Cols; ++j) PixelToPoint(ColorAt(bmp, w - 1, h - 1), cp[j][Rows - 1]);
  return {};
}

}  // namespace tarven
