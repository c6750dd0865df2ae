// Drawing the "Bitmap" page. Cells and frames are written into the rows of the
// image directly; the seventeen label glyphs are rendered once and blended in.
#include "uPointGrid.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "uEditorCanvas.h"

namespace tarven {

namespace {

constexpr int kCell = kPointGridPitch - 1;  // 28
constexpr int kFontPixels = 15;
constexpr QRgb kFrameBlue = 0xff0000ffu;
constexpr char kLabelChars[] = "0123456789ABCDEFG";
constexpr int kGlyphCount = 17;

int32_t RoundToInt(float f) {
  const double r = std::nearbyint(static_cast<double>(f));
  if (!(r >= -2147483648.0)) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

int32_t CoordToValue(float v) { return RoundToInt(static_cast<float>(127.0 * v + 127.0)); }

// Coverage of one label character; the text box's top-left corner lies at
// (-left, 0) of the coverage rows.
struct TGlyph {
  int left = 0;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> cover;
};

using TGlyphs = std::array<TGlyph, kGlyphCount>;

TGlyphs RenderGlyphs() {
  TGlyphs glyphs;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(kFontPixels);
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  const QFontMetrics fm(font);
  for (int k = 0; k < kGlyphCount; ++k) {
    const QString text(QChar(kLabelChars[k]));
    TGlyph& g = glyphs[static_cast<size_t>(k)];
    g.left = 3;  // room for side bearings that reach outside the advance
    g.width = fm.horizontalAdvance(text) + 2 * g.left;
    g.height = fm.height();
    QImage img(g.width, g.height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      p.setFont(font);
      p.setPen(Qt::white);
      p.drawText(g.left, fm.ascent(), text);
    }
    g.cover.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
    for (int y = 0; y < g.height; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < g.width; ++x)
        g.cover[static_cast<size_t>(y * g.width + x)] = static_cast<uint8_t>(qAlpha(line[x]));
    }
  }
  return glyphs;
}

const TGlyphs* Glyphs() {
  if (!qGuiApp) return nullptr;  // fonts need the application object
  static const TGlyphs glyphs = RenderGlyphs();
  return &glyphs;
}

int GlyphIndex(const QString& label) {
  if (label.size() != 1) return 0;
  const char ch = label.at(0).toLatin1();
  for (int k = 0; k < kGlyphCount; ++k)
    if (kLabelChars[k] == ch) return k;
  return 0;
}

// Blends glyph g in `ink` over the image with its text box at (x, y).
void BlendGlyph(QImage& image, const TGlyph& g, int x, int y, QRgb ink) {
  const int inkR = qRed(ink), inkG = qGreen(ink), inkB = qBlue(ink);
  const int x0 = x - g.left;
  for (int gy = 0; gy < g.height; ++gy) {
    const int iy = y + gy;
    if (iy < 0 || iy >= image.height()) continue;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(iy));
    const uint8_t* cover = g.cover.data() + static_cast<size_t>(gy * g.width);
    for (int gx = 0; gx < g.width; ++gx) {
      const int a = cover[gx];
      const int ix = x0 + gx;
      if (a == 0 || ix < 0 || ix >= image.width()) continue;
      const QRgb v = line[ix];
      auto mix = [a](int back, int front) { return (back * (255 - a) + front * a + 127) / 255; };
      line[ix] = qRgb(mix(qRed(v), inkR), mix(qGreen(v), inkG), mix(qBlue(v), inkB));
    }
  }
}

void FillRect(QImage& image, int x, int y, int w, int h, QRgb colour) {
  for (int yy = y; yy < y + h; ++yy) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(yy)) + x;
    std::fill(line, line + w, colour);
  }
}

QRgb ButtonFace() {
  if (qGuiApp) return QGuiApplication::palette().color(QPalette::Button).rgb();
  return qRgb(240, 240, 240);
}

}  // namespace

void PointToRGB(const TControlPoints& CP, int32_t col, int32_t row, int32_t& R, int32_t& G, int32_t& B) {
  const TVector3f& p = CP[col][row];
  R = CoordToValue(p.x);
  G = CoordToValue(p.y);
  B = CoordToValue(p.z);
}

void DrawPointGrid(const TSPCtrlState& cs, QImage& image) {
  const int width = kPointGridPitch * (Cols - 1) + 1;
  const int height = kPointGridPitch * Rows + 1;
  if (image.width() != width || image.height() != height || image.format() != QImage::Format_RGB32 ||
      !image.isDetached())
    image = QImage(width, height, QImage::Format_RGB32);
  if (image.isNull()) return;
  image.fill(ButtonFace());

  const TGlyphs* glyphs = Glyphs();
  std::vector<int> rowGlyph(static_cast<size_t>(Rows));
  for (int l = 0; l < Rows; ++l) rowGlyph[static_cast<size_t>(l)] = GlyphIndex(RowLabel(l));

  for (int i = 0; i <= Cols - 2; ++i) {
    const int c = Cols - 1 - i;
    const int x = kPointGridPitch * i;
    const int colGlyph = GlyphIndex(ColumnLabel(i));
    for (int l = 0; l < Rows; ++l) {
      const int y = kPointGridPitch * l;
      if (cs.SP[c][l]) {
        FillRect(image, x, y, kPointGridPitch + 1, 1, kFrameBlue);
        FillRect(image, x, y + kPointGridPitch, kPointGridPitch + 1, 1, kFrameBlue);
        FillRect(image, x, y, 1, kPointGridPitch + 1, kFrameBlue);
        FillRect(image, x + kPointGridPitch, y, 1, kPointGridPitch + 1, kFrameBlue);
      }
      int32_t r = 0, g = 0, b = 0;
      PointToRGB(cs.CP, c, l, r, g, b);
      FillRect(image, x + 1, y + 1, kCell, kCell, qRgb(r & 0xff, g & 0xff, b & 0xff));
      if (!glyphs) continue;
      const int32_t luma = RoundToInt(static_cast<float>(0.299 * r + 0.587 * g + 0.114 * b));
      const QRgb ink = luma > 127 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
      BlendGlyph(image, (*glyphs)[static_cast<size_t>(colGlyph)], x + 8, y + 7, ink);
      BlendGlyph(image, (*glyphs)[static_cast<size_t>(rowGlyph[static_cast<size_t>(l)])], x + 15, y + 7, ink);
    }
  }
}

}  // namespace tarven
