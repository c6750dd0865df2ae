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
#include <climits>
#include <vector>

#include "uEditorCanvas.h"
#include "uEditorCanvasStretch.h"
#include "uRound.h"

namespace tarven {

namespace {

constexpr int kCell = kPointGridPitch - 1;  // 28
constexpr int kLineHeight = 15;  // the font's height: ascent plus descent
constexpr QRgb kFrameBlue = 0xff0000ffu;
constexpr char kLabelChars[] = "0123456789ABCDEFG";
constexpr int kGlyphCount = 17;

int32_t CoordToValue(float v) { return RoundPixel(127.0 * v + 127.0, INT32_MIN); }

// The covered pixels of one label character, relative to the top-left corner
// of its text box.
struct TInk {
  int16_t dx;
  int16_t dy;
  uint8_t cover;
};

struct TGlyph {
  int left = 0, top = 0, right = 0, bottom = 0;  // bounds of the pixels, right and bottom exclusive
  int advance = 0;                               // width of its text box
  std::vector<TInk> ink;
};

struct TGlyphs {
  std::array<TGlyph, kGlyphCount> glyph;
  int boxHeight = 0;  // height of every text box
};

// DejaVu Sans at the largest pixel size whose text line is at most kLineHeight.
QFont LabelFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleStrategy(QFont::NoSubpixelAntialias);
  for (int size = kLineHeight; size > 1; --size) {
    font.setPixelSize(size);
    const QFontMetrics fm(font);
    if (fm.ascent() + fm.descent() <= kLineHeight) break;
  }
  return font;
}

TGlyphs RenderGlyphs() {
  TGlyphs glyphs;
  const QFont font = LabelFont();
  const QFontMetrics fm(font);
  glyphs.boxHeight = fm.ascent() + fm.descent();
  constexpr int kMargin = 3;  // room for side bearings that reach outside the advance
  for (int k = 0; k < kGlyphCount; ++k) {
    const QString text{QChar(kLabelChars[k])};
    TGlyph& g = glyphs.glyph[static_cast<size_t>(k)];
    g.advance = fm.horizontalAdvance(text);
    QImage img(g.advance + 2 * kMargin, glyphs.boxHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
      QPainter p(&img);
      p.setFont(font);
      p.setPen(Qt::white);
      p.drawText(kMargin, fm.ascent(), text);
    }
    g.left = g.top = INT_MAX;
    g.right = g.bottom = INT_MIN;
    for (int y = 0; y < img.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        const int a = qAlpha(line[x]);
        if (a == 0) continue;
        const int dx = x - kMargin;
        g.ink.push_back({static_cast<int16_t>(dx), static_cast<int16_t>(y), static_cast<uint8_t>(a)});
        g.left = std::min(g.left, dx);
        g.right = std::max(g.right, dx + 1);
        g.top = std::min(g.top, y);
        g.bottom = std::max(g.bottom, y + 1);
      }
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

// Direct access to the pixels of an RGB32 image.
struct TPixels {
  uchar* bits;
  qsizetype stride;
  int width, height;
  QRgb* Row(int y) const { return reinterpret_cast<QRgb*>(bits + y * stride); }
};

// Blends glyph g in `ink` over the pixels with its text box at (x, y).
TARVEN_PIXEL_LOOP void BlendGlyph(const TPixels& px, const TGlyph& g, int x, int y, QRgb ink) {
  if (g.ink.empty() || x + g.left < 0 || y + g.top < 0 || x + g.right > px.width || y + g.bottom > px.height)
    return;  // never so on the page: labels lie inside their cells
  const int inkR = qRed(ink), inkG = qGreen(ink), inkB = qBlue(ink);
  for (const TInk& t : g.ink) {
    QRgb& v = px.Row(y + t.dy)[x + t.dx];
    const int a = t.cover;
    auto mix = [a](int back, int front) { return (back * (255 - a) + front * a + 127) / 255; };
    v = qRgb(mix(qRed(v), inkR), mix(qGreen(v), inkG), mix(qBlue(v), inkB));
  }
}

TARVEN_PIXEL_LOOP void FillRect(const TPixels& px, int x, int y, int w, int h, QRgb colour) {
  for (int yy = y; yy < y + h; ++yy) {
    QRgb* line = px.Row(yy) + x;
    for (int k = 0; k < w; ++k) line[k] = colour;
  }
}

// A label as text on a solid brush: its text box in the cell colour, then
// the glyph. A later label's box covers what an earlier one drew there.
void DrawLabel(const TPixels& px, const TGlyphs& glyphs, int k, int x, int y, QRgb cell, QRgb ink) {
  const TGlyph& g = glyphs.glyph[static_cast<size_t>(k)];
  const int w = std::min(g.advance, px.width - x), h = std::min(glyphs.boxHeight, px.height - y);
  if (x >= 0 && y >= 0 && w > 0 && h > 0) FillRect(px, x, y, w, h, cell);
  BlendGlyph(px, g, x, y, ink);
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
  const TPixels px{image.bits(), image.bytesPerLine(), width, height};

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
        FillRect(px, x, y, kPointGridPitch + 1, 1, kFrameBlue);
        FillRect(px, x, y + kPointGridPitch, kPointGridPitch + 1, 1, kFrameBlue);
        FillRect(px, x, y, 1, kPointGridPitch + 1, kFrameBlue);
        FillRect(px, x + kPointGridPitch, y, 1, kPointGridPitch + 1, kFrameBlue);
      }
      int32_t r = 0, g = 0, b = 0;
      PointToRGB(cs.CP, c, l, r, g, b);
      const QRgb cell = qRgb(r & 0xff, g & 0xff, b & 0xff);
      FillRect(px, x + 1, y + 1, kCell, kCell, cell);
      if (!glyphs) continue;
      const int32_t luma = RoundPixel(0.299 * r + 0.587 * g + 0.114 * b, INT32_MIN);
      const QRgb ink = luma > 127 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
      DrawLabel(px, *glyphs, colGlyph, x + 8, y + 7, cell, ink);
      DrawLabel(px, *glyphs, rowGlyph[static_cast<size_t>(l)], x + 15, y + 7, cell, ink);
    }
  }
}

}  // namespace tarven
