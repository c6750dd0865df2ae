// Truevision TGA 2.0 codec: the writer of every saved sculpt map and the reader
// of TGA files from any source, on the image pack's objects as Qt holds them:
//   bitmap   QImage, Format_BGR888 (24-bit, bytes blue, green, red) or Format_Mono (1-bit)
//   mask     QImage, Format_Grayscale8 of the bitmap's size, 255 = opaque
//   params   TPackParams (below)
//   stream   QIODevice, open and random-access (QFile, QSaveFile, QBuffer)
//   progress TPackProgress (below)
// The codec raises no exceptions of its own: a refused header, a stream that
// ends early and a short write show in TPackProgress::Aborting.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QIODevice;

namespace tarven {

// One colour; the bytes lie in the file's order blue, green, red.
struct TPackRGB {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  friend bool operator==(const TPackRGB&, const TPackRGB&) = default;
};

// Default resolution of the image pack.
inline constexpr int kPackDefaultDpi = 300;

// The image pack's parameter object: TGA metadata in (writer) and out (reader),
// and the image properties the reader fills.
struct TPackParams {
  // TGA_Date := today at 00:00:00 (local time), taken here.
  TPackParams();

  int Width = 0;
  int Height = 0;
  int OriginalWidth = 0;
  int OriginalHeight = 0;
  int DpiX = kPackDefaultDpi;
  int DpiY = kPackDefaultDpi;
  int ImageCount = 0;
  int BitsPerSample = 8;           // with SamplesPerPixel 1: 1, 4 or 8 selects the written depth
  int SamplesPerPixel = 3;         // 1 selects a palette or black-and-white depth
  std::vector<TPackRGB> ColorMap;  // ColorMapCount entries
  int ColorMapCount = 0;

  bool TGA_Compressed = true;    // run-length encoding (depths 8 and 24 only)
  QByteArray TGA_Descriptor;     // the image ID; the reader keeps every byte, its final zero included
  QByteArray TGA_Author;         // written as at most 40 bytes
  QByteArray TGA_ImageName;      // job name, written as at most 40 bytes
  QDateTime TGA_Date;            // whole seconds are stored
  TPackRGB TGA_Background;       // key colour, black by default
  double TGA_AspectRatio = 1.0;  // stored as numerator / 10000, 0 to 6.5535
  double TGA_Gamma = 2.2;        // likewise
  bool TGA_GrayLevel = false;    // depth 8 written as grey levels (image type 3 / 11)
  int TGA_XPos = 0;              // header origin
  int TGA_YPos = 0;

  // Empties ColorMap and sets ColorMapCount to 0.
  void FreeColorMap();
};

// Today at 00:00:00, local time: the default TGA_Date.
QDateTime TGADefaultDate();

// The pack's progress record. Each read and write clears Aborting first.
// OnProgress, when set, receives the percentage done after each row and the
// abort flag (which is Aborting); a read stops after the row at whose end the
// flag is set, a write always writes every row.
using TPackProgressEvent = std::function<void(int percent, bool& aborting)>;
struct TPackProgress {
  TPackProgressEvent OnProgress;
  bool Aborting = false;
};

// ---- Writer ---------------------------------------------------------------

// Writes one TGA image at the stream's current position: header, image ID,
// colour map (depths 4 and 8), rows from the top, extension area, footer.
// Depth: SamplesPerPixel 1 with BitsPerSample 1, 4 or 8 gives that depth
// (24-bit bitmaps are quantized or turned black-and-white first); otherwise 32
// when alphaMask is not null, else 24. Depths 1, 4 and 32 set TGA_Compressed
// to False; depths 4 and 8 replace ColorMap/ColorMapCount with the palette
// written (16 or 256 entries). A bitmap in another format than Format_BGR888 or
// Format_Mono is not written (nothing happens). A bitmap wider or higher than
// 65535 is not written and sets Aborting. A short write sets Aborting and the
// writing goes on. alphaMask: Format_Grayscale8 (or Alpha8) of the bitmap's
// size, or a null QImage for none; values outside a smaller mask count as 255.
void WriteTGAStream(QIODevice& stream, const QImage& bitmap, TPackParams& params, TPackProgress& progress,
                    const QImage& alphaMask = QImage());

// Run-length encodes one row of n pixels of bytesPerPixel bytes (1 or 3; any
// size from 1 to 4 works) into out, which must hold at least
// n * (bytesPerPixel + 1) bytes (single raw pixels between runs of two cost
// more than the pixels themselves). Run packets hold 2 to 128 equal
// pixels; raw packets end before two equal neighbours and hold at most 127
// pixels, 128 only when they end with the row. Returns the bytes produced.
size_t EncodeTGARunLength(const uint8_t* row, int n, int bytesPerPixel, uint8_t* out);

// ---- Reader ---------------------------------------------------------------

// True when the 18 bytes at the stream's position form a header of a kind the
// reader takes (image type 1, 2, 3, 9, 10 or 11; depth 1, 4, 8, 16, 24 or 32;
// colour map type 0 or 1; width and height non-zero). Fewer than 18 bytes left:
// False. The stream's position is the same afterwards.
bool IsTGAStream(QIODevice& stream);

// Reads one TGA image whose data runs from the stream's position to its end.
// Bitmap: allocated anew, Format_Mono for depth 1 (colour table: palette
// entries 0 and 1, black and white unless the file has a colour map), else
// Format_BGR888. alphaMask: after a read past the header it holds this image's
// alpha plane (Format_Grayscale8, 255 = opaque) or is null; a plane is made,
// unless noAlpha, when the depth is 32 or the colour-map entry size is 32, and
// is emptied again when all its values are 0.
// params: TGA_ values (defaults, then the TGA 2.0 extension area), and for an
// accepted header the descriptor, compression, palette results and image
// properties. headerOnly stops after the parameters (nothing allocated).
// Depth 4 sets BitsPerSample to 4 and keeps SamplesPerPixel.
// A refused header (unknown type or depth, colour map type above 1, width or
// height 0; the same test as IsTGAStream) sets Aborting and leaves bitmap,
// alphaMask, the descriptor, compression, palette results and image
// properties unchanged.
// A stream that ends inside the pixel data: nothing is read past its end, the
// missing pixels are black and opaque, and Aborting is set. A stream that has
// fewer bytes left than the pixels need even as run packets of 128 ends the
// same way, only sooner: Aborting is set before anything is allocated, and
// bitmap and alphaMask stay as they were (as for a bitmap that cannot be
// allocated). Rows not read after an abort by the progress callback are black
// and opaque.
void ReadTGAStream(QIODevice& stream, QImage& bitmap, TPackParams& params, TPackProgress& progress,
                   bool headerOnly, QImage& alphaMask, bool noAlpha);

// Reverses the order of n pixels of bytesPerPixel bytes in place, each
// pixel's bytes kept in their order. bytesPerPixel 0 means a 1-bit row of n
// pixels packed 8 a byte, first pixel in the top bit (bits past n stay 0).
void MirrorTGARow(uint8_t* row, int n, int bytesPerPixel);

}  // namespace tarven
