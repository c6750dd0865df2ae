// TGA writer: depth choice, header, rows (plain or run-length), extension area, footer.
#include <QBuffer>
#include <QIODevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "uColorQuantize.h"
#include "uTgaCodec.h"
#include "uTgaFormat.h"
#include "uTgaPixels.h"

namespace tarven {

namespace {

// Working state of one write.
struct TTgaWriteState {
  TTgaWriteState(QIODevice& st, TPackProgress& pr) : stream(st), progress(pr) {}
  QIODevice& stream;
  TPackProgress& progress;
  qint64 start = 0;
  int width = 0, height = 0;
  int depth = 24;
  bool compressed = false;
  bool grey = false;
  QImage source;            // Format_BGR888 or Format_Mono
  bool invertBits = false;  // a Mono bitmap whose colour 0 is the lighter one
  QImage mask;              // Format_Grayscale8 / Alpha8, or null
  std::array<TPackRGB, 256> palette{};
  std::array<uint8_t, 256> greyOf{};  // grey level of each palette entry
  std::optional<TColorQuantizer> quantizer;
  std::vector<uint8_t> rowBuf, indexes;
  uint8_t* block = nullptr;  // output rows not yet written
  size_t blockSize = 0, blockUsed = 0;
};

// The output block, kept from one write to the next: repeated saves neither
// allocate it again nor fault its pages in again. A write started while
// another runs (from its progress callback) takes a block of its own.
struct TKeptBlock {
  std::vector<uint8_t> bytes;
  bool busy = false;
};

class TOutputBlock {
 public:
  explicit TOutputBlock(size_t size) {
    static thread_local TKeptBlock kept;
    if (!kept.busy) {
      kept_ = &kept;
      kept.busy = true;
      if (kept.bytes.size() < size) kept.bytes.resize(size);
      data_ = kept.bytes.data();
    } else {
      own_.resize(size);
      data_ = own_.data();
    }
  }
  ~TOutputBlock() {
    if (kept_) kept_->busy = false;
  }
  TOutputBlock(const TOutputBlock&) = delete;
  TOutputBlock& operator=(const TOutputBlock&) = delete;
  uint8_t* data() const { return data_; }

 private:
  TKeptBlock* kept_ = nullptr;
  std::vector<uint8_t> own_;
  uint8_t* data_ = nullptr;
};

// The one write step: a short write sets the abort flag, the writing goes on.
void WriteTGABytes(TTgaWriteState& st, const void* data, size_t size) {
  if (size == 0) return;
  const qint64 done = st.stream.write(static_cast<const char*>(data), qint64(size));
  if (done != qint64(size)) st.progress.Aborting = true;
}

void WriteTGAHeader(TTgaWriteState& st, const TPackParams& params) {
  const QByteArray id = params.TGA_Descriptor.left(kTgaMaxDescriptor);
  uint8_t cmapType = 0, imageType = 2, entrySize = 0;
  int cmapLength = 0;
  switch (st.depth) {
    case 1:
      imageType = 3;
      break;
    case 4:
      cmapType = 1, imageType = 1, cmapLength = 16, entrySize = 24;
      break;
    case 8:
      cmapType = st.grey ? 0 : 1;
      imageType = st.grey ? 3 : 1;
      cmapLength = 256, entrySize = 24;
      break;
    default:
      break;
  }
  if (st.compressed) imageType = uint8_t(imageType + 8);

  uint8_t h[kTgaHeaderSize] = {};
  h[0] = uint8_t(id.size() + 1);
  h[1] = cmapType;
  h[2] = imageType;
  PutWord(h + 5, uint16_t(cmapLength));
  h[7] = entrySize;
  PutWord(h + 8, uint16_t(params.TGA_XPos));
  PutWord(h + 10, uint16_t(params.TGA_YPos));
  PutWord(h + 12, uint16_t(st.width));
  PutWord(h + 14, uint16_t(st.height));
  h[16] = uint8_t(st.depth);
  h[17] = st.depth == 32 ? 0x28 : 0x20;
  WriteTGABytes(st, h, sizeof h);

  QByteArray idBytes = id;
  idBytes.append('\0');
  WriteTGABytes(st, idBytes.constData(), size_t(idBytes.size()));

  if (cmapType == 1) {
    std::vector<uint8_t> map(size_t(cmapLength) * 3);
    for (int i = 0; i < cmapLength; ++i) {
      map[size_t(i) * 3] = st.palette[size_t(i)].Blue;
      map[size_t(i) * 3 + 1] = st.palette[size_t(i)].Green;
      map[size_t(i) * 3 + 2] = st.palette[size_t(i)].Red;
    }
    WriteTGABytes(st, map.data(), map.size());
  }
}

// Palette indexes of one source row (depths 4 and 8).
void IndexRow(TTgaWriteState& st, int y) {
  const uint8_t* s = st.source.constScanLine(y);
  if (st.quantizer) {
    st.quantizer->MapRow(s, st.width, st.indexes.data());
    return;
  }
  for (int x = 0; x < st.width; ++x)
    st.indexes[size_t(x)] = ((s[x >> 3] >> (7 - (x & 7))) & 1) ^ st.invertBits;
}

// Length of a plain row at the file's depth.
size_t PlainRowLength(const TTgaWriteState& st) {
  const size_t w = size_t(st.width);
  switch (st.depth) {
    case 1:
      return (w + 7) / 8;
    case 4:
      return (w + 1) / 2;
    case 8:
      return w;
    case 24:
      return 3 * w;
    default:
      return 4 * w;
  }
}

// The row converter: row y at the file's depth, PlainRowLength bytes (depth
// 32 is interleaved by PutPlainRow instead).
const uint8_t* ConvertRow(TTgaWriteState& st, int y) {
  const size_t length = PlainRowLength(st);
  switch (st.depth) {
    case 1: {
      uint8_t* d = st.rowBuf.data();
      std::memcpy(d, st.source.constScanLine(y), length);
      if (st.invertBits)
        for (size_t i = 0; i < length; ++i) d[i] = uint8_t(~d[i]);
      if (st.width & 7) d[length - 1] &= uint8_t(0xFF00 >> (st.width & 7));
      return d;
    }
    case 4: {
      IndexRow(st, y);
      uint8_t* d = st.rowBuf.data();
      for (size_t i = 0; i < length; ++i) {
        const size_t x = i * 2;
        const uint8_t lo = x + 1 < size_t(st.width) ? st.indexes[x + 1] & 15 : 0;
        d[i] = uint8_t(((st.indexes[x] & 15) << 4) | lo);
      }
      return d;
    }
    case 8: {
      IndexRow(st, y);
      if (st.grey)
        for (uint8_t& v : st.indexes) v = st.greyOf[v];
      return st.indexes.data();
    }
    default:
      return st.source.constScanLine(y);
  }
}

// Rows are assembled in an output block of up to 128 KB (at least one row)
// that goes out with one write when the next row might not fit: far fewer
// writes than one a row, which a file stream pays for with a system call
// each, and small enough to stay in the cache until it is written.
constexpr size_t kOutputBlock = 128 * 1024;

void FlushBlock(TTgaWriteState& st) {
  WriteTGABytes(st, st.block, st.blockUsed);
  st.blockUsed = 0;
}

// A QBuffer itself (not a class of its own writeData) takes plain rows
// straight into its bytes: the same bytes, size and position as its write
// would leave, one copy of every byte fewer. Asked again for every row, as a
// progress handler may move, close or replace the buffer.
uint8_t* BufferRoom(QIODevice& stream, size_t length) {
  if (typeid(stream) != typeid(QBuffer) || !stream.isWritable()) return nullptr;
  QByteArray& bytes = static_cast<QBuffer&>(stream).buffer();
  const qint64 end = stream.pos() + qint64(length);
  if (bytes.size() < end) bytes.resize(end);
  return reinterpret_cast<uint8_t*>(bytes.data()) + stream.pos();
}

// Row y, plain (length bytes), at out.
void PutPlainRow(TTgaWriteState& st, int y, size_t length, uint8_t* out) {
  if (st.depth == 32)
    InterleaveBgrAlpha(st.source.constScanLine(y), st.mask.constScanLine(y), st.width, out);
  else
    std::memcpy(out, ConvertRow(st, y), length);
}

void WriteTGAPixels(TTgaWriteState& st) {
  const int bpp = st.depth == 24 ? 3 : 1;
  const size_t w = size_t(st.width);
  // The most bytes one row can take: 32-bit pixels, or raw packets of 3-byte pixels.
  const size_t rowMax = std::max(4 * w, 3 * w + (w + 126) / 127);
  st.blockSize = std::max(rowMax, std::min(kOutputBlock, rowMax * size_t(st.height)));
  const TOutputBlock block(st.blockSize);
  st.block = block.data();
  st.blockUsed = 0;
  const size_t plainLength = PlainRowLength(st);
  for (int y = 0; y < st.height; ++y) {
    uint8_t* room = st.compressed ? nullptr : BufferRoom(st.stream, plainLength);
    if (room && st.blockUsed > 0) {  // rows in the block go first
      FlushBlock(st);
      room = BufferRoom(st.stream, plainLength);
    }
    if (room) {
      PutPlainRow(st, y, plainLength, room);
      st.stream.seek(st.stream.pos() + qint64(plainLength));
    } else {
      if (st.blockSize - st.blockUsed < rowMax) FlushBlock(st);
      uint8_t* out = st.block + st.blockUsed;
      if (st.compressed) {
        st.blockUsed += EncodeTGARunLength(ConvertRow(st, y), st.width, bpp, out);
      } else {
        PutPlainRow(st, y, plainLength, out);
        st.blockUsed += plainLength;
      }
    }
    if (st.progress.OnProgress)
      st.progress.OnProgress(int((y + 1) * 100LL / st.height), st.progress.Aborting);
  }
  FlushBlock(st);
}

// Copies text into a field of fieldSize bytes, keeping its terminating zero.
// An embedded zero byte ends the text there.
void PutText(uint8_t* field, size_t fieldSize, const QByteArray& text) {
  const size_t n = std::min(size_t(text.size()), fieldSize - 1);
  for (size_t i = 0; i < n && text[qsizetype(i)] != '\0'; ++i) field[i] = uint8_t(text[qsizetype(i)]);
}

uint16_t Ratio10000(double value) {
  const double v = std::trunc(value * 10000.0);
  if (!(v > 0)) return 0;  // also NaN
  return v >= 65535.0 ? 65535 : uint16_t(v);
}

void WriteTGAExtensionArea(TTgaWriteState& st, const TPackParams& params) {
  uint8_t e[kTgaExtensionSize] = {};
  PutWord(e, kTgaExtensionSize);
  PutText(e + 2, 41, params.TGA_Author);
  if (params.TGA_Date.isValid()) {
    const QDate d = params.TGA_Date.date();
    const QTime t = params.TGA_Date.time();
    PutWord(e + 367, uint16_t(d.month()));
    PutWord(e + 369, uint16_t(d.day()));
    PutWord(e + 371, uint16_t(d.year()));
    PutWord(e + 373, uint16_t(t.hour()));
    PutWord(e + 375, uint16_t(t.minute()));
    PutWord(e + 377, uint16_t(t.second()));
  }
  PutText(e + 379, 41, params.TGA_ImageName);
  e[470] = 0;
  e[471] = params.TGA_Background.Red;
  e[472] = params.TGA_Background.Green;
  e[473] = params.TGA_Background.Blue;
  PutWord(e + 474, Ratio10000(params.TGA_AspectRatio));
  PutWord(e + 476, 10000);
  PutWord(e + 478, Ratio10000(params.TGA_Gamma));
  PutWord(e + 480, 10000);
  WriteTGABytes(st, e, sizeof e);
}

void WriteTGAFooter(TTgaWriteState& st, const TPackParams& params) {
  const qint64 offset = st.stream.pos() - st.start;
  WriteTGAExtensionArea(st, params);
  uint8_t f[kTgaFooterSize] = {};
  PutLong(f, uint32_t(offset));
  std::memcpy(f + 8, kTgaSignature, sizeof kTgaSignature);  // its zero byte included
  WriteTGABytes(st, f, sizeof f);
}

}  // namespace

void WriteTGAStream(QIODevice& stream, const QImage& bitmap, TPackParams& params, TPackProgress& progress,
                    const QImage& alphaMask) {
  progress.Aborting = false;
  const bool mono = bitmap.format() == QImage::Format_Mono;
  if (bitmap.format() != QImage::Format_BGR888 && !mono) return;
  if (bitmap.width() > 65535 || bitmap.height() > 65535) {
    progress.Aborting = true;
    return;
  }

  TTgaWriteState st(stream, progress);
  st.start = stream.pos();
  st.width = bitmap.width();
  st.height = bitmap.height();
  st.source = bitmap;
  if (mono && bitmap.colorCount() >= 2) st.invertBits = qGray(bitmap.color(0)) > qGray(bitmap.color(1));
  st.compressed = params.TGA_Compressed;

  const int bits = params.SamplesPerPixel == 1 ? params.BitsPerSample : 0;
  if (bits == 1) {
    st.depth = 1;
    if (!mono) st.source = ToBlackAndWhite(bitmap), st.invertBits = false;
    st.palette[1] = TPackRGB{255, 255, 255};
    params.TGA_Compressed = false;
  } else if (bits == 4 || bits == 8) {
    st.depth = bits;
    const int colors = bits == 4 ? 16 : 256;
    if (!mono) {
      st.quantizer.emplace(bitmap, colors);
      std::copy(st.quantizer->Palette().begin(), st.quantizer->Palette().end(), st.palette.begin());
    } else {
      st.palette[1] = TPackRGB{255, 255, 255};  // the bits become indexes 0 (black) and 1 (white)
    }
    params.FreeColorMap();
    params.ColorMap.assign(st.palette.begin(), st.palette.begin() + colors);
    params.ColorMapCount = colors;
    if (bits == 4) params.TGA_Compressed = false;
    st.grey = bits == 8 && params.TGA_GrayLevel;
  } else if (!alphaMask.isNull()) {
    st.depth = 32;
    params.TGA_Compressed = false;
    st.mask = alphaMask.format() == QImage::Format_Grayscale8 || alphaMask.format() == QImage::Format_Alpha8
                  ? alphaMask
                  : alphaMask.convertToFormat(QImage::Format_Grayscale8);
    if (!st.mask.isNull() && st.mask.size() != bitmap.size()) {  // outside the mask: opaque
      QImage fitted(bitmap.size(), QImage::Format_Grayscale8);
      if (!fitted.isNull()) {
        fitted.fill(255);
        const int w = std::min(st.mask.width(), bitmap.width());
        for (int y = 0; y < std::min(st.mask.height(), bitmap.height()); ++y)
          std::memcpy(fitted.scanLine(y), st.mask.constScanLine(y), size_t(w));
      }
      st.mask = fitted;
    }
  } else {
    st.depth = 24;
  }
  if (mono && st.depth >= 24) st.source = bitmap.convertToFormat(QImage::Format_BGR888);
  for (size_t i = 0; i < 256; ++i)
    st.greyOf[i] = PackGreyLevel(st.palette[i].Red, st.palette[i].Green, st.palette[i].Blue);
  st.compressed = params.TGA_Compressed;
  if (st.source.isNull() || (st.depth == 32 && st.mask.isNull())) {  // a copy could not be made
    progress.Aborting = true;
    return;
  }

  // Row buffers only where the depth converts rows (24 and 32 bits use the
  // bitmap's rows as they are).
  const size_t w = size_t(st.width);
  if (st.depth == 1 || st.depth == 4) st.rowBuf.resize(3 * w);
  if (st.depth == 4 || st.depth == 8) st.indexes.resize(w);

  WriteTGAHeader(st, params);
  WriteTGAPixels(st);
  WriteTGAFooter(st, params);
}

}  // namespace tarven
