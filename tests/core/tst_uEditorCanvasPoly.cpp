// The extrusion page's cross-section drawn without a painter: the outline of
// a polygon compared, pixel for pixel, with what QPainter's drawPolygon
// gives, and the prepared editor image with the same drawn step by step, on
// random polygons.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "uEditorCanvas.h"
#include "uEditorCanvasStretch.h"
#include "uPageRaster.h"
#include "uPenStroke.h"
#include "uReg.h"

using namespace tarven;

namespace {

std::string Where(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return "at " + std::to_string(x) + "," + std::to_string(y);
  return "none";
}

std::string Text(const QPolygon& polygon) {
  std::string s;
  for (const QPoint& p : polygon) s += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
  return s;
}

// Random polygons for a w x h image: rings about a centre (the last point
// on the first, or not), scattered points crossing each other, points on and
// around the image's sides, tiny ones whose sides are a pixel or two long,
// runs that turn back or repeat a point, and a few far off.
class TPolygons {
 public:
  TPolygons(std::mt19937& rng, int w, int h) : rng_(rng), w_(w), h_(h) {}

  QPolygon Next() {
    QPolygon polygon;
    const int kind = Pick(0, 9);
    const int n = Pick(0, 3) == 0 ? Pick(1, 4) : Pick(3, kind < 3 ? 257 : 40);
    if (kind < 3) {
      const double cx = Pick(0, w_ - 1), cy = Pick(0, h_ - 1);
      const double r = Pick(1, std::max(w_, h_)) * (kind == 0 ? 0.05 : 0.5);
      for (int k = 0; k < n; ++k) {
        const double a = 2 * 3.14159265358979 * k / n, s = r * (0.7 + 0.3 * Pick(0, 100) / 100.0);
        polygon << QPoint(static_cast<int>(std::lround(cx + s * std::cos(a))),
                          static_cast<int>(std::lround(cy + s * std::sin(a))));
      }
      if (Pick(0, 1) == 0 && n > 1) polygon << polygon[0];
    } else if (kind < 5) {
      for (int k = 0; k < n; ++k) polygon << QPoint(Pick(-w_ / 4, w_ + w_ / 4), Pick(-h_ / 4, h_ + h_ / 4));
    } else if (kind < 7) {
      for (int k = 0; k < n; ++k) polygon << QPoint(Side(w_), Side(h_));
    } else if (kind < 9) {
      QPoint p(Pick(0, w_ - 1), Pick(0, h_ - 1));
      for (int k = 0; k < n; ++k) {
        polygon << p;
        const int turn = Pick(0, 9);
        if (turn == 0 && k > 0)
          p = polygon[k - 1];  // straight back
        else if (turn > 1)
          p += QPoint(Pick(-2, 2), Pick(-2, 2));
      }
    } else {
      for (int k = 0; k < n; ++k) polygon << QPoint(Pick(-(1 << 24), 1 << 24), Pick(-(1 << 24), 1 << 24));
    }
    return polygon;
  }

 private:
  std::mt19937& rng_;
  int w_, h_;
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  int Side(int extent) {
    const int at = Pick(0, 2) == 0 ? Pick(0, extent - 1) : (Pick(0, 1) == 0 ? 0 : extent - 1);
    return at + Pick(-3, 3);
  }
};

// The box of the polygon's points widened by one pixel, within the picture.
QRect MaskBox(const QPolygon& polygon) {
  int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
  for (const QPoint& p : polygon) {
    l = std::min<int64_t>(l, p.x());
    r = std::max<int64_t>(r, p.x());
    t = std::min<int64_t>(t, p.y());
    b = std::max<int64_t>(b, p.y());
  }
  const int64_t x0 = std::max<int64_t>(l - 1, 0), y0 = std::max<int64_t>(t - 1, 0);
  const int64_t x1 = std::min<int64_t>(r + 1, kBackgroundSize - 1), y1 = std::min<int64_t>(b + 1, kBackgroundSize - 1);
  if (polygon.isEmpty() || x0 > x1 || y0 > y1) return QRect();
  return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1), int(y1)));
}

int Dark(int b) { return static_cast<int>(std::nearbyint(static_cast<float>(0.8 * b))); }

// The editor image as prepared step by step: with `show`, the picture
// darkened under the polygon painted black on a mask of its box, then
// stretched; without, the polygon filled and outlined grey on white.
QImage PaintedPoly(bool show, const QImage& background, const QPolygon& polygon) {
  const int size = 255 * Zoom;
  QImage image(size, size, QImage::Format_RGB32);
  if (!show) {
    // The pixels whose centres lie inside, then the closed outline by the
    // pages' line rule, side by side.
    constexpr QRgb kGrey = 0xffccccccu;
    PrepareEditorImageFilled(image, false, QImage(), polygon, kGrey, {}, TPolygonFrame::Centres);
    for (qsizetype k = 0; k < polygon.size(); ++k)
      RasterLine(image, polygon[k], polygon[(k + 1) % polygon.size()], kGrey, false);
    return image;
  }
  QImage picture(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
  picture.fill(0xffffffffu);
  for (int y = 0; y < std::min(background.height(), kBackgroundSize); ++y)
    for (int x = 0; x < std::min(background.width(), kBackgroundSize); ++x) picture.setPixel(x, y, background.pixel(x, y));
  const QRect box = MaskBox(polygon);
  if (!box.isEmpty()) {
    QImage mask(box.size(), QImage::Format_RGB32);
    mask.fill(0xffffffffu);
    {
      QPainter p(&mask);
      p.translate(-box.topLeft());
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(QBrush(Qt::black, Qt::SolidPattern));
      p.drawPolygon(polygon, Qt::OddEvenFill);
    }
    for (int y = 0; y < mask.height(); ++y)
      for (int x = 0; x < mask.width(); ++x) {
        if ((mask.pixel(x, y) & 0xffu) != 0) continue;
        const QRgb v = picture.pixel(box.left() + x, box.top() + y);
        picture.setPixel(box.left() + x, box.top() + y, qRgb(Dark(qRed(v)), Dark(qGreen(v)), Dark(qBlue(v))));
      }
  }
  StretchRGB32(picture, image);
  return image;
}

class CanvasPoly : public ::testing::Test {
 protected:
  void TearDown() override { Zoom = saved; }
  int32_t saved = Zoom;
};

}  // namespace

// Outlines of random polygons, drawn over each other on images of several
// shapes: the painter's drawPolygon with a one-pixel pen and no brush.
TEST_F(CanvasPoly, OutlineMatchesThePainter) {
  std::mt19937 rng(7070u);
  for (auto [w, h] : {std::pair{512, 512}, std::pair{45, 37}, std::pair{20, 90}, std::pair{255, 255}}) {
    QImage painted(w, h, QImage::Format_RGB32), fast(w, h, QImage::Format_RGB32);
    painted.fill(0xff204060u);
    fast.fill(0xff204060u);
    QPainter painter(&painted);
    painter.setBrush(Qt::NoBrush);
    TPolygons polygons(rng, w, h);
    for (int k = 0; k < 1500; ++k) {
      const QPolygon polygon = polygons.Next();
      const QRgb colour = qRgb(k % 256, 255 - k % 256, (k * 7) % 256);
      painter.setPen(QPen(QColor::fromRgb(colour), 1));
      painter.drawPolygon(polygon, Qt::OddEvenFill);
      StrokePenPolygon(fast, polygon.constData(), static_cast<int>(polygon.size()), colour);
      ASSERT_TRUE(fast == painted) << w << "x" << h << " polygon " << k << " " << Text(polygon) << ": "
                               << Where(fast, painted);
    }
  }
}

// Random cross-sections at every zoom, on a picture of many colours and
// without one: the same image as prepared with the painter. One image is
// prepared again and again, as a page does.
TEST_F(CanvasPoly, PreparedImageMatchesThePainter) {
  std::mt19937 rng(5150u);
  QImage picture(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
  for (int y = 0; y < kBackgroundSize; ++y)
    for (int x = 0; x < kBackgroundSize; ++x) picture.setPixel(x, y, qRgb(x / 2, (y * 3) & 255, (x ^ y) & 255));
  const QImage small = picture.copy(0, 0, 300, 200);  // a picture smaller than the work bitmap
  QImage fast;
  for (int round = 0; round < 400; ++round) {
    Zoom = 1 + round % 8;
    const bool show = round % 3 != 0;
    const int extent = show ? kBackgroundSize : 255 * Zoom;
    TPolygons polygons(rng, extent, extent);
    const QPolygon polygon = round % 50 == 7 ? QPolygon() : polygons.Next();
    const QImage& background = round % 5 == 1 ? small : picture;
    PrepareEditorImagePoly(fast, show, background, polygon);
    const QImage painted = PaintedPoly(show, background, polygon);
    ASSERT_TRUE(fast == painted) << "round " << round << " zoom " << Zoom << " show " << show << " polygon "
                             << Text(polygon) << ": " << Where(fast, painted);
  }
}

// A drag redraws over one background whose cross-section moves, shrinks,
// leaves the picture and comes back; the background is then changed in place
// (same object, new pixels) and replaced by a smaller one. Every image is the
// one the painter prepares from scratch.
TEST_F(CanvasPoly, RedrawsOverOneBackgroundMatchThePainter) {
  Zoom = 2;
  QImage picture(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
  for (int y = 0; y < kBackgroundSize; ++y)
    for (int x = 0; x < kBackgroundSize; ++x) picture.setPixel(x, y, qRgb(x / 2, (y * 3) & 255, (x ^ y) & 255));
  const QPolygon big({QPoint(40, 60), QPoint(470, 30), QPoint(490, 480), QPoint(20, 400)});
  const QPolygon small({QPoint(300, 300), QPoint(340, 310), QPoint(320, 350)});
  const QPolygon cut({QPoint(-50, 100), QPoint(200, -40), QPoint(260, 200)});
  const QPolygon steps[] = {big, small, big.translated(7, -3), QPolygon(), cut, small, big};
  QImage fast;
  int k = 0;
  for (const QPolygon& polygon : steps) {
    PrepareEditorImagePoly(fast, true, picture, polygon);
    ASSERT_TRUE(fast == PaintedPoly(true, picture, polygon)) << "step " << k << ": "
                                                             << Where(fast, PaintedPoly(true, picture, polygon));
    ++k;
  }
  for (int y = 100; y < 200; ++y)
    for (int x = 0; x < kBackgroundSize; ++x) picture.setPixel(x, y, qRgb(250, 10, y));
  PrepareEditorImagePoly(fast, true, picture, small);
  EXPECT_TRUE(fast == PaintedPoly(true, picture, small)) << "changed in place: "
                                                         << Where(fast, PaintedPoly(true, picture, small));
  const QImage part = picture.copy(0, 0, 200, 300);
  PrepareEditorImagePoly(fast, true, part, big);
  EXPECT_TRUE(fast == PaintedPoly(true, part, big)) << "smaller: " << Where(fast, PaintedPoly(true, part, big));
}

// Corners exactly on the image's first and last rows and columns (and on
// the work bitmap's, inside and one past it), and degenerate polygons: a
// point, a point repeated, sides that run back over themselves, a zigzag
// of crossing sides. The prepared image and the outline alone as the
// painter draws them.
TEST_F(CanvasPoly, EdgeAndDegeneratePolygonsMatchThePainter) {
  QImage picture(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
  for (int y = 0; y < kBackgroundSize; ++y)
    for (int x = 0; x < kBackgroundSize; ++x) picture.setPixel(x, y, qRgb(x / 2, (y * 3) & 255, (x ^ y) & 255));
  QImage fast;
  for (int z : {1, 8}) {
    Zoom = z;
    const int m = 255 * z - 1, w = kBackgroundSize - 1;
    const QPolygon polygons[] = {
        QPolygon({QPoint(5, 5)}),
        QPolygon({QPoint(5, 5), QPoint(5, 5)}),
        QPolygon({QPoint(5, 5), QPoint(5, 5), QPoint(5, 5), QPoint(5, 5)}),
        QPolygon({QPoint(0, 0), QPoint(m, 0), QPoint(m, m), QPoint(0, m)}),
        QPolygon({QPoint(0, 0), QPoint(m, 0), QPoint(m, m), QPoint(0, m), QPoint(0, 0)}),
        QPolygon({QPoint(0, 0), QPoint(m, m), QPoint(0, 0)}),
        QPolygon({QPoint(0, m), QPoint(m, 0), QPoint(m, m)}),
        QPolygon({QPoint(3, 3), QPoint(9, 3), QPoint(20, 3), QPoint(1, 3)}),
        QPolygon({QPoint(3, 3), QPoint(9, 9), QPoint(20, 20), QPoint(1, 1)}),
        QPolygon({QPoint(m, m), QPoint(m, m - 1), QPoint(m - 1, m)}),
        QPolygon({QPoint(0, 0), QPoint(m, 1), QPoint(0, 2), QPoint(m, 3), QPoint(0, 4)}),
        QPolygon({QPoint(m / 2, 0), QPoint(m, m), QPoint(0, m / 3), QPoint(m, m / 3), QPoint(0, m)}),
        QPolygon({QPoint(0, 0), QPoint(w, 0), QPoint(w, w), QPoint(0, w)}),
        QPolygon({QPoint(0, 0), QPoint(w + 1, 0), QPoint(w + 1, w + 1), QPoint(0, w + 1)}),
        QPolygon({QPoint(-1, -1), QPoint(w, 0), QPoint(w, w), QPoint(0, w)}),
    };
    for (bool show : {false, true})
      for (const QPolygon& polygon : polygons) {
        PrepareEditorImagePoly(fast, show, picture, polygon);
        const QImage painted = PaintedPoly(show, picture, polygon);
        EXPECT_TRUE(fast == painted) << "zoom " << z << " show " << show << " polygon " << Text(polygon) << ": "
                                     << Where(fast, painted);
      }
    for (const QPolygon& polygon : polygons) {
      QImage outline(m + 1, m + 1, QImage::Format_RGB32);
      outline.fill(0xff204060u);
      QImage painted = outline;
      StrokePenPolygon(outline, polygon.constData(), static_cast<int>(polygon.size()), qRgb(0, 255, 0));
      {
        QPainter painter(&painted);
        painter.setPen(QPen(QColor(0, 255, 0), 1));
        painter.drawPolygon(polygon);
      }
      EXPECT_TRUE(outline == painted) << "zoom " << z << " outline " << Text(polygon) << ": "
                                      << Where(outline, painted);
    }
  }
}
