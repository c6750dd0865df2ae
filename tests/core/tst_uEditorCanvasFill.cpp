// The editor image's ground with a polygon filled by pixel centres.
#include <gtest/gtest.h>

#include <QImage>
#include <QPolygon>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "uEditorCanvas.h"
#include "uReg.h"

using namespace tarven;

namespace {

__extension__ typedef __int128 TWide;

constexpr QRgb kFill = 0xffeeeeeeu, kWhite = 0xffffffffu;

// Whether the centre of pixel (x, y) lies inside `polygon` (corners on pixel
// centres) by the odd-even rule: the sides from row a.y up to, not including,
// row b.y that pass at or left of the centre are counted.
bool CentreInside(const QPolygon& polygon, int64_t x, int64_t y) {
  bool inside = false;
  const qsizetype n = polygon.size();
  for (qsizetype k = 0; k < n; ++k) {
    QPoint a = polygon.point(k), b = polygon.point((k + 1) % n);
    if (a.y() == b.y()) continue;
    if (a.y() > b.y()) std::swap(a, b);
    if (y < a.y() || y >= b.y()) continue;
    // The side passes at x' = a.x + (y - a.y) dx / dy; x' <= x, in integers.
    const TWide lhs = static_cast<TWide>(y - a.y()) * (int64_t{b.x()} - a.x());
    const TWide rhs = static_cast<TWide>(x - a.x()) * (int64_t{b.y()} - a.y());
    if (lhs <= rhs) inside = !inside;
  }
  return inside;
}

// The pixels of a size x size image whose centres lie inside `polygon`.
std::vector<bool> InsideMask(const QPolygon& polygon, int size) {
  std::vector<bool> mask(static_cast<size_t>(size) * static_cast<size_t>(size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) mask[static_cast<size_t>(y * size + x)] = CentreInside(polygon, x, y);
  return mask;
}

// The first pixel (x, y, as "x,y") where `image` differs from the ground
// `ground` with the pixels of `inside` in kFill; "" when none.
std::string FirstWrongPixel(const QImage& image, const QImage& ground, const std::vector<bool>& inside) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb want = inside[static_cast<size_t>(y * image.width() + x)] ? kFill : ground.pixel(x, y);
      if (image.pixel(x, y) != want) return std::to_string(x) + "," + std::to_string(y);
    }
  return "";
}

class CentreFill : public ::testing::TestWithParam<int> {
 protected:
  void TearDown() override { Zoom = savedZoom; }
  int32_t savedZoom = Zoom;
};

}  // namespace

// Random polygons, some reaching far off the image, on white and on a
// shown picture: every pixel whose centre is inside, and no other.
TEST_P(CentreFill, FillsExactlyThePixelCentresInside) {
  Zoom = 1;
  const int size = 255;
  std::mt19937 rng(77u + static_cast<unsigned>(GetParam()));
  std::uniform_int_distribution<int> coord(0, size - 1), wide(-size, 2 * size), count(3, 40);
  QImage picture(512, 512, QImage::Format_RGB32);
  picture.fill(QColor(10, 120, 200));
  QImage pictureGround;
  PrepareEditorImage(pictureGround, true, picture);
  QImage whiteGround(size, size, QImage::Format_RGB32);
  whiteGround.fill(kWhite);
  for (int round = 0; round < 12; ++round) {
    QPolygon polygon;
    const int n = count(rng);
    const bool far = GetParam() == 1;
    for (int k = 0; k < n; ++k) polygon << (far ? QPoint(wide(rng), wide(rng)) : QPoint(coord(rng), coord(rng)));
    if (far && round == 0) polygon << QPoint(INT_MAX, 100) << QPoint(INT_MIN, INT_MIN) << QPoint(0, INT_MAX);
    const std::vector<bool> inside = InsideMask(polygon, size);
    for (bool show : {false, true}) {
      QImage image;
      ASSERT_EQ(PrepareEditorImageFilled(image, show, picture, polygon, kFill, {}, TPolygonFrame::Centres), size);
      ASSERT_EQ(image.size(), QSize(size, size));
      EXPECT_EQ(FirstWrongPixel(image, show ? pictureGround : whiteGround, inside), "")
          << "round " << round << (show ? " on the picture" : " on white");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OnAndOffImage, CentreFill, ::testing::Values(0, 1));

// A triangle whose sides pass exactly through pixel centres: the centres on
// its left side and on its flat top are filled, those on its right side not.
TEST(CentreFillEdges, CentresOnTheSides) {
  const int32_t saved = Zoom;
  Zoom = 1;
  QImage image;
  const QPolygon triangle({QPoint(10, 10), QPoint(20, 10), QPoint(10, 20)});
  PrepareEditorImageFilled(image, false, QImage(), triangle, kFill, {}, TPolygonFrame::Centres);
  Zoom = saved;
  EXPECT_EQ(image.pixel(10, 10), kFill);
  EXPECT_EQ(image.pixel(19, 10), kFill);
  EXPECT_EQ(image.pixel(20, 10), kWhite);  // the right end of the top
  EXPECT_EQ(image.pixel(10, 15), kFill);   // on the left side
  EXPECT_EQ(image.pixel(14, 15), kFill);
  EXPECT_EQ(image.pixel(15, 15), kWhite);  // on the slanted right side
  EXPECT_EQ(image.pixel(10, 20), kWhite);  // the bottom corner's row is not cut
  EXPECT_EQ(image.pixel(9, 15), kWhite);
}
