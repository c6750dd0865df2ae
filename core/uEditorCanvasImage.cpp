// Preparing the square editor image: white, a stretched background, and the
// extrusion cross-section darkened into the background or drawn in grey.
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "uEditorCanvas.h"
#include "uEditorCanvasStretch.h"
#include "uPageRaster.h"
#include "uPenStroke.h"
#include "uReg.h"

namespace tarven {

namespace {

constexpr QRgb kWhite = 0xffffffffu;

// Sizes the image without copying old pixels: a shared or differently sized
// image is replaced, one of the right size is reused (every pixel is
// overwritten by the caller).
bool SizeEditorImage(QImage& image, int32_t size) {
  if (size <= 0) {
    image = QImage();
    return false;
  }
  if (image.width() != size || image.height() != size || image.format() != QImage::Format_RGB32 ||
      !image.isDetached())
    image = QImage(size, size, QImage::Format_RGB32);
  return !image.isNull();
}

QImage AsRGB32(const QImage& src) {
  if (src.format() == QImage::Format_RGB32) return src;
  return src.convertToFormat(QImage::Format_RGB32);
}

// Each of blue, green and red b := Round(float32(0.8 b)). 0.8 b is never within
// 0.001 of a half, so (205 b + 102) >> 8 gives the same for every byte (checked
// for all 256); red and blue are done together in 16-bit lanes.
inline QRgb Darken(QRgb p) {
  const uint32_t rb = (((p & 0x00ff00ffu) * 205u + 0x00660066u) >> 8) & 0x00ff00ffu;
  const uint32_t g = ((((p >> 8) & 0xffu) * 205u + 102u) >> 8) & 0xffu;
  return 0xff000000u | rb | (g << 8);
}

// Darkens the pixels of `picture` in `box` under the black pixels of `mask`,
// whose top-left corner lies at `at` of the picture.
TARVEN_PIXEL_LOOP void DarkenUnderMask(QImage& picture, const QRect& box, const QImage& mask, QPoint at) {
  const int w = box.width();
  for (int y = box.top(); y <= box.bottom(); ++y) {
    const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y - at.y())) + (box.left() - at.x());
    auto* d = reinterpret_cast<QRgb*>(picture.scanLine(y)) + box.left();
    for (int x = 0; x < w; ++x) d[x] = (m[x] & 0xffu) == 0 ? Darken(d[x]) : d[x];
  }
}

// Box of the polygon's points widened by one pixel, within `bounds` (whose
// left and top are 0); empty when they do not meet.
QRect PolygonBox(const QPolygon& polygon, const QRect& bounds) {
  if (polygon.isEmpty()) return QRect();
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  for (const QPoint& pt : polygon) {
    left = std::min<int64_t>(left, pt.x());
    right = std::max<int64_t>(right, pt.x());
    top = std::min<int64_t>(top, pt.y());
    bottom = std::max<int64_t>(bottom, pt.y());
  }
  const int64_t x0 = std::max<int64_t>(left - 1, 0), y0 = std::max<int64_t>(top - 1, 0);
  const int64_t x1 = std::min<int64_t>(right + 1, bounds.right());
  const int64_t y1 = std::min<int64_t>(bottom + 1, bounds.bottom());
  if (x0 > x1 || y0 > y1) return QRect();
  return QRect(QPoint(int(x0), int(y0)), QPoint(int(x1), int(y1)));
}

bool InsideImage(const QPolygon& polygon, const QImage& image) {
  return std::all_of(polygon.begin(), polygon.end(), [&](const QPoint& p) { return image.rect().contains(p); });
}

// The polygon filled and outlined with a one-pixel pen of the fill's colour,
// as QPainter's drawPolygon does: the cross-section's mask on the work
// bitmap. A polygon with a corner off the image is
// left to the painter, which cuts it at the image's sides.
void DrawOutlinedPolygon(QImage& image, const QPolygon& polygon, QRgb colour) {
  if (polygon.size() < 2) return;
  if (!InsideImage(polygon, image)) {
    QPainter p(&image);
    p.setPen(QPen(QColor::fromRgb(colour), 1));
    p.setBrush(QBrush(QColor::fromRgb(colour), Qt::SolidPattern));
    p.drawPolygon(polygon, Qt::OddEvenFill);
    return;
  }
  FillPolygonInside(image, polygon, colour);
  StrokePenPolygon(image, polygon.constData(), static_cast<int>(polygon.size()), colour);
}

// The 512 x 512 work picture and mask, kept from call to call, with what the
// picture holds: the background of `key` with the pixels in `darkened`
// darkened (key 0: nothing known).
struct TPolyScratch {
  QImage picture, mask;
  qint64 key = 0;
  QRect darkened;
};

// `image` as a kBackgroundSize square of Format_RGB32, made when missing.
bool WorkBitmap(QImage& image) {
  if (image.width() != kBackgroundSize || image.height() != kBackgroundSize ||
      image.format() != QImage::Format_RGB32 || !image.isDetached())
    image = QImage(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
  return !image.isNull();
}

// Lays `area` of the work picture from the background: its pixels where it
// has them, white beyond.
void LayBackground(QImage& picture, const QImage& bg, const QRect& area) {
  const int copyW = std::min(bg.width(), kBackgroundSize);
  const int copyH = std::min(bg.height(), kBackgroundSize);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* d = reinterpret_cast<QRgb*>(picture.scanLine(y));
    int x = area.left();
    if (y < copyH && x < copyW) {
      const int end = std::min(area.right() + 1, copyW);
      std::memcpy(d + x, reinterpret_cast<const QRgb*>(bg.constScanLine(y)) + x,
                  static_cast<size_t>(end - x) * sizeof(QRgb));
      x = end;
    }
    std::fill(d + x, d + area.right() + 1, kWhite);
  }
}

// The 512 x 512 work picture: white, the background unscaled at (0, 0), and
// every pixel inside or on the polygon darkened. Null when out of memory.
// A drag redraws with the same background again and again: then only the
// pixels darkened last time are laid again.
const QImage& DarkenedBackground(const QImage& background, const QPolygon& polygon) {
  thread_local TPolyScratch scratch;
  static const QImage none;
  QImage& picture = scratch.picture;
  const QImage bg = AsRGB32(background);
  const bool kept = scratch.key != 0 && scratch.key == bg.cacheKey() && picture.width() == kBackgroundSize &&
                    picture.height() == kBackgroundSize && picture.format() == QImage::Format_RGB32 &&
                    picture.isDetached();
  scratch.key = 0;
  if (kept) {
    if (!scratch.darkened.isEmpty()) LayBackground(picture, bg, scratch.darkened);
  } else {
    if (!WorkBitmap(picture)) return none;
    LayBackground(picture, bg, picture.rect());
  }
  scratch.key = bg.cacheKey();
  scratch.darkened = QRect();
  // The mask covers only the polygon's box (one pixel of margin for the pen),
  // found in 64 bits: QRect arithmetic overflows on points near the int range.
  const QRect box = PolygonBox(polygon, picture.rect());
  if (box.isEmpty()) return picture;
  if (InsideImage(polygon, picture)) {
    // Every corner on the picture: nothing is cut, so the polygon is drawn in
    // place on the kept mask, white first within the box.
    QImage& mask = scratch.mask;
    if (!WorkBitmap(mask)) return none;
    for (int y = box.top(); y <= box.bottom(); ++y) {
      auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
      std::fill(m + box.left(), m + box.right() + 1, kWhite);
    }
    DrawOutlinedPolygon(mask, polygon, 0xff000000u);
    DarkenUnderMask(picture, box, mask, QPoint(0, 0));
    scratch.darkened = box;
    return picture;
  }
  QImage mask(box.size(), QImage::Format_RGB32);
  if (mask.isNull()) return picture;
  mask.fill(kWhite);
  {
    QPainter p(&mask);
    p.translate(-box.topLeft());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    p.drawPolygon(polygon, Qt::OddEvenFill);
  }
  DarkenUnderMask(picture, box, mask, box.topLeft());
  scratch.darkened = box;
  return picture;
}

}  // namespace

int32_t PrepareEditorImage(QImage& image, bool show, const QImage& background) {
  const int32_t size = 255 * Zoom;
  if (!SizeEditorImage(image, size)) return size;
  if (show && !background.isNull())
    StretchRGB32(AsRGB32(background), image);
  else
    image.fill(kWhite);
  return size;
}

int32_t PrepareEditorImagePoly(QImage& image, bool show, const QImage& background, const QPolygon& polygon) {
  const int32_t size = 255 * Zoom;
  if (!SizeEditorImage(image, size)) return size;
  if (show) {
    const QImage& picture = DarkenedBackground(background, polygon);
    if (!picture.isNull()) {
      StretchRGB32(picture, image);
      return size;
    }
  }
  if (show) {
    image.fill(kWhite);
    return size;
  }
  // The cross-section's inside, the pixels whose centres lie in it, and its
  // outline by the pages' line rule: a ring drawn through the same corners
  // covers the outline.
  constexpr QRgb kGrey = 0xffccccccu;
  PrepareEditorImageFilled(image, false, QImage(), polygon, kGrey, {}, TPolygonFrame::Centres);
  const qsizetype n = polygon.size();
  if (n > 0 && !image.isNull()) {
    RasterPolyline(image, polygon.constData(), static_cast<int>(n), kGrey);
    const QPoint closing[2] = {polygon.last(), polygon.first()};
    RasterPolyline(image, closing, 2, kGrey);
  }
  return size;
}

}  // namespace tarven
