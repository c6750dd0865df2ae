// Lanczos-3 resampling: one table of weights per axis; the rows one output row
// needs are made once each and kept in a small ring, then combined vertically.
// The ring holds source rows (vertical pass first) or rows already reduced
// horizontally (horizontal pass first), whichever keeps it small.
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "uImageLoader.h"

namespace tarven {

namespace {

constexpr double kLobes = 3.0;

// Most memory the ring of source-width rows may take before the horizontal
// pass goes first: about what a core's cache holds.
constexpr size_t kRingBytes = size_t(2) << 20;

double Lanczos3(double t) {
  t = std::fabs(t);
  if (t < 1e-12) return 1.0;
  if (t >= kLobes) return 0.0;
  const double pt = std::numbers::pi * t;
  return kLobes * std::sin(pt) * std::sin(pt / kLobes) / (pt * pt);
}

// For every output pixel: the first source pixel and the weights of the
// source pixels from there on (stride taps); edge clamping is folded in.
struct TAxisWeights {
  int taps = 0;
  std::vector<int> first;
  std::vector<float> weights;
};

TAxisWeights MakeAxisWeights(int srcSize, int dstSize) {
  TAxisWeights a;
  a.first.resize(dstSize);
  if (srcSize == dstSize) {
    a.taps = 1;
    a.weights.assign(dstSize, 1.0f);
    for (int i = 0; i < dstSize; ++i) a.first[i] = i;
    return a;
  }
  const double scale = static_cast<double>(srcSize) / dstSize;
  const double stretch = std::max(scale, 1.0);  // the kernel widens when shrinking
  const double support = kLobes * stretch;
  a.taps = std::min(srcSize, static_cast<int>(std::ceil(2.0 * support)) + 2);
  a.weights.assign(static_cast<size_t>(dstSize) * a.taps, 0.0f);
  std::vector<double> w(a.taps);
  for (int i = 0; i < dstSize; ++i) {
    const double centre = (i + 0.5) * scale - 0.5;
    const int lo = static_cast<int>(std::ceil(centre - support));
    const int hi = static_cast<int>(std::floor(centre + support));
    const int first = std::clamp(lo, 0, srcSize - 1);
    // taps covers the clamped window; the start keeps every tap inside the row.
    const int start = std::min(first, srcSize - a.taps);
    std::fill(w.begin(), w.end(), 0.0);
    double sum = 0.0;
    for (int j = lo; j <= hi; ++j) {
      const double k = Lanczos3((j - centre) / stretch);
      if (k == 0.0) continue;
      const int idx = std::clamp(std::clamp(j, 0, srcSize - 1) - start, 0, a.taps - 1);
      w[idx] += k;
      sum += k;
    }
    a.first[i] = start;
    float* out = &a.weights[static_cast<size_t>(i) * a.taps];
    if (sum == 0.0) {
      out[std::clamp(static_cast<int>(std::lround(centre)), 0, srcSize - 1) - start] = 1.0f;
    } else {
      for (int k = 0; k < a.taps; ++k) out[k] = static_cast<float>(w[k] / sum);
    }
  }
  return a;
}

// Four running sums, so that the additions do not wait on each other.
float Dot(const float* w, const float* p, int n) {
  float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    s0 += w[k] * p[k];
    s1 += w[k + 1] * p[k + 1];
    s2 += w[k + 2] * p[k + 2];
    s3 += w[k + 3] * p[k + 3];
  }
  for (; k < n; ++k) s0 += w[k] * p[k];
  return (s0 + s1) + (s2 + s3);
}

// acc += w * row; the two never overlap, which lets the loop be vectorised.
void Axpy(float* __restrict acc, const float* __restrict row, float w, int n) {
  for (int i = 0; i < n; ++i) acc[i] += w * row[i];
}

uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<uint8_t>(v + 0.5f);
}

}  // namespace

QImage ResampleLanczos3(const QImage& source, int width, int height) {
  if (source.isNull() || width < 1 || height < 1) return QImage();
  QImage src = source;
  if (src.format() != QImage::Format_BGR888 && src.format() != QImage::Format_Grayscale8)
    src = src.convertToFormat(QImage::Format_BGR888);
  if (src.isNull()) return QImage();
  const int ch = src.format() == QImage::Format_Grayscale8 ? 1 : 3;
  const int sw = src.width();
  const int sh = src.height();
  QImage dst(width, height, src.format());
  if (dst.isNull()) return QImage();

  const TAxisWeights ax = MakeAxisWeights(sw, width);
  const TAxisWeights ay = MakeAxisWeights(sh, height);

  // Rows of floats kept in a ring of ay.taps rows: the windows of consecutive
  // output rows only move down, so the rows of one window never collide.
  const int ringSize = ay.taps;
  std::vector<int> held(ringSize, -1);
  std::vector<float> planes(static_cast<size_t>(ch) * sw);

  // The horizontal pass, on planar float rows (contiguous taps), into ch
  // interleaved values per output pixel.
  auto horizontal = [&](const float* planar, auto&& put) {
    for (int c = 0; c < ch; ++c) {
      const float* plane = planar + static_cast<size_t>(c) * sw;
      for (int x = 0; x < width; ++x)
        put(x * ch + c, Dot(&ax.weights[static_cast<size_t>(x) * ax.taps], plane + ax.first[x], ax.taps));
    }
  };
  auto toPlanar = [&](int r, float* out) {
    const uint8_t* in = src.constScanLine(r);
    for (int c = 0; c < ch; ++c)
      for (int i = 0; i < sw; ++i) out[static_cast<size_t>(c) * sw + i] = in[i * ch + c];
  };

  // The vectorisable vertical pass runs over whichever rows are more: on
  // source rows when shrinking vertically, on output rows otherwise. But its
  // ring holds ay.taps rows of the width it runs at: for a strong shrink
  // (8192 to 64: 770 taps) full source-width rows would take far more memory
  // than the cache, and every output row would stream all of them. There the
  // horizontal pass goes first and the ring holds output-width rows.
  const size_t ringFirst = static_cast<size_t>(ringSize) * ch * sw * sizeof(float);
  const bool verticalFirst = height <= sh && (ringFirst <= kRingBytes || width >= sw);
  const int rowLen = verticalFirst ? ch * sw : ch * width;
  std::vector<float> ring(static_cast<size_t>(ringSize) * rowLen);
  auto ringRow = [&](int r) -> const float* {
    const int slot = r % ringSize;
    float* out = &ring[static_cast<size_t>(slot) * rowLen];
    if (held[slot] == r) return out;
    held[slot] = r;
    if (verticalFirst) {
      toPlanar(r, out);
    } else {
      toPlanar(r, planes.data());
      horizontal(planes.data(), [out](int i, float v) { out[i] = v; });
    }
    return out;
  };

  std::vector<float> acc(rowLen);
  for (int y = 0; y < height; ++y) {
    const float* w = &ay.weights[static_cast<size_t>(y) * ay.taps];
    std::fill(acc.begin(), acc.end(), 0.0f);
    for (int k = 0; k < ay.taps; ++k) {
      if (w[k] == 0.0f) continue;
      const float* row = ringRow(ay.first[y] + k);
      Axpy(acc.data(), row, w[k], rowLen);
    }
    uint8_t* out = dst.scanLine(y);
    if (verticalFirst) {
      horizontal(acc.data(), [out](int i, float v) { out[i] = ToByte(v); });
    } else {
      for (int i = 0; i < rowLen; ++i) out[i] = ToByte(acc[i]);
    }
  }
  return dst;
}

TPicture ResampleLanczos3(const TPicture& src, int width, int height) {
  TPicture out;
  out.Color = ResampleLanczos3(src.Color, width, height);
  if (!src.Alpha.isNull()) out.Alpha = ResampleLanczos3(src.Alpha, width, height);
  return out;
}

}  // namespace tarven
