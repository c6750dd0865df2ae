#include "uMesh.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "uEditorCanvas.h"
#include "uImageLoader.h"
#include "uReg.h"

namespace tarven {

namespace {

// Levels of detail that divide every grid's Cols-1 and Rows-1.
int MeshLevel() { return (ViewLevel == 2 || ViewLevel == 4) ? ViewLevel : 1; }

// Unit normal of the triangle (a, b, c) by its winding added to its three
// vertices, and the use count of each raised. A triangle without area (the
// pole cells) has no direction: it adds nothing but still counts as a use.
void AddTriangleNormal(const std::vector<TVector3f>& vertices, std::vector<TVector3f>& normals,
                       std::vector<uint32_t>& uses, const uint32_t* tri) {
  const TVector3f& a = vertices[tri[0]];
  const TVector3f& b = vertices[tri[1]];
  const TVector3f& c = vertices[tri[2]];
  const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
  const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  for (int k = 0; k < 3; ++k) ++uses[tri[k]];
  if (!(len > 0.0) || !std::isfinite(len)) return;
  const double inv = 1.0 / len;
  const float fx = float(nx * inv), fy = float(ny * inv), fz = float(nz * inv);
  for (int k = 0; k < 3; ++k) {
    TVector3f& n = normals[tri[k]];
    n.x += fx;
    n.y += fy;
    n.z += fz;
  }
}

void BuildNormals(TFreeForm& ff) {
  // Reused between builds: the mesh is rebuilt after every edit.
  thread_local std::vector<uint32_t> uses;
  const size_t n = ff.Vertices.size();
  ff.Normals.assign(n, TVector3f{0.0f, 0.0f, 0.0f});
  uses.assign(n, 0);
  for (size_t i = 0; i + 2 < ff.Indices.size(); i += 3)
    AddTriangleNormal(ff.Vertices, ff.Normals, uses, &ff.Indices[i]);
  for (size_t i = 0; i < n; ++i) {
    if (uses[i] == 0) continue;
    const float s = 1.0f / float(uses[i]);
    ff.Normals[i].x *= s;
    ff.Normals[i].y *= s;
    ff.Normals[i].z *= s;
  }
}

// 96 dpi, so that 16 points are always the same number of pixels.
constexpr int kDotsPerMeter96 = 3780;
// Grid lines: one cell is 16 texture pixels.
constexpr int kCellPixels = 16;

QImage NewImage(int w, int h, QImage::Format format) {
  QImage image(w, h, format);
  if (image.isNull()) throw std::bad_alloc();
  return image;
}

// The bytes red, green, blue, alpha as one word in memory order.
inline quint32 RgbaWord(QRgb rgb, quint32 a) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  return ((rgb >> 16) & 0xffu) | (rgb & 0xff00u) | ((rgb & 0xffu) << 16) | (a << 24);
#else
  return ((rgb & 0xffffffu) << 8) | a;
#endif
}

// Red, green, blue of one picture row into RGBA bytes, alpha from the mask row
// (opaque without one). The picture is RGB32, ARGB32, BGR888 or RGB888.
void PutTextureRow(const QImage& pic, int y, const uchar* alpha, int w, uchar* dst) {
  const uchar* src = pic.constScanLine(y);
  switch (pic.format()) {
    case QImage::Format_BGR888:
    case QImage::Format_RGB888: {
      const bool bgr = pic.format() == QImage::Format_BGR888;
      for (int x = 0; x < w; ++x, src += 3, dst += 4) {
        dst[0] = bgr ? src[2] : src[0];
        dst[1] = src[1];
        dst[2] = bgr ? src[0] : src[2];
        dst[3] = alpha ? alpha[x] : 255;
      }
      break;
    }
    default: {
      // Whole pixels at once: RGBA bytes in memory as one 32-bit word.
      const QRgb* px = reinterpret_cast<const QRgb*>(src);
      quint32* out = reinterpret_cast<quint32*>(dst);
      if (alpha) {
        for (int x = 0; x < w; ++x) out[x] = RgbaWord(px[x], alpha[x]);
      } else {
        for (int x = 0; x < w; ++x) out[x] = RgbaWord(px[x], 255);
      }
      break;
    }
  }
}

void ClearMesh(TFreeForm& ff) {
  ff.Vertices.clear();
  ff.TexCoords.clear();
  ff.Normals.clear();
  ff.Indices.clear();
}

}  // namespace

void AddMeshVertex(int Col, int Row, const TControlPoints& CP, TFreeForm& Mesh) {
  const TVector3f& p = CP[Col][Row];
  // Half turn about y: the view's frame then shows model z upwards.
  Mesh.Vertices.push_back(TVector3f{-p.x, p.y, -p.z});
  // From the full-grid indices, so the texture sits the same at every level.
  Mesh.TexCoords.push_back(TTexCoord{-float(Col) / float(Cols - 1), -float(Row) / float(Rows - 1)});
}

void BuildMesh(const TControlPoints& CP, TFreeForm& FreeForm) {
  try {
    const int level = MeshLevel();
    const int d = (Cols - 1) / level + 1;
    const int m = (Rows - 1) / level + 1;
    ClearMesh(FreeForm);
    FreeForm.Vertices.reserve(size_t(d) * size_t(m));
    FreeForm.TexCoords.reserve(size_t(d) * size_t(m));
    FreeForm.Indices.reserve(size_t(6) * size_t(d - 1) * size_t(m - 1));

    for (int e = 0; e < m; ++e)
      for (int f = 0; f < d; ++f) AddMeshVertex(level * f, level * e, CP, FreeForm);

    const uint32_t ud = uint32_t(d);
    for (int e = 0; e + 1 < m; ++e) {
      for (int f = 0; f + 1 < d; ++f) {
        const uint32_t v = uint32_t(e) * ud + uint32_t(f);
        FreeForm.Indices.insert(FreeForm.Indices.end(), {v, v + ud + 1, v + ud, v, v + 1, v + ud + 1});
      }
    }
    BuildNormals(FreeForm);
  } catch (...) {
    // Never half a mesh: indices must not point past the vertices.
    ClearMesh(FreeForm);
  }
  try {
    FreeForm.StructureChanged();
  } catch (...) {
  }
}

void RefreshMesh(TSPCtrlState& State, TFreeForm& FreeForm) {
  CopyCPToDP(State);
  BuildMesh(State.CP, FreeForm);
}

void MakeTextureBitmap(const QImage& Picture, const QImage& Mask, QImage& GLBitmap) {
  const int w = TexWidth, h = TexHeight;
  if (Picture.width() < w || Picture.height() < h ||
      (!Mask.isNull() && (Mask.width() < w || Mask.height() < h)))
    throw std::invalid_argument("texture picture or mask smaller than the texture");
  QImage pic = Picture;
  switch (pic.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_BGR888:
    case QImage::Format_RGB888:
      break;
    default:
      pic = pic.convertToFormat(QImage::Format_RGB32);
  }
  QImage mask = Mask;
  if (!mask.isNull() && mask.format() != QImage::Format_Grayscale8)
    mask = mask.convertToFormat(QImage::Format_Grayscale8);

  QImage out = NewImage(w, h, QImage::Format_RGBA8888);
  // Row 0 of the texture is the bottom row of the picture.
  for (int y = 0; y < h; ++y)
    PutTextureRow(pic, y, mask.isNull() ? nullptr : mask.constScanLine(y), w, out.scanLine(h - 1 - y));
  GLBitmap = std::move(out);
}

void DrawGridTexture(QImage& Bitmap, int ColKind, int RowKind) {
  const int w = TexWidth, h = TexHeight;
  if (Bitmap.width() != w || Bitmap.height() != h || Bitmap.format() != QImage::Format_RGB32)
    Bitmap = NewImage(w, h, QImage::Format_RGB32);
  Bitmap.setDotsPerMeterX(kDotsPerMeter96);
  Bitmap.setDotsPerMeterY(kDotsPerMeter96);

  // Vertical lines run from row 0 to h - 2: every such row is the same, so
  // one row is drawn and copied.
  QRgb* row0 = reinterpret_cast<QRgb*>(Bitmap.scanLine(0));
  std::fill(row0, row0 + w, qRgb(255, 255, 255));
  for (int e = 1; e <= Cols - 1; ++e) row0[kCellPixels * e - 1] = GridPenColor(e, ColKind).rgb();
  for (int f = 0; f <= Cols - 2; ++f) row0[kCellPixels * f] = GridPenColor(f, ColKind).rgb();
  const size_t rowBytes = size_t(w) * sizeof(QRgb);
  for (int y = 1; y <= h - 2; ++y) std::memcpy(Bitmap.scanLine(y), row0, rowBytes);
  QRgb* last = reinterpret_cast<QRgb*>(Bitmap.scanLine(h - 1));
  std::fill(last, last + w, qRgb(255, 255, 255));

  // Horizontal lines from x = 0 to w - 2, over the vertical ones.
  auto hline = [&](int y, QRgb c) {
    QRgb* line = reinterpret_cast<QRgb*>(Bitmap.scanLine(y));
    std::fill(line, line + w - 1, c);
  };
  for (int g = 1; g <= Rows - 1; ++g) hline(kCellPixels * g - 1, GridPenColor(g, RowKind).rgb());
  for (int i = 0; i <= Rows - 2; ++i) hline(kCellPixels * i, GridPenColor(i, RowKind).rgb());

  // Labels of every second column and row, top-left of the cell.
  QPainter painter(&Bitmap);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(16);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.setBackgroundMode(Qt::TransparentMode);
  // Few distinct labels, drawn hundreds of times: lay each out once.
  std::vector<std::pair<QString, QStaticText>> layouts;
  const auto layout = [&](const QString& text) -> const QStaticText& {
    for (const auto& [t, st] : layouts)
      if (t == text) return st;
    QStaticText st(text);
    st.prepare(QTransform(), font);
    layouts.emplace_back(text, std::move(st));
    return layouts.back().second;
  };
  layouts.reserve(32);
  for (int m = 0; m <= (Cols - 1) / 2 - 1; ++m) {
    const QStaticText& col = layout(ColumnLabel(2 * m));
    for (int r = 0; r <= (Rows - 1) / 2 - 1; ++r) {
      painter.drawStaticText(QPoint(32 * m + 4, 32 * r + 4), col);
      painter.drawStaticText(QPoint(32 * m + 16, 32 * r + 4), layout(RowLabel(2 * r)));
    }
  }
}

void MakeGridTexture(QImage& GLBitmap, int ColKind, int RowKind) {
  QImage picture;
  DrawGridTexture(picture, ColKind, RowKind);
  // A null mask is the opaque one.
  MakeTextureBitmap(picture, QImage(), GLBitmap);
}

void LoadTextureBitmap(const QString& FileName, QImage& GLBitmap) {
  const int w = TexWidth, h = TexHeight;
  TPicture picture = LoadPicture(FileName);
  const auto fail = [&FileName](const char* why) {
    return std::runtime_error(QStringLiteral("Cannot use \"%1\" as a texture: %2.")
                                  .arg(FileName, QString::fromLatin1(why))
                                  .toStdString());
  };
  if (picture.Color.isNull()) throw fail("the picture is empty");
  if (picture.Color.size() != QSize(w, h)) {
    picture = ResampleLanczos3(picture, w, h);
    if (picture.Color.isNull()) throw fail("the picture could not be resampled");
  }
  if (picture.Color.size() != QSize(w, h) || (!picture.Alpha.isNull() && picture.Alpha.size() != QSize(w, h)))
    throw fail("the alpha channel does not match the picture");
  MakeTextureBitmap(picture.Color, picture.Alpha, GLBitmap);
}

void SetFileTexture(const QString& FileName, TFreeForm& FreeForm) {
  QImage bitmap;
  LoadTextureBitmap(FileName, bitmap);  // throws before the texture is touched
  FreeForm.Texture = std::move(bitmap);
  FreeForm.GridTexture = false;
  FreeForm.TextureChanged();
}

void SetGridTexture(TFreeForm& FreeForm, int ColKind, int RowKind) {
  QImage bitmap;
  MakeGridTexture(bitmap, ColKind, RowKind);
  FreeForm.Texture = std::move(bitmap);
  FreeForm.GridTexture = true;
  FreeForm.TextureChanged();
}

}  // namespace tarven
