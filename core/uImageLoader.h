// Picture loading for sculpt maps, textures and backgrounds, and Lanczos-3 resampling.
#pragma once

#include <QImage>
#include <QString>

namespace tarven {

struct TPicture {
  QImage Color;  // Format_BGR888 (24-bit), rows from the top
  QImage Alpha;  // Format_Grayscale8, same size; null when the file has no alpha
};

// Loads a picture; the decoder is chosen by the extension (case ignored):
// ".tga" our TGA reader, ".psd" stb_image, ".png" ".bmp" ".jpg" ".jpeg" ".gif" QImageReader.
// Throws std::runtime_error whose message names the file when it cannot be read.
TPicture LoadPicture(const QString& fileName);

// Lanczos-3 resampling of a Format_BGR888 or Format_Grayscale8 image to width x height (same format back).
QImage ResampleLanczos3(const QImage& src, int width, int height);

// Both planes of a picture (alpha only when present).
TPicture ResampleLanczos3(const TPicture& src, int width, int height);

}  // namespace tarven
