#include "uSculptedTarven.h"

#include <QPolygon>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "uEditorCanvas.h"
#include "uPageRaster.h"
#include "uPenRaster.h"
#include "uProfilePage.h"
#include "uReg.h"

namespace tarven {

namespace {

// Index of the lathe page's background flag in ShowBackground.
constexpr int kLathePage = 0;

double Radius(const TVector3f& p) { return TarvenRadius(p); }

TScreenPoint ScreenOf(const TVector3f& p) { return ClampScreen(TarvenScreenX(p.x, p.y), CoordToScreen(p.z)); }

// Calls f(0, j) for the edit point of every shown row, bottom to top.
template <typename F>
void ForShownPoints(F&& f) {
  ForShownRows([&](int j) { f(0, j); });
}

}  // namespace

int32_t TarvenScreenX(float x, float y) {
  const double r = Radius({x, y, 0.0f});
  return RoundToInt32((127.0 * r + 127.0) * Zoom);
}

bool TarvenPointDown(TSPCtrlState& cs, int32_t X, int32_t Y, bool Add) {
  int hit = -1;
  // Top row first, then the other shown rows downwards: the higher row wins.
  ForShownRowsDown([&](int j) {
    if (hit < 0 && NearPointer(ScreenOf(cs.CP[0][j]), X, Y)) hit = j;
  });

  bool wasSelected = false;
  if (hit >= 0) {
    wasSelected = cs.SP[0][hit] != 0;
    cs.SP[0][hit] = 1;
  }
  EndPointDown(cs, Add, wasSelected, 0, hit, [](auto&& f) { ForShownPoints(f); });
  return hit >= 0;
}

void TarvenSelectRect(TSPCtrlState& cs, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool Add) {
  SelectInRect(cs, X0, Y0, X1, Y1, Add, [](auto&& f) { ForShownPoints(f); }, ScreenOf);
}

void TarvenMove(TSPCtrlState& cs, int32_t DX, int32_t DY) {
  const double d = DX / 127.0;
  const double dz = DY / 127.0;
  ForShownRows([&](int j) {
    if (!cs.SP[0][j]) return;
    const TVector3f& from = cs.DP[0][j];
    TVector3f& to = cs.CP[0][j];
    const double r = Radius(from);
    if (r > 0.0) {
      // Same direction as in DP, distance r + d (negative: across the axis).
      to.x = static_cast<float>((r + d) * from.x / r);
      to.y = static_cast<float>((r + d) * from.y / r);
    } else {
      to.x = static_cast<float>(d);
      to.y = 0.0f;
    }
    to.z = static_cast<float>(from.z - dz);
    if (SnapGrid > 0) SnapToGrid(cs);
  });
  TarvenUpdateRings(cs);
  ClampPoints(cs.CP);
  UpdateCtrlState(cs);
}

void TarvenSetRadius(TSPCtrlState& cs, int32_t J, double R) {
  if (J < 0 || J >= Rows) return;
  TVector3f& p = cs.CP[0][J];
  const double r = Radius(cs.DP[0][J]);
  if (r > 0.0) {
    p.x = static_cast<float>(p.x / r * R);
    p.y = static_cast<float>(p.y / r * R);
  } else {
    p.x = static_cast<float>(R);
    p.y = 0.0f;
  }
}

void TarvenUpdateRings(TSPCtrlState& cs) {
  const int top = Rows - 1;
  if (cs.SP[0][0]) {
    cs.CP[0][0].x = 0.0f;
    cs.CP[0][0].y = 0.0f;
  }
  if (cs.SP[0][top]) {
    cs.CP[0][top].x = 0.0f;
    cs.CP[0][top].y = 0.0f;
  }
  const double turn = 2.0 * std::numbers::pi / (Cols - 1);
  for (int j = 1; j <= top - 1; ++j) {
    if (!cs.SP[0][j]) continue;
    const double rD = Radius(cs.DP[0][j]);
    const double rC = Radius(cs.CP[0][j]);
    const float z = cs.CP[0][j].z;
    if (rD > 0.0) {
      for (int i = 1; i <= Cols - 2; ++i) {
        const TVector3f& from = cs.DP[i][j];
        cs.CP[i][j] = {static_cast<float>(from.x / rD * rC), static_cast<float>(from.y / rD * rC), z};
      }
    } else {
      for (int i = 1; i <= Cols - 2; ++i) {
        const double a = turn * i;
        cs.CP[i][j] = {static_cast<float>(rC * std::cos(a)), static_cast<float>(rC * std::sin(a)), z};
      }
    }
  }
}

void TarvenSelectAll(TSPCtrlState& cs) {
  SelectAllShown(cs, [](auto&& f) { ForShownPoints(f); });
}

void TarvenBuildGrid(TControlPoints& cp) {
  const int top = Rows - 1;
  CopyPolesToColumns(cp);
  for (int j = 1; j <= top - 1; ++j) {
    const double rC = Radius(cp[0][j]);
    for (int i = 1; i <= Cols - 2; ++i) {
      TVector3f& p = cp[i][j];
      const double r = Radius(p);
      if (r > 0.0) {
        p.x = static_cast<float>(p.x * rC / r);
        p.y = static_cast<float>(p.y * rC / r);
      } else {
        p.x = 0.0f;
        p.y = 0.0f;
      }
      p.z = cp[0][j].z;
    }
    cp[Cols - 1][j] = cp[0][j];
  }
}

void TarvenDraw(const TSPCtrlState& cs, QImage& image, const QImage& background) {
  const int32_t z = Zoom;
  const int v = ShownStep();
  const int top = Rows - 1;
  const int inner = (Rows - 2) / v;  // shown rows strictly between the poles

  // Bottom pole, inner shown rows upward, top pole, then the inner rows
  // mirrored about the axis from the top down.
  thread_local QPolygon outline;  // kept: a redraw allocates no new one
  outline.resize(2 * inner + 2);
  const int32_t mirror = 254 * z;
  auto put = [&](int k, int j) {
    const TScreenPoint s = ScreenOf(cs.CP[0][j]);
    outline.setPoint(k, s.x, s.y);
  };
  put(0, 0);
  for (int k = 1; k <= inner; ++k) put(k, k * v);
  put(inner + 1, top);
  for (int k = 1; k <= inner; ++k) {
    const QPoint q = outline.point(inner + 1 - k);
    outline.setPoint(inner + 1 + k, mirror - q.x(), q.y());
  }

  // The ground, the silhouette's inside, the snap grid and the axis, in one
  // pass over the image: a long line drawn down the rows one pixel at a time
  // touches as many cache lines as the image has rows.
  TGroundLines lines = SnapGridLines();
  lines.axisX = 127 * z;
  lines.axisColour = qRgb(0, 0, 0);
  const QRgb silhouette = qRgb(0xEE, 0xEE, 0xEE);
  // The silhouette takes the pixels whose centres lie inside it, which its
  // outline, drawn next through the same corners, covers at its edge.
  const int32_t size = PrepareEditorImageFilled(image, ShowBackground[kLathePage], background, outline, silhouette,
                                                lines, TPolygonFrame::Centres);
  if (size <= 0 || image.isNull()) return;  // no zoom, no image to paint on

  // The silhouette's outline in the same grey. Its right half is the
  // profile, which is drawn black on top further down, so only the mirrored
  // half of the outline is drawn here: from the top pole down and back to
  // the bottom pole.
  const QPoint closing[2] = {outline.point(2 * inner + 1), outline.point(0)};
  RasterPolyline(image, outline.constData() + inner + 1, inner + 1, silhouette);
  RasterPolyline(image, closing, 2, silhouette);
  // The grid and the axis lie above the outline: they are put back where its
  // segments crossed them.
  for (int k = inner + 1; k <= 2 * inner + 1; ++k) {
    const QPoint a = outline.point(k), b = outline.point(k == 2 * inner + 1 ? 0 : k + 1);
    DrawGroundLines(image, lines,
                    QRect(QPoint(std::min(a.x(), b.x()) - 1, std::min(a.y(), b.y()) - 1),
                          QPoint(std::max(a.x(), b.x()) + 1, std::max(a.y(), b.y()) + 1)));
  }

  // The polyline leaves out its very last point: the top pole keeps what
  // lies under it (the silhouette's outline or the axis).
  RasterPolyline(image, outline.constData(), inner + 2, qRgb(0, 0, 0));

  ForShownRows([&](int j) {
    RasterPenMark(image, outline.point(j == top ? inner + 1 : j / v), j, cs.SP[0][j] != 0);
  });
}

}  // namespace tarven
