// Lathe page: one drag step (TarvenMove plus TarvenDraw) at Zoom 8, without and
// with the snap grid of step 4, against one QImage::fill of the same
// 2,040-pixel image, measured in one run of interleaved repetitions; main
// prints min, median and max of the ratios (goals: at most 1.5, with the grid
// at most 1.8) and the heap allocations per step (goal: none).
// The step is the fill itself above all: of TarvenDraw's instructions about
// 96 % are the one pass that lays the ground, the silhouette's inside, the
// grid and the axis in each row (callgrind); TarvenMove, the outline, the
// profile and the marks are the rest.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <memory>

#include "BenchEditorImage.h"
#include "BenchPage.h"
#include "BenchRatio.h"
#include "uEditorCanvas.h"
#include "uReg.h"
#include "uSculptedPrim.h"
#include "uSculptedTarven.h"

using namespace tarven;

namespace {

std::unique_ptr<TSPCtrlState> gState;
QImage gImage;
QImage gBackground;

// The default can at 33 x 33, one side row picked as by a click, Zoom 8.
void Prepare() {
  if (gState) return;
  gState = bench::PreparePage(0, 16);
  TarvenDraw(*gState, gImage, gBackground);
}

void DragSteps(benchmark::State& st, int32_t snap) {
  Prepare();
  bench::DragSteps(
      st, gImage, snap, [](int32_t dx, int32_t dy) { TarvenMove(*gState, dx, dy); },
      [] { TarvenDraw(*gState, gImage, gBackground); });
}

const bool kDragStepsRegistered = bench::RegisterDragSteps("Lathe", DragSteps);

// The silhouette outline of the prepared model, in image pixels.
QPolygon SilhouetteOutline() {
  QPolygon outline;
  for (int j = 0; j < Rows; ++j) {
    const TVector3f& p = gState->CP[0][j];
    outline << QPoint(TarvenScreenX(p.x, p.y), CoordToScreen(p.z));
  }
  for (int j = Rows - 2; j >= 1; --j) outline << QPoint(254 * Zoom - outline[j].x(), outline[j].y());
  return outline;
}

// The ground as the painter makes it: the image filled white, then the
// silhouette filled over it (more than half of the image written twice).
void BM_PrepareAndSilhouette(benchmark::State& st) {
  Prepare();
  const QPolygon outline = SilhouetteOutline();
  const QColor shade(0xEE, 0xEE, 0xEE);
  for (auto _ : st) {
    PrepareEditorImage(gImage, false, gBackground);
    QPainter painter(&gImage);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawPolygon(outline, Qt::OddEvenFill);
    painter.end();
    benchmark::DoNotOptimize(gImage.constBits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PrepareAndSilhouette)->Apply(bench::Repeated);

// The same ground in one pass, as the lathe page draws it.
void BM_GroundFilled(benchmark::State& st) {
  Prepare();
  const QPolygon outline = SilhouetteOutline();
  for (auto _ : st) {
    PrepareEditorImageFilled(gImage, false, gBackground, outline, 0xffeeeeeeu);
    benchmark::DoNotOptimize(gImage.constBits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GroundFilled)->Apply(bench::Repeated);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunEditorBenchmarks(
      argc, argv,
      [](const bench::RatioReporter& r) {
        bench::PrintDragSteps(r, "Lathe", "lathe", "goal 0");
        bench::PrintRatios(r, "white image plus painted silhouette / fill", "BM_PrepareAndSilhouette", "BM_Fill",
                           "no goal set");
        bench::PrintRatios(r, "ground and silhouette in one pass / fill", "BM_GroundFilled", "BM_Fill",
                           "no goal set");
      });
}
