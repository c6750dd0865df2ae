// TGA reader: footer and extension area, header, colour map, rows (plain or
// run-length, packets carried across rows), origins and the alpha plane.
#include <QIODevice>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "uTgaCodec.h"
#include "uTgaFormat.h"
#include "uTgaPixels.h"

namespace tarven {

namespace {

constexpr int kInputSize = 8192;

struct TTgaReadState {
  TTgaReadState(QIODevice& st, TPackProgress& pr) : stream(st), progress(pr) {}
  QIODevice& stream;
  TPackProgress& progress;
  qint64 start = 0;
  qint64 size = 0;

  // Input buffer: bytes pos..len-1 are due next; ended once the stream gave out.
  uint8_t buf[kInputSize];
  int pos = 0, len = 0;
  bool ended = false;

  std::array<TPackRGB, 256> palette{};
  std::array<uint8_t, 256> palAlpha{};
  bool palHasAlpha = false;

  // Header.
  int idLength = 0, cmapType = 0, imageType = 0, cmapFirst = 0, cmapLength = 0, entrySize = 0;
  int width = 0, height = 0, depth = 0, descriptor = 0;
  bool compressed = false;

  // Rows: units are pixels, or bytes for depths 1 and 4 (as their packets count).
  int units = 0;
  int unitBytes = 1;
  std::vector<uint8_t> packed;  // depth 4: the file's row before the palette

  // Run-length carry: units still due from a packet cut at a row's end.
  int carryCount = 0;
  uint8_t carryHeader = 0;
  uint8_t runValue[4] = {};  // decoded: blue, green, red, alpha (or the byte for depths 1 and 4)
};

// Makes need bytes (at most kInputSize) available at pos, refilling the buffer
// with what the stream has left; false once the stream has ended.
bool Fill(TTgaReadState& s, int need) {
  if (s.len - s.pos >= need) return true;
  if (s.ended) return false;
  const int rest = s.len - s.pos;
  std::memmove(s.buf, s.buf + s.pos, size_t(rest));
  s.pos = 0;
  s.len = rest;
  const qint64 left = s.size - s.stream.pos();
  const qint64 want = std::min<qint64>(kInputSize - rest, left);
  if (want > 0) {
    const qint64 got = s.stream.read(reinterpret_cast<char*>(s.buf + rest), want);
    if (got > 0) s.len += int(got);
  }
  if (s.len - s.pos >= need) return true;
  s.ended = true;
  return false;
}

// Reads up to n bytes at an absolute stream offset (never seeking past the end);
// missing bytes stay as they are.
void ReadAt(TTgaReadState& s, qint64 offset, uint8_t* dst, int n) {
  if (offset < 0 || offset >= s.size || !s.stream.seek(offset)) return;
  s.stream.read(reinterpret_cast<char*>(dst), std::min<qint64>(n, s.size - offset));
}

inline void Put16(uint8_t* rgb, uint16_t v) {
  rgb[0] = uint8_t((v & 31) << 3);
  rgb[1] = uint8_t(((v >> 5) & 31) << 3);
  rgb[2] = uint8_t(((v >> 10) & 31) << 3);
}

void SetDefaultPalette(TTgaReadState& s) {
  for (int r = 0; r < 8; ++r)
    for (int g = 0; g < 8; ++g)
      for (int b = 0; b < 4; ++b)
        s.palette[size_t(32 * r + 4 * g + b)] =
            TPackRGB{uint8_t(64 * b + 60), uint8_t(32 * g + 28), uint8_t(32 * r + 28)};
}

void ReadExtensionArea(TTgaReadState& s, TPackParams& params, qint64 offset) {
  uint8_t e[kTgaExtensionSize] = {};
  ReadAt(s, s.start + offset, e, kTgaExtensionSize);
  auto text = [&e](int at) {
    const uint8_t* p = e + at;
    const void* zero = std::memchr(p, 0, 41);
    const int n = zero ? int(static_cast<const uint8_t*>(zero) - p) : 41;
    return QByteArray(reinterpret_cast<const char*>(p), n);
  };
  params.TGA_Author = text(2);
  const int month = GetWord(e + 367), day = GetWord(e + 369), year = GetWord(e + 371);
  const int hour = GetWord(e + 373), minute = GetWord(e + 375), second = GetWord(e + 377);
  if (month >= 1 && month <= 12 && day >= 1 && day <= 31 && year >= 1 && year <= 2499 && hour < 24 &&
      minute < 60 && second < 60) {
    const QDate date(year, month, day);
    if (date.isValid()) params.TGA_Date = QDateTime(date, QTime(hour, minute, second));
  }
  params.TGA_ImageName = text(379);
  params.TGA_Background = TPackRGB{e[473], e[472], e[471]};
  if (GetWord(e + 474) && GetWord(e + 476))
    params.TGA_AspectRatio = double(GetWord(e + 474)) / GetWord(e + 476);
  if (GetWord(e + 478) && GetWord(e + 480)) params.TGA_Gamma = double(GetWord(e + 478)) / GetWord(e + 480);
}

// Reads the colour map into the palette. Entries of an unusable size or
// beyond entry 255 are stepped over so the pixel data starts at its place.
void ReadColorMap(TTgaReadState& s) {
  const int bytes = (s.entrySize + 7) / 8;
  const bool usable = s.entrySize == 15 || s.entrySize == 16 || s.entrySize == 24 || s.entrySize == 32;
  for (int i = s.cmapFirst; i < s.cmapFirst + s.cmapLength; ++i) {
    if (bytes == 0 || !Fill(s, bytes)) return;
    const uint8_t* p = s.buf + s.pos;
    s.pos += bytes;
    if (!usable || i > 255) continue;
    TPackRGB& e = s.palette[size_t(i)];
    if (bytes == 2) {
      const uint16_t v = GetWord(p);
      e = TPackRGB{uint8_t((v & 31) << 3), uint8_t(((v >> 5) & 31) << 3), uint8_t(((v >> 10) & 31) << 3)};
    } else {
      e = TPackRGB{p[0], p[1], p[2]};
      if (bytes == 4) s.palAlpha[size_t(i)] = p[3], s.palHasAlpha = true;
    }
  }
}

// Header, image ID and colour map; false for a refused header.
bool ReadTGAHeader(TTgaReadState& s, TPackParams& params) {
  uint8_t f[kTgaFooterSize] = {};
  bool v2 = false;
  if (s.size - s.start >= kTgaFooterSize) {
    ReadAt(s, s.size - kTgaFooterSize, f, kTgaFooterSize);
    v2 = std::memcmp(f + 8, kTgaSignature, sizeof kTgaSignature) == 0;
  }
  params.TGA_Author.clear();
  params.TGA_ImageName.clear();
  params.TGA_Date = TGADefaultDate();
  params.TGA_Background = TPackRGB{};
  params.TGA_AspectRatio = 1.0;
  params.TGA_Gamma = 2.2;
  if (v2 && GetLong(f) != 0) ReadExtensionArea(s, params, GetLong(f));

  if (!s.stream.seek(s.start)) return false;
  uint8_t h[kTgaHeaderSize] = {};
  if (Fill(s, kTgaHeaderSize)) {
    std::memcpy(h, s.buf + s.pos, kTgaHeaderSize);
    s.pos += kTgaHeaderSize;
  }
  params.TGA_XPos = GetWord(h + 8);
  params.TGA_YPos = GetWord(h + 10);
  s.idLength = h[0];
  s.cmapType = h[1];
  s.imageType = h[2];
  s.cmapFirst = GetWord(h + 3);
  s.cmapLength = GetWord(h + 5);
  s.entrySize = h[7];
  s.width = GetWord(h + 12);
  s.height = GetWord(h + 14);
  s.depth = h[16];
  s.descriptor = h[17];
  if (!TgaHeaderAccepted(h)) return false;
  const int d = s.depth;
  s.compressed = s.imageType >= 9;
  s.units = d == 1 ? (s.width + 7) / 8 : d == 4 ? (s.width + 1) / 2 : s.width;
  s.unitBytes = d <= 8 ? 1 : d / 8;

  const int idBytes = Fill(s, s.idLength) ? s.idLength : s.len - s.pos;
  params.TGA_Descriptor = QByteArray(reinterpret_cast<const char*>(s.buf + s.pos), idBytes);
  s.pos += idBytes;

  SetDefaultPalette(s);
  if (s.cmapType == 1) {
    ReadColorMap(s);
    const int count = std::min(s.cmapLength, 256);
    params.FreeColorMap();
    params.ColorMap.assign(s.palette.begin(), s.palette.begin() + count);
    params.ColorMapCount = count;
    params.TGA_GrayLevel = false;
  } else if (d == 8) {
    for (int i = 0; i < 256; ++i) s.palette[size_t(i)] = TPackRGB{uint8_t(i), uint8_t(i), uint8_t(i)};
    params.TGA_GrayLevel = true;
  } else if (d == 1) {
    s.palette[0] = TPackRGB{0, 0, 0};
    s.palette[1] = TPackRGB{255, 255, 255};
  }
  params.TGA_Compressed = s.compressed;
  return true;
}

// Whether the bytes after the header could hold every pixel, even as run
// packets of 128. A file far too short for what its header claims stops
// here, before a bitmap of that size is made.
bool PixelsCanFit(const TTgaReadState& s) {
  const qint64 cmapBytes = s.cmapType == 1 ? qint64(s.cmapLength) * ((s.entrySize + 7) / 8) : 0;
  const qint64 dataLeft = s.size - (s.start + kTgaHeaderSize + s.idLength + cmapBytes);
  const qint64 packets = dataLeft > 0 ? (dataLeft + s.unitBytes) / (1 + s.unitBytes) : 0;
  return qint64(s.units) * s.height <= packets * 128;
}

// A large new image is written once from top to bottom: on Linux its pages are
// asked for as huge pages, which saves most of the page faults of the first
// touch (a hint only; nothing changes where the system does not follow it).
void AdviseHugePages(QImage& image) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const size_t huge = size_t(2) << 20;
  const uintptr_t begin = reinterpret_cast<uintptr_t>(image.bits());
  const uintptr_t end = begin + size_t(image.sizeInBytes());
  const uintptr_t first = (begin + huge - 1) & ~(huge - 1), last = end & ~(huge - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)image;
#endif
}

// Decodes one unit value at src into rgb (3 bytes, or 1 for depths 1 and 4) and alpha.
inline void DecodeUnit(const TTgaReadState& s, const uint8_t* src, uint8_t* value) {
  switch (s.depth) {
    case 8: {
      const TPackRGB& e = s.palette[src[0]];
      value[0] = e.Blue, value[1] = e.Green, value[2] = e.Red, value[3] = s.palAlpha[src[0]];
      break;
    }
    case 16:
      Put16(value, GetWord(src)), value[3] = 255;
      break;
    case 24:
      value[0] = src[0], value[1] = src[1], value[2] = src[2], value[3] = 255;
      break;
    case 32:
      std::memcpy(value, src, 4);
      break;
    default:
      value[0] = src[0];
      break;
  }
}

// Reads count raw units into out (3 bytes a pixel, 1 byte a unit for depths 1
// and 4) and alpha (null when not wanted). Returns the units read.
int ReadRaw(TTgaReadState& s, uint8_t* out, uint8_t* alpha, int count) {
  const int ub = s.unitBytes;
  int done = 0;
  while (done < count) {
    int k = std::min((s.len - s.pos) / ub, count - done);
    if (k == 0) {
      if (!Fill(s, ub)) break;
      continue;
    }
    const uint8_t* src = s.buf + s.pos;
    s.pos += k * ub;
    done += k;
    switch (s.depth) {
      case 8:
        for (int i = 0; i < k; ++i, out += 3) {
          const TPackRGB& e = s.palette[src[i]];
          out[0] = e.Blue, out[1] = e.Green, out[2] = e.Red;
        }
        if (alpha)
          for (int i = 0; i < k; ++i) *alpha++ = s.palAlpha[src[i]];
        break;
      case 16:
        for (int i = 0; i < k; ++i, out += 3) Put16(out, GetWord(src + 2 * i));
        break;
      case 24:
        std::memcpy(out, src, size_t(k) * 3);
        out += size_t(k) * 3;
        break;
      case 32:
        SplitBgra(src, k, out, alpha);
        out += size_t(k) * 3;
        if (alpha) alpha += k;
        break;
      default:
        std::memcpy(out, src, size_t(k));
        out += k;
        break;
    }
  }
  return done;
}

// Fills count units with the run value.
void FillRun(const TTgaReadState& s, uint8_t* out, uint8_t* alpha, int count) {
  if (s.depth == 1 || s.depth == 4) {
    std::memset(out, s.runValue[0], size_t(count));
    return;
  }
  // 16 pixels of the value, stored 48 bytes at a time.
  uint8_t pattern[48];
  for (int i = 0; i < 48; i += 3)
    pattern[i] = s.runValue[0], pattern[i + 1] = s.runValue[1], pattern[i + 2] = s.runValue[2];
  const uint8_t value3 = s.runValue[3];
  int i = 0;
  for (; i + 16 <= count; i += 16, out += 48) std::memcpy(out, pattern, 48);
  std::memcpy(out, pattern, size_t(count - i) * 3);
  if (alpha) std::memset(alpha, value3, size_t(count));
}

// Decodes one row into out (3 bytes a pixel; the file's bytes for depths 1 and
// 4) and alpha (null when the pixels bring none). Returns the units decoded:
// fewer than a row only when the stream ended.
int ReadTGAPixels(TTgaReadState& s, uint8_t* out, uint8_t* alpha) {
  const int n = s.units;
  const int stride = (s.depth == 1 || s.depth == 4) ? 1 : 3;
  if (!s.compressed) return ReadRaw(s, out, alpha, n);
  int p = 0;
  while (p < n) {
    const bool carried = s.carryCount > 0;
    uint8_t h;
    int count;
    if (carried) {
      h = s.carryHeader;
      count = s.carryCount;
      s.carryCount = 0;
    } else {
      if (!Fill(s, 1)) break;
      h = s.buf[s.pos++];
      count = (h & 127) + 1;
    }
    const int take = std::min(count, n - p);
    uint8_t* o = out + size_t(p) * size_t(stride);
    uint8_t* a = alpha ? alpha + p : nullptr;
    if (h & 0x80) {
      if (!carried) {
        if (!Fill(s, s.unitBytes)) break;
        DecodeUnit(s, s.buf + s.pos, s.runValue);
        s.pos += s.unitBytes;
      }
      FillRun(s, o, a, take);
    } else {
      const int got = ReadRaw(s, o, a, take);
      if (got < take) return p + got;
    }
    if (count > take) s.carryCount = count - take, s.carryHeader = h;
    p += take;
  }
  return p;
}

// Depth 4: the packed row's first `bytes` bytes through the palette.
void ExpandNibbles(const TTgaReadState& s, int bytes, uint8_t* out, uint8_t* alpha) {
  const int n = std::min(s.width, bytes * 2);
  for (int x = 0; x < n; ++x, out += 3) {
    const uint8_t i = (x & 1) ? (s.packed[size_t(x >> 1)] & 15) : (s.packed[size_t(x >> 1)] >> 4);
    out[0] = s.palette[i].Blue, out[1] = s.palette[i].Green, out[2] = s.palette[i].Red;
    if (alpha) alpha[x] = s.palAlpha[i];
  }
}

}  // namespace

void ReadTGAStream(QIODevice& stream, QImage& bitmap, TPackParams& params, TPackProgress& progress,
                   bool headerOnly, QImage& alphaMask, bool noAlpha) {
  progress.Aborting = false;
  auto s = std::make_unique<TTgaReadState>(stream, progress);
  s->start = stream.pos();
  s->size = stream.size();
  s->palAlpha.fill(255);
  if (!ReadTGAHeader(*s, params)) {
    progress.Aborting = true;
    return;
  }
  const int w = s->width, h = s->height;

  params.Width = params.OriginalWidth = w;
  params.Height = params.OriginalHeight = h;
  params.DpiX = params.DpiY = kPackDefaultDpi;
  params.ImageCount = 1;
  // Bits per sample and samples per pixel of each depth; depth 4 keeps the
  // samples per pixel it found.
  static constexpr struct {
    int depth, bits, samples;
  } kSampleLayout[] = {{1, 1, 1}, {4, 4, 0}, {8, 8, 1}, {16, 5, 3}, {24, 8, 3}, {32, 8, 4}};
  for (const auto& layout : kSampleLayout)
    if (layout.depth == s->depth) {
      params.BitsPerSample = layout.bits;
      if (layout.samples) params.SamplesPerPixel = layout.samples;
    }
  if (headerOnly) return;
  if (!PixelsCanFit(*s)) {
    progress.Aborting = true;
    return;
  }

  QImage image, mask;
  const bool alphaDue = !noAlpha && (s->depth == 32 || s->entrySize == 32);
  image = QImage(w, h, s->depth == 1 ? QImage::Format_Mono : QImage::Format_BGR888);
  if (alphaDue) mask = QImage(w, h, QImage::Format_Grayscale8);
  if (image.isNull() || (alphaDue && mask.isNull())) {
    progress.Aborting = true;
    return;
  }
  AdviseHugePages(image);
  if (!mask.isNull()) AdviseHugePages(mask);

  if (s->depth == 1) {
    const auto c = [&s](int i) {
      return qRgb(s->palette[size_t(i)].Red, s->palette[size_t(i)].Green, s->palette[size_t(i)].Blue);
    };
    image.setColorTable({c(0), c(1)});
  }
  if (s->depth == 4) s->packed.resize(size_t(s->units));
  // Whether the pixels bring alpha; otherwise the plane stays 255.
  const bool pixelAlpha =
      !mask.isNull() && (s->depth == 32 || ((s->depth == 8 || s->depth == 4) && s->palHasAlpha));
  const bool topFirst = s->descriptor & 0x20;
  const bool mirror = s->descriptor & 0x10;
  const size_t rgbBytes = s->depth == 1 ? size_t(s->units) : size_t(w) * 3;

  int row = 0;
  while (row < h) {
    const int y = topFirst ? row : h - 1 - row;
    uint8_t* out = image.scanLine(y);
    uint8_t* alpha = mask.isNull() ? nullptr : mask.scanLine(y);
    if (alpha && !pixelAlpha) std::memset(alpha, 255, size_t(w));
    uint8_t* pa = pixelAlpha ? alpha : nullptr;
    int done;
    if (s->depth == 4) {
      const int bytes = ReadTGAPixels(*s, s->packed.data(), nullptr);
      ExpandNibbles(*s, bytes, out, pa);
      done = std::min(w, bytes * 2);
    } else {
      done = ReadTGAPixels(*s, out, pa);
    }
    if (done < s->units && s->depth != 4) {  // the stream ended: the rest black and opaque
      std::memset(out + (s->depth == 1 ? size_t(done) : size_t(done) * 3), 0,
                  rgbBytes - (s->depth == 1 ? size_t(done) : size_t(done) * 3));
      if (pa) std::memset(pa + done, 255, size_t(w - done));
    } else if (s->depth == 4 && done < w) {
      std::memset(out + size_t(done) * 3, 0, size_t(w - done) * 3);
      if (pa) std::memset(pa + done, 255, size_t(w - done));
    }
    if (mirror) {
      MirrorTGARow(out, w, s->depth == 1 ? 0 : 3);
      if (alpha) MirrorTGARow(alpha, w, 1);
    }
    ++row;
    if (s->ended) progress.Aborting = true;
    if (progress.OnProgress) progress.OnProgress(int(row * 100LL / h), progress.Aborting);
    if (progress.Aborting) break;
  }
  // Rows not read: black and opaque.
  for (; row < h; ++row) {
    const int y = topFirst ? row : h - 1 - row;
    std::memset(image.scanLine(y), 0, size_t(image.bytesPerLine()));
    if (!mask.isNull()) std::memset(mask.scanLine(y), 255, size_t(w));
  }

  bitmap = std::move(image);
  if (!mask.isNull()) {
    bool anyAlpha = false;
    for (int y = 0; y < h && !anyAlpha; ++y) {
      const uint8_t* a = mask.constScanLine(y);
      for (int x = 0; x < w; ++x)
        if (a[x]) {
          anyAlpha = true;
          break;
        }
    }
    if (!anyAlpha) mask = QImage();
  }
  alphaMask = std::move(mask);
}

}  // namespace tarven
