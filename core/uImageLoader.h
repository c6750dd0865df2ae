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
// Throws std::runtime_error whose message names the file when it cannot be
// opened ("Cannot open file", with the system's reason), read or decoded
// ("Cannot read picture"), or is no regular file (CheckRegularFile).
// Every path refuses a picture before allocating it when the images that its
// load holds at once would take more than QImageReader::allocationLimit():
// through Qt the decoded image and its 32-bit copy (one image when Qt decodes
// to 32 bits), then that image and the alpha plane, the colours being packed
// in place; for PSD stb_image's 4 bytes a pixel, turned into the colours in
// place, and the alpha plane; for TGA the reader's bitmap and alpha plane,
// and for LoadImageToBitmap their RGB32 copy.
TPicture LoadPicture(const QString& fileName);

// Loads the picture into bitmap (Format_RGB32, the picture's size) and, when
// alpha is given, its alpha plane (null when the file has none); without
// alpha none is made. Returns 0 when
// the loader succeeded and -1 when it failed (bitmap and alpha then untouched).
// A TGA whose header the reader refuses loads as an empty picture (0 x 0).
// failure, when given, gets LoadPicture's message for the file on -1 and for
// an empty picture.
int LoadImageToBitmap(const QString& fileName, QImage& bitmap, QImage* alpha = nullptr,
                      QString* failure = nullptr);

// Lanczos-3 resampling of a Format_BGR888 or Format_Grayscale8 image to width x height (same format back).
// Separable, a = 3, the kernel widened by the scale when shrinking, weights
// normalised, samples beyond the edges clamped to the edge pixels. Other
// formats are taken as Format_BGR888. A null source or a size below 1 gives a
// null image.
QImage ResampleLanczos3(const QImage& src, int width, int height);

// Both planes of a picture (alpha only when present).
TPicture ResampleLanczos3(const TPicture& src, int width, int height);

}  // namespace tarven
