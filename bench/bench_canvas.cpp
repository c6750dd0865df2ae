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
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// Collects the ratio of every repetition so main can print the medians.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, std::vector<double>> ratios;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const auto it = r.counters.find("ratio");
      if (it == r.counters.end()) continue;
      std::string name = r.benchmark_name();
      ratios[name.substr(0, name.find('/'))].push_back(it->second.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Median(const std::string& name) const {
    const auto it = ratios.find(name);
    if (it == ratios.end() || it->second.empty()) return 0.0;
    std::vector<double> v = it->second;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The point grid's labels need the application object; no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("PrepareEditorImage, background, 2040 x 2040 / fill: %.2f (goal 1.5)\n",
              reporter.Median("BM_PrepareEditorImage"));
  std::printf("PrepareEditorImagePoly, background, 2040 x 2040 / fill: %.2f (goal 3)\n",
              reporter.Median("BM_PrepareEditorImagePoly"));
  std::printf("DrawPointGrid 33 x 33 (929 x 958) / fill: %.2f\n", reporter.Median("BM_DrawPointGrid"));
  benchmark::Shutdown();
  return 0;
}
