// The painter's one-pixel lines and the page marks written without a painter:
// every pixel compared with what QPainter itself draws.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

#include "PagePixels.h"
#include "SettingsDefaults.h"
#include "uPageRaster.h"
#include "uPenRaster.h"
#include "uProfilePage.h"
#include "uReg.h"

using namespace tarven;
using namespace tarven::test;

namespace {

QImage Ground(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(0xff204060u);
  return img;
}

std::string Text(QPoint p) { return "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")"; }

// Ends of random lines of every slope, short and long, on, near, beyond and
// far beyond a w x h image.
class TLineEnds {
 public:
  TLineEnds(std::mt19937& rng, int w, int h)
      : rng_(rng), w_(w), h_(h), xs_(-w / 2, w + w / 2), ys_(-h / 2, h + h / 2) {}
  QPoint Any() { return End(QPoint(xs_(rng_), ys_(rng_))); }
  QPoint End(QPoint from) {
    const int far = 1 << 24;
    std::uniform_int_distribution<int> kind(0, 5), near(-40, 40), jitter(-3, 3), huge(-far, far);
    switch (kind(rng_)) {
      case 0: return QPoint(xs_(rng_), ys_(rng_));
      case 1: return from + QPoint(near(rng_), near(rng_));  // short, any slope
      case 2: return from + QPoint(jitter(rng_), near(rng_));  // steep
      case 3: return QPoint(huge(rng_), huge(rng_));
      case 4: return QPoint(jitter(rng_) + (jitter(rng_) < 0 ? -1 : w_), ys_(rng_));  // at the sides
      default: return QPoint(xs_(rng_), jitter(rng_) + (jitter(rng_) < 0 ? -1 : h_));
    }
  }

 private:
  std::mt19937& rng_;
  int w_, h_;
  std::uniform_int_distribution<int> xs_, ys_;
};

constexpr std::pair<int, int> kLineImages[] = {{255, 255}, {510, 510}, {97, 31}, {20, 300}, {2040, 2040}};

// Draws 150 rounds of 40 random lines on top of each other (a wrong pixel of
// one stays visible) with paint(painter, a, b, colour) and raster(image, a,
// b, colour) on each image of kLineImages; returns the first difference.
template <typename Paint, typename Raster>
std::string CompareLines(std::mt19937& rng, Paint&& paint, Raster&& raster) {
  for (auto [w, h] : kLineImages) {
    QImage painted = Ground(w, h), fast = Ground(w, h);
    QPainter painter(&painted);
    TLineEnds ends(rng, w, h);
    for (int round = 0; round < 150; ++round) {
      for (int k = 0; k < 40; ++k) {
        const QPoint a = ends.Any(), b = ends.End(a);
        const QRgb colour = qRgb(k * 6, 255 - k * 6, round % 256);
        paint(painter, a, b, colour);
        raster(fast, a, b, colour);
        if (painted != fast)
          return std::to_string(w) + "x" + std::to_string(h) + " line " + Text(a) + "-" + Text(b) + ": " +
                 FirstDifference(fast, painted);
      }
    }
  }
  return {};
}

}  // namespace

class PenRaster : public ::testing::Test {
 protected:
  void TearDown() override { ResetSettingsVariables(); }
};

// Random lines: the same pixels as the painter's drawLine with the
// polyline's pen.
TEST_F(PenRaster, LinesMatchThePainter) {
  std::mt19937 rng(20261216u);
  const std::string failure = CompareLines(
      rng,
      [](QPainter& painter, QPoint a, QPoint b, QRgb colour) {
        painter.setPen(QPen(QColor::fromRgb(colour), 1));
        painter.drawLine(a, b);
      },
      RasterPenLine);
  EXPECT_EQ(failure, "");
}

// Random lines without their end point: straight ones the painter's
// rectangle up to the end's neighbour, slanted ones its line with a flat cap.
TEST_F(PenRaster, OpenLinesMatchThePainter) {
  std::mt19937 rng(1612u);
  const std::string failure = CompareLines(
      rng,
      [](QPainter& painter, QPoint a, QPoint b, QRgb colour) {
        if (a == b) return;
        if (a.x() == b.x() || a.y() == b.y()) {
          const QPoint c = b - QPoint((b.x() > a.x()) - (b.x() < a.x()), (b.y() > a.y()) - (b.y() < a.y()));
          painter.fillRect(QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
                                 QPoint(std::max(a.x(), c.x()), std::max(a.y(), c.y()))),
                           QColor::fromRgb(colour));
          return;
        }
        QPen pen(QColor::fromRgb(colour), 1);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(a, b);
      },
      RasterPenLineOpen);
  EXPECT_EQ(failure, "");
}

// A polyline is its segments in turn, corners drawn twice.
TEST_F(PenRaster, PolylineDrawsEverySegment) {
  QImage img = Ground(40, 30);
  const QPoint pts[] = {{2, 2}, {30, 9}, {30, 25}, {5, 20}, {5, 20}, {2, 2}};
  RasterPenPolyline(img, pts, 6, qRgb(255, 0, 0));
  QImage painted = Ground(40, 30);
  QPainter painter(&painted);
  painter.setPen(QPen(Qt::red, 1));
  for (int k = 0; k + 1 < 6; ++k) painter.drawLine(pts[k], pts[k + 1]);
  painter.end();
  EXPECT_EQ(img, painted) << FirstDifference(img, painted);
  EXPECT_GT(CountColour(img, kRed), 28 + 16 + 25);
}

// Marks of both shapes, selected or not, for the pointer sizes of the
// settings and past them, at every position where a mark meets or nears a
// side or a corner of the image, and far off it: the pixels of
// DrawPointMark. (The painter cuts a square's outline at the image's sides,
// which changes its corners.)
TEST_F(PenRaster, MarksMatchThePainter) {
  int compared = 0;
  for (int p : {-2, 0, 1, 2, 3, 4, 5, 7, 8, 13, 20, 24, 600}) {
    PointerSize = p;
    const int w = 45, h = 37, reach = std::min(std::abs(p), 30) + 3;
    QImage painted = Ground(w, h), raster = Ground(w, h);
    QPainter painter(&painted);
    std::string failure;
    auto mark = [&](QPoint c) {
      for (int row : {6, 7, 8, 9})
        for (bool selected : {false, true}) {
          DrawPointMark(painter, c, row, selected);
          RasterPenMark(raster, c, row, selected);
          if (failure.empty() && painted != raster)
            failure = "row " + std::to_string(row) + " at " + Text(c) + (selected ? " selected" : "") + ": " +
                      FirstDifference(raster, painted);
          ++compared;
        }
    };
    for (int y = -reach; y < h + reach; ++y)
      for (int x = -reach; x < w + reach; ++x)
        if (x <= reach || y <= reach || x >= w - 1 - reach || y >= h - 1 - reach) mark(QPoint(x, y));
    mark(QPoint(1 << 24, -(1 << 24)));
    mark(QPoint(-(1 << 24), h / 2));
    ASSERT_TRUE(failure.empty()) << "pointer " << p << " " << failure;
  }
  EXPECT_GT(compared, 100000);
}

// The shapes are made anew when the pointer size changes.
TEST_F(PenRaster, MarkFollowsThePointerSize) {
  QImage img = Ground(40, 40);
  PointerSize = 2;
  RasterPenMark(img, QPoint(20, 20), 16, true);
  EXPECT_EQ(CountColour(img, kRed), 16);
  PointerSize = 5;
  RasterPenMark(img, QPoint(20, 20), 16, true);
  EXPECT_EQ(CountColour(img, kRed), 100);
}

// Marks at the ends of the int range (a saturated screen position) lie off
// the image: nothing is drawn and no coordinate wraps round onto it.
TEST_F(PenRaster, MarksAtTheIntLimitsDrawNothing) {
  const int ends[] = {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX};
  const QImage ground = Ground(40, 30);
  for (int p : {1, 2, 20}) {
    PointerSize = p;
    for (int e : ends)
      for (QPoint c : {QPoint(e, 15), QPoint(20, e), QPoint(e, e), QPoint(e, -e - 1)})
        for (int row : {6, 7})
          for (bool selected : {false, true}) {
            QImage pen = ground, page = ground;
            RasterPenMark(pen, c, row, selected);
            RasterPointMark(page, c, row, selected);
            ASSERT_EQ(pen, ground) << "pointer " << p << " row " << row << " at " << Text(c) << ": "
                                   << FirstDifference(pen, ground);
            ASSERT_EQ(page, ground) << "pointer " << p << " row " << row << " at " << Text(c) << ": "
                                    << FirstDifference(page, ground);
          }
  }
}
