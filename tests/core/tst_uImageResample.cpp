/*
 * Tests ResampleLanczos3 on Grayscale8 and BGR888 images and on TPicture. The checks are a fixture
 * of reference outputs, exact identity at the same size, flat inputs staying flat, the mean kept
 * through a round trip, alpha handling, null results for bad input, and a strong shrink. That
 * shrink is checked against Lanczos3Axis applied to every row and then to every column in double
 * precision. The helpers build seeded noise or smooth pictures and compare only the pixel bytes of
 * each scanline.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "uImageLoader.h"

using namespace tarven;

namespace {

// The directory comes from the TARVEN_TEST_DATA macro, with the imageloader subfolder appended.
QString DataFile(const char* name) {
  return QString::fromLatin1(TARVEN_TEST_DATA) + QStringLiteral("/imageloader/") + QString::fromLatin1(name);
}

QImage NoiseImage(int w, int h, QImage::Format format, unsigned seed) {
  QImage img(w, h, format);
  std::mt19937 rng(seed);
  // Only the pixel bytes are written (w for grey, 3*w for BGR), so scanline padding is left
  // untouched; the same seed always gives the same picture.
  const int bytes = format == QImage::Format_Grayscale8 ? w : 3 * w;
  for (int y = 0; y < h; ++y) {
    uint8_t* p = img.scanLine(y);
    for (int i = 0; i < bytes; ++i) p[i] = static_cast<uint8_t>(rng() & 0xFF);
  }
  return img;
}

// A smooth picture: sums of slow waves, so that resampling keeps its mean.
QImage SmoothImage(int w, int h, QImage::Format format) {
  QImage img(w, h, format);
  // Each channel's waves are shifted by c, so BGR channels differ; values stay within 128 ± 110,
  // i.e. 18..238, so nothing is clipped.
  const int ch = format == QImage::Format_Grayscale8 ? 1 : 3;
  for (int y = 0; y < h; ++y) {
    uint8_t* p = img.scanLine(y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < ch; ++c)
        p[ch * x + c] = static_cast<uint8_t>(128 + 60 * std::sin(0.11 * x + c) + 50 * std::cos(0.07 * y - c));
  }
  return img;
}

double Mean(const QImage& img) {
  const int bytes = img.format() == QImage::Format_Grayscale8 ? img.width() : 3 * img.width();
  double s = 0.0;
  for (int y = 0; y < img.height(); ++y)
    for (int i = 0; i < bytes; ++i) s += img.constScanLine(y)[i];
  // The mean is over every channel byte, excluding row padding.
  return s / (static_cast<double>(bytes) * img.height());
}

bool SamePixels(const QImage& a, const QImage& b) {
  // Size and format must match before bytes are compared, because the byte count per row is taken
  // from a alone.
  if (a.size() != b.size() || a.format() != b.format()) return false;
  const int bytes = a.format() == QImage::Format_Grayscale8 ? a.width() : 3 * a.width();
  for (int y = 0; y < a.height(); ++y)
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), bytes) != 0) return false;
  return true;
}

// ---- Lanczos-3 against the reference written by make_lanczos_fixture.py ----

struct FixtureCase {
  std::string name;
  // channels is 1 for Grayscale8 and anything else for BGR888.
  int channels = 0, sw = 0, sh = 0, dw = 0, dh = 0;
  std::vector<int> src, dst;
};

// A "case name channels sw sh dw dh" line starts a case; later "src" and "dst" lines fill that
// case's row-major, channel-interleaved values. Blank lines, lines starting with #, and src/dst
// lines before any case are skipped. A missing file gives no cases, which then fails the count
// check.
std::vector<FixtureCase> ReadFixture() {
  std::vector<FixtureCase> cases;
  QFile f(DataFile("lanczos3_fixture.txt"));
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return cases;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QStringList parts = in.readLine().split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts[0].startsWith(u'#')) continue;
    std::vector<int> values;
    // Values are parsed for every line, case lines included, but only src and dst lines use them.
    for (qsizetype i = 1; i < parts.size(); ++i) values.push_back(parts[i].toInt());
    if (parts[0] == u"case" && parts.size() == 7) {
      FixtureCase c;
      c.name = parts[1].toStdString();
      c.channels = parts[2].toInt();
      c.sw = parts[3].toInt();
      c.sh = parts[4].toInt();
      c.dw = parts[5].toInt();
      c.dh = parts[6].toInt();
      cases.push_back(c);
    } else if (parts[0] == u"src" && !cases.empty()) {
      cases.back().src = values;
    } else if (parts[0] == u"dst" && !cases.empty()) {
      cases.back().dst = values;
    }
  }
  return cases;
}

}  // namespace

TEST(Lanczos3, MatchesIndependentReferenceWithinOneStep) {
  const std::vector<FixtureCase> cases = ReadFixture();
  // The fixture must hold exactly seven cases.
  ASSERT_EQ(cases.size(), 7u);
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage::Format format = c.channels == 1 ? QImage::Format_Grayscale8 : QImage::Format_BGR888;
    // The lengths are checked before indexing so that a short fixture line stops the case instead
    // of reading past the vector.
    ASSERT_EQ(c.src.size(), static_cast<size_t>(c.sw * c.sh * c.channels));
    ASSERT_EQ(c.dst.size(), static_cast<size_t>(c.dw * c.dh * c.channels));
    QImage src(c.sw, c.sh, format);
    for (int y = 0; y < c.sh; ++y)
      for (int i = 0; i < c.sw * c.channels; ++i) src.scanLine(y)[i] = static_cast<uint8_t>(c.src[y * c.sw * c.channels + i]);
    const QImage out = ResampleLanczos3(src, c.dw, c.dh);
    ASSERT_EQ(out.format(), format);
    ASSERT_EQ(out.size(), QSize(c.dw, c.dh));
    int worst = 0;
    for (int y = 0; y < c.dh; ++y)
      for (int i = 0; i < c.dw * c.channels; ++i)
        worst = std::max(worst, std::abs(out.constScanLine(y)[i] - c.dst[y * c.dw * c.channels + i]));
    EXPECT_LE(worst, 1);
  }
}

TEST(Lanczos3, SameSizeGivesSamePicture) {
  for (QImage::Format f : {QImage::Format_BGR888, QImage::Format_Grayscale8}) {
    // Odd sizes make sure no rounding of the grid hides a shift; the result must be byte-exact.
    const QImage src = NoiseImage(37, 23, f, 7);
    EXPECT_TRUE(SamePixels(ResampleLanczos3(src, 37, 23), src));
  }
}

// One axis unchanged: every column (or row) is resampled on its own.
TEST(Lanczos3, UnchangedAxisStaysPerLine) {
  const QImage src = NoiseImage(1, 9, QImage::Format_Grayscale8, 3);
  QImage wide(5, 9, QImage::Format_Grayscale8);
  // Every row is one repeated value, so widening 5 to 12 columns keeps each row constant; the
  // unchanged height must then leave each row's value as it was.
  for (int y = 0; y < 9; ++y) std::memset(wide.scanLine(y), src.constScanLine(y)[0], 5);
  const QImage out = ResampleLanczos3(wide, 12, 9);  // only widened
  // The first and last output columns must equal the one-column source, so the vertical pass
  // copies rows rather than filtering them.
  EXPECT_TRUE(SamePixels(out.copy(0, 0, 1, 9), src));
  EXPECT_TRUE(SamePixels(out.copy(11, 0, 1, 9), src));
}

struct SizeCase {
  int sw, sh, dw, dh;
};

class Lanczos3Sizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(Lanczos3Sizes, FlatPictureStaysFlat) {
  const SizeCase s = GetParam();
  QImage grey(s.sw, s.sh, QImage::Format_Grayscale8);
  grey.fill(0);
  // The grey value is 201 and the BGR bytes are 3, 128 and 255. Exact equality near 0 and 255
  // needs normalised weights and no overshoot left after clamping.
  for (int y = 0; y < s.sh; ++y) std::memset(grey.scanLine(y), 201, s.sw);
  QImage bgr(s.sw, s.sh, QImage::Format_BGR888);
  for (int y = 0; y < s.sh; ++y)
    for (int x = 0; x < s.sw; ++x) {
      bgr.scanLine(y)[3 * x] = 3;
      bgr.scanLine(y)[3 * x + 1] = 128;
      bgr.scanLine(y)[3 * x + 2] = 255;
    }
  const QImage g = ResampleLanczos3(grey, s.dw, s.dh);
  const QImage b = ResampleLanczos3(bgr, s.dw, s.dh);
  ASSERT_EQ(g.size(), QSize(s.dw, s.dh));
  ASSERT_EQ(b.size(), QSize(s.dw, s.dh));
  for (int y = 0; y < s.dh; ++y)
    for (int x = 0; x < s.dw; ++x) {
      ASSERT_EQ(g.constScanLine(y)[x], 201);
      ASSERT_EQ(b.constScanLine(y)[3 * x], 3);
      ASSERT_EQ(b.constScanLine(y)[3 * x + 1], 128);
      ASSERT_EQ(b.constScanLine(y)[3 * x + 2], 255);
    }
}

TEST_P(Lanczos3Sizes, ScalingKeepsTheMean) {
  const SizeCase s = GetParam();
  for (QImage::Format f : {QImage::Format_BGR888, QImage::Format_Grayscale8}) {
    const QImage src = SmoothImage(s.sw, s.sh, f);
    const QImage there = ResampleLanczos3(src, s.dw, s.dh);
    // Sizing back to the source gives a second mean check after two passes.
    const QImage back = ResampleLanczos3(there, s.sw, s.sh);
    // A tolerance of 1.0 on a 0..255 scale allows rounding, not a drift of the whole picture.
    EXPECT_NEAR(Mean(there), Mean(src), 1.0);
    EXPECT_NEAR(Mean(back), Mean(src), 1.0);
  }
}

// The cases cover enlarging, shrinking, a stretch to a square, a 1x1 source and one axis shrinking
// while the other grows.
INSTANTIATE_TEST_SUITE_P(Sizes, Lanczos3Sizes,
                         ::testing::Values(SizeCase{64, 48, 128, 96}, SizeCase{64, 48, 17, 13},
                                           SizeCase{300, 200, 512, 512}, SizeCase{800, 200, 512, 512},
                                           SizeCase{1, 1, 4, 3}, SizeCase{200, 3, 7, 40}));

TEST(Lanczos3, PictureResamplesAlphaOnlyWhenPresent) {
  TPicture pic;
  pic.Color = NoiseImage(20, 10, QImage::Format_BGR888, 1);
  // Without alpha, only Color is resampled and Alpha stays null.
  const TPicture noAlpha = ResampleLanczos3(pic, 8, 30);
  EXPECT_EQ(noAlpha.Color.size(), QSize(8, 30));
  EXPECT_TRUE(noAlpha.Alpha.isNull());

  pic.Alpha = QImage(20, 10, QImage::Format_Grayscale8);
  pic.Alpha.fill(0);
  for (int y = 0; y < 10; ++y) std::memset(pic.Alpha.scanLine(y), 77, 20);
  const TPicture withAlpha = ResampleLanczos3(pic, 8, 30);
  ASSERT_EQ(withAlpha.Alpha.size(), QSize(8, 30));
  EXPECT_EQ(withAlpha.Alpha.format(), QImage::Format_Grayscale8);
  // A constant alpha of 77 must stay 77 at the far corner (row 29, column 7).
  EXPECT_EQ(withAlpha.Alpha.constScanLine(29)[7], 77);
  // Adding alpha must not change the colour result.
  EXPECT_TRUE(SamePixels(withAlpha.Color, noAlpha.Color));
}

TEST(Lanczos3, NullSourceOrEmptySizeGivesNull) {
  // A null source or a zero or negative target size gives a null image.
  EXPECT_TRUE(ResampleLanczos3(QImage(), 4, 4).isNull());
  const QImage src = NoiseImage(4, 4, QImage::Format_BGR888, 2);
  EXPECT_TRUE(ResampleLanczos3(src, 0, 4).isNull());
  EXPECT_TRUE(ResampleLanczos3(src, 4, -1).isNull());
}

namespace {

// Lanczos-3 along one axis in double precision: normalised weights over the
// source pixels within 3 widths of the stretched kernel, edges clamped.
std::vector<double> Lanczos3Axis(const std::vector<double>& in, int n) {
  const int m = static_cast<int>(in.size());
  // scale is source pixels per output pixel; stretch widens the kernel only when shrinking. For
  // example, m=1200 and n=5 give scale 240; output 0 centres at 119.5 and sums j = -600..839, 1440
  // taps.
  const double scale = static_cast<double>(m) / n, stretch = std::max(scale, 1.0);
  std::vector<double> out(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double centre = (i + 0.5) * scale - 0.5;
    double sum = 0.0, acc = 0.0;
    for (int j = static_cast<int>(std::ceil(centre - 3 * stretch)); j <= std::floor(centre + 3 * stretch); ++j) {
      const double t = std::fabs(j - centre) / stretch;
      const double pt = M_PI * t;
      // t near 0 gives 1 to avoid 0/0, and t of 3 or more gives 0.
      const double k = t < 1e-12 ? 1.0 : t >= 3.0 ? 0.0 : 3.0 * std::sin(pt) * std::sin(pt / 3.0) / (pt * pt);
      sum += k;
      // Taps outside the source take the nearest edge pixel.
      acc += k * in[static_cast<size_t>(std::clamp(j, 0, m - 1))];
    }
    // Dividing by the weight sum makes the weights sum to one, so a flat line stays flat.
    out[static_cast<size_t>(i)] = acc / sum;
  }
  return out;
}

}  // namespace

// A strong shrink, whose vertical window spans many hundred source rows, is
// as close to the double-precision filter as a mild one.
TEST(Lanczos3, StrongShrinkMatchesDoublePrecisionWithinOneStep) {
  // Shrinking 1000 rows to 4 gives scale 250, so each vertical window spans about ±750 source
  // rows.
  const int sw = 1200, sh = 1000, dw = 5, dh = 4;
  // Slopes and waves as wide as the picture, with noise over them.
  QImage src = NoiseImage(sw, sh, QImage::Format_Grayscale8, 99);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      uint8_t& p = src.scanLine(y)[x];
      // p & 31 keeps five low bits of the noise, adding 0..31 over the slope and waves.
      p = static_cast<uint8_t>(30 + 0.1 * x + 60 * std::sin(8.0 * x / sw) * std::cos(5.0 * y / sh) + (p & 31));
    }
  const QImage out = ResampleLanczos3(src, dw, dh);
  ASSERT_EQ(out.size(), QSize(dw, dh));
  std::vector<std::vector<double>> rows;
  for (int y = 0; y < sh; ++y) {
    std::vector<double> row(src.constScanLine(y), src.constScanLine(y) + sw);
    // Rows are filtered first and the columns of that result second; the reference keeps this
    // order.
    rows.push_back(Lanczos3Axis(row, dw));
  }
  int worst = 0;
  for (int x = 0; x < dw; ++x) {
    std::vector<double> column;
    for (int y = 0; y < sh; ++y) column.push_back(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
    const std::vector<double> want = Lanczos3Axis(column, dh);
    for (int y = 0; y < dh; ++y) {
      // The reference is clamped to 0..255 and rounded, just as output bytes must be.
      const int expected = static_cast<int>(std::lround(std::clamp(want[static_cast<size_t>(y)], 0.0, 255.0)));
      worst = std::max(worst, std::abs(out.constScanLine(y)[x] - expected));
    }
  }
  EXPECT_LE(worst, 1);
}
