// Lathe page: one drag step (TarvenMove plus TarvenDraw) at Zoom 8 against one
// QImage::fill of the same 2,040-pixel image, measured in one run; main prints
// the ratios of the medians of seven interleaved repetitions (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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
  Zoom = 8;
  ViewLevel = 1;
  SnapGrid = 0;
  PointerSize = 3;
  gState = std::make_unique<TSPCtrlState>();
  NewCtrlState(*gState, 0);
  UpdateCtrlState(*gState);
  CopyCPToDP(*gState);
  gState->SP[0][16] = 1;
  UpdateCtrlState(*gState);
  TarvenDraw(*gState, gImage, gBackground);
}

void BM_LatheDragStep(benchmark::State& st) {
  Prepare();
  int step = 0;
  for (auto _ : st) {
    step = (step + 1) % 20;
    TarvenMove(*gState, step - 10, step / 2);
    TarvenDraw(*gState, gImage, gBackground);
    benchmark::DoNotOptimize(gImage.constBits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_LatheDragStep)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_LatheDragStepSnap4(benchmark::State& st) {
  Prepare();
  SnapGrid = 4;
  int step = 0;
  for (auto _ : st) {
    step = (step + 1) % 20;
    TarvenMove(*gState, step - 10, step / 2);
    TarvenDraw(*gState, gImage, gBackground);
    benchmark::DoNotOptimize(gImage.constBits());
    benchmark::ClobberMemory();
  }
  SnapGrid = 0;
}
BENCHMARK(BM_LatheDragStepSnap4)->Repetitions(7)->ReportAggregatesOnly(true);

// The part of a drag step that no drawing code can avoid: the editor image
// prepared white (a whole fill) and the silhouette filled over it.
void BM_PrepareAndSilhouette(benchmark::State& st) {
  Prepare();
  QPolygon outline;
  for (int j = 0; j < Rows; ++j) {
    const TVector3f& p = gState->CP[0][j];
    outline << QPoint(TarvenScreenX(p.x, p.y), CoordToScreen(p.z));
  }
  for (int j = Rows - 2; j >= 1; --j) outline << QPoint(254 * Zoom - outline[j].x(), outline[j].y());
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
BENCHMARK(BM_PrepareAndSilhouette)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_Fill(benchmark::State& st) {
  QImage img(255 * 8, 255 * 8, QImage::Format_RGB32);
  for (auto _ : st) {
    img.fill(0xffffffffu);
    benchmark::DoNotOptimize(img.constBits());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Fill)->Repetitions(7)->ReportAggregatesOnly(true);

// Keeps each run's time per iteration so main can print ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::vector<std::pair<std::string, double>> times;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times.emplace_back(r.benchmark_name(), r.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  // Median of the repetitions of one benchmark ("<name>/repeats:N_median").
  double Median(const std::string& name) const {
    const std::string tail = "_median";
    for (const auto& [n, t] : times)
      if (n.rfind(name + "/", 0) == 0 && n.size() > tail.size() &&
          n.compare(n.size() - tail.size(), tail.size(), tail) == 0)
        return t;
    return 0.0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  // QPainter needs a GUI application for its fonts and platform; no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Repetitions of the benchmarks interleaved, so that a change of machine
  // load falls on both sides of a ratio; a flag given on the command line wins.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double fill = reporter.Median("BM_Fill");
  if (fill > 0) {
    std::printf("lathe drag step / fill of 2040 x 2040: %.2f (goal <= 1.5)\n",
                reporter.Median("BM_LatheDragStep") / fill);
    std::printf("lathe drag step with snap 4 / fill: %.2f\n", reporter.Median("BM_LatheDragStepSnap4") / fill);
    std::printf("white image plus silhouette alone / fill: %.2f\n", reporter.Median("BM_PrepareAndSilhouette") / fill);
  }
  benchmark::Shutdown();
  return 0;
}
