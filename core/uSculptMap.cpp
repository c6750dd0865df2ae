#include "uSculptMap.h"

#include <QFileInfo>
#include <array>
#include <cmath>
#include <exception>
#include <vector>

#include "uImageLoader.h"
#include "uReg.h"
#include "uSaveFile.h"
#include "uTgaCodec.h"

namespace tarven {

namespace {

// float32 of the expression, then the nearest integer (ties to even, the
// default rounding mode), of which the low 8 bits count.
uint32_t ChannelOf(double v) {
  const float f = static_cast<float>(v);
  if (!std::isfinite(f) || std::fabs(f) >= 2147483648.0f) return 0;  // no low bits worth keeping
  return static_cast<uint32_t>(static_cast<int64_t>(std::nearbyint(f)) & 0xFF);
}

QString WithTgaExtension(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix();
  if (suffix.isEmpty() && !fileName.endsWith(u'.')) return fileName + QStringLiteral(".tga");
  return fileName.left(fileName.size() - suffix.size()) + QStringLiteral("tga");
}

// The aspect-ratio code of a picture's proportions, or -1.
int ArOfRatio(int width, int height) {
  static constexpr std::array<double, 7> kRatios = {1.0, 4.0, 16.0, 64.0, 0.25, 0.0625, 0.015625};
  const double ratio = static_cast<double>(width) / height;
  for (int ar = 0; ar < static_cast<int>(kRatios.size()); ++ar)
    if (ratio == kRatios[ar]) return ar;
  return -1;
}

uint32_t ColorAt(const QImage& img, int x, int y) {
  const QRgb c = img.pixel(x, y);
  return static_cast<uint32_t>(qRed(c)) | (static_cast<uint32_t>(qGreen(c)) << 8) |
         (static_cast<uint32_t>(qBlue(c)) << 16);
}

}  // namespace

uint32_t PointToColor(const TVector3f& p) {
  const uint32_t r = ChannelOf(127.0 - 127.0 * static_cast<double>(p.y));
  const uint32_t g = ChannelOf(127.0 * static_cast<double>(p.x) + 127.0);
  const uint32_t b = ChannelOf(127.0 * static_cast<double>(p.z) + 127.0);
  return r | (g << 8) | (b << 16);
}

void PixelToPoint(uint32_t color, TVector3f& p) {
  const double r = color & 0xFF;
  const double g = (color >> 8) & 0xFF;
  const double b = (color >> 16) & 0xFF;
  p.x = static_cast<float>((g - 127.0) / 127.0);
  p.y = static_cast<float>((127.0 - r) / 127.0);
  p.z = static_cast<float>((b - 127.0) / 127.0);
}

void PaintSculptMap(QImage& canvas, int cell, const TControlPoints& cp) {
  if (canvas.isNull() || cell < 1) return;
  if (canvas.format() != QImage::Format_RGB32) canvas = canvas.convertToFormat(QImage::Format_RGB32);
  if (canvas.isNull()) return;
  const int half = cell / 2;
  // The colour of image column i (grid column Cols-1-i) in one row.
  std::vector<QRgb> rowColors(Cols);
  int paintedRow = -1;
  for (int y = 0; y < canvas.height(); ++y) {
    const int b = (y + half) / cell;
    if (b > Rows - 1) break;
    if (b != paintedRow) {
      for (int i = 0; i < Cols; ++i) {
        const uint32_t c = PointToColor(cp[Cols - 1 - i][b]);
        rowColors[i] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                            static_cast<int>((c >> 16) & 0xFF));
      }
      paintedRow = b;
    }
    auto* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      const int i = (x + half) / cell;
      if (i > Cols - 1) break;
      line[x] = rowColors[i];
    }
  }
}

int SaveImageWithAlpha(const QString& fileName, const QImage& image, const QImage& mask) {
  try {
    if (image.isNull() || mask.isNull() || image.size() != mask.size()) return -1;
    const QImage color = image.convertToFormat(QImage::Format_BGR888);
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
      return !progress.Aborting;
    });
    return 0;
  } catch (const std::exception&) {
    return -1;
  }
}

bool SaveSculptMap(const TControlPoints& cp, const QString& fileName) {
  const int cell = TgaSize / 32;
  if (cell < 1) return false;
  QImage image(cell * (Cols - 1), cell * (Rows - 1), QImage::Format_RGB32);
  QImage mask(image.size(), QImage::Format_Grayscale8);
  if (image.isNull() || mask.isNull()) return false;
  PaintSculptMap(image, cell, cp);
  mask.fill(SculptTransparent ? 0 : 255);
  return SaveImageWithAlpha(fileName, image, mask) == 0;
}

void LoadSculptMap(TSPCtrlState& state, const QString& fileName, bool blenderMode) {
  QImage bmp;
  if (LoadImageToBitmap(fileName, bmp) != 0) {
    MakeDefaultShape(state.CP);
    return;
  }
  const int w = bmp.width();
  const int h = bmp.height();
  if (w <= 0 || h <= 0) return;  // no proportions at all
  const int ar = ArOfRatio(w, h);
  if (ar < 0) return;

  state.AR = ar;
  int32_t cols = 0;
  int32_t rows = 0;
  GetGridSize(ar, cols, rows);
  int cell = 0;
  for (int c : {2, 4, 8, 16})
    if (w == c * (cols - 1)) cell = c;
  ApplyAspectRatio(ar);
  if (cell == 0) {
    MakeDefaultShape(state.CP);
    return;
  }

  TControlPoints& cp = state.CP;
  for (int j = 0; j < Cols; ++j) PixelToPoint(ColorAt(bmp, 0, 0), cp[j][0]);
  for (int d = 1; d <= Rows - 2; ++d) {
    if (blenderMode) {
      for (int k = 0; k <= Cols - 2; ++k) PixelToPoint(ColorAt(bmp, k * cell, d * cell), cp[Cols - 1 - k][d]);
      cp[0][d] = cp[Cols - 1][d];
    } else {
      for (int k = 1; k <= Cols - 1; ++k) PixelToPoint(ColorAt(bmp, k * cell - 1, d * cell), cp[Cols - 1 - k][d]);
      cp[Cols - 1][d] = cp[0][d];
    }
  }
  for (int j = 0; j < Cols; ++j) PixelToPoint(ColorAt(bmp, w - 1, h - 1), cp[j][Rows - 1]);
}

}  // namespace tarven
