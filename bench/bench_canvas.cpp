// Editor canvas and "Bitmap" page redraws, each against one QImage::fill of an
// image of the same size (the floor of any redraw). Every iteration times one
// fill and one redraw back to back, so both meet the same load on the machine;
// main prints the median ratio over the repetitions. Goals: PrepareEditorImage
// with a background at most 1.5 times the fill, PrepareEditorImagePoly with a
// background at most 3 times.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPolygon>
#include <chrono>
#include <cmath>
#include <memory>

#include "BenchRatio.h"
#include "uEditorCanvas.h"
#include "uPointGrid.h"
#include "uReg.h"
#include "uSculptedPrim.h"

using namespace tarven;

namespace {

constexpr int kRepetitions = 9;

QImage MakeBackground() {
  QImage bg(kBackgroundSize, kBackgroundSize, QImage::Format_RGB32);
  for (int y = 0; y < bg.height(); ++y)
    for (int x = 0; x < bg.width(); ++x) bg.setPixel(x, y, qRgb(x / 2, y / 2, (x ^ y) & 255));
  return bg;
}

// A cross-section the size of the default prism: an octagon over most of the picture.
QPolygon MakePolygon() {
  QPolygon poly;
  for (int k = 0; k < 8; ++k) {
    const double a = k * 3.14159265358979 / 4;
    poly << QPoint(256 + static_cast<int>(200 * std::cos(a)), 256 + static_cast<int>(200 * std::sin(a)));
  }
  return poly;
}

// Times the redraw (reported) and a fill of a w x h image just before it; the
// counter "ratio" is redraw time over fill time.
template <typename F>
void AgainstFill(benchmark::State& st, int w, int h, F redraw) {
  using Clock = std::chrono::steady_clock;
  QImage floor(w, h, QImage::Format_RGB32);
  double fill = 0.0, work = 0.0;
  for (auto _ : st) {
    const auto t0 = Clock::now();
    floor.fill(0xffffffffu);
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    redraw();
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    fill += std::chrono::duration<double>(t1 - t0).count();
    work += std::chrono::duration<double>(t2 - t1).count();
    st.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  st.counters["fill_us"] = benchmark::Counter(fill * 1e6, benchmark::Counter::kAvgIterations);
  st.counters["ratio"] = fill > 0 ? work / fill : 0.0;
}

void BM_PrepareEditorImage(benchmark::State& st) {
  Zoom = 8;
  const QImage bg = MakeBackground();
  QImage img;
  AgainstFill(st, 2040, 2040, [&] { benchmark::DoNotOptimize(PrepareEditorImage(img, true, bg)); });
}
BENCHMARK(BM_PrepareEditorImage)->UseManualTime()->Repetitions(kRepetitions);

void BM_PrepareEditorImagePoly(benchmark::State& st) {
  Zoom = 8;
  const QImage bg = MakeBackground();
  const QPolygon poly = MakePolygon();
  QImage img;
  AgainstFill(st, 2040, 2040, [&] { benchmark::DoNotOptimize(PrepareEditorImagePoly(img, true, bg, poly)); });
}
BENCHMARK(BM_PrepareEditorImagePoly)->UseManualTime()->Repetitions(kRepetitions);

void BM_DrawPointGrid(benchmark::State& st) {
  auto cs = std::make_unique<TSPCtrlState>();
  NewCtrlState(*cs, 0);
  for (int c = 0; c < Cols; c += 3) cs->SP[c][5] = 1;
  UpdateCtrlState(*cs);
  QImage img;
  AgainstFill(st, 929, 958, [&] { DrawPointGrid(*cs, img); });
}
BENCHMARK(BM_DrawPointGrid)->UseManualTime()->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
  // The point grid's labels need the application object; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return bench::RunRatioBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
    bench::PrintRatio("PrepareEditorImage, background, 2040 x 2040 / fill",
                      r.CounterMedian("BM_PrepareEditorImage", "ratio"), "goal 1.5");
    bench::PrintRatio("PrepareEditorImagePoly, background, 2040 x 2040 / fill",
                      r.CounterMedian("BM_PrepareEditorImagePoly", "ratio"), "goal 3");
    bench::PrintRatio("DrawPointGrid 33 x 33 (929 x 958) / fill", r.CounterMedian("BM_DrawPointGrid", "ratio"),
                      "no goal set");
  });
}
