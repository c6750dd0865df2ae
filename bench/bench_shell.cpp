// Start-up of the main window until its first painted 3-D frame, against a
// bare QMainWindow of the same size (972 x 663) whose only content is a
// QOpenGLWidget of the 3-D view's size that only clears, beside an empty
// widget; measured in one run of interleaved repetitions, main prints min,
// median and max of the ratio (goal 1.3). Further cases, no goal set: the
// bare view alone in a window of its own size (how much composing the larger
// window costs), and the bare window with a clearing QOpenGLWindow in a
// container in place of the QOpenGLWidget, as the main window holds its view.
// Needs an X display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <string>

#include "BenchRatio.h"
#include "uMain.h"
#include "uPreview.h"

using namespace tarven;

namespace {

QSize gViewSize(441, 620);
QSize gWindowSize(972, 663);

// A GL view (QOpenGLWidget or QOpenGLWindow) that only clears.
template <typename Base>
class TClearingView : public Base, protected QOpenGLFunctions {
 protected:
  void initializeGL() override { initializeOpenGLFunctions(); }
  void paintGL() override {
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
};
using TBareView = TClearingView<QOpenGLWidget>;
using TBareWindow = TClearingView<QOpenGLWindow>;

// Waits for view's next frame; false after 10 s.
template <typename View>
bool WaitForFrame(View* view) {
  QEventLoop loop;
  bool swapped = false;
  QObject::connect(view, &View::frameSwapped, &loop, [&] {
    swapped = true;
    loop.quit();
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  return swapped;
}

void Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Seconds from new TMainFrm to its first 3-D frame; negative on failure.
double MainFrmFirstFrame() {
  QElapsedTimer t;
  t.start();
  auto* frm = new TMainFrm;
  frm->show();
  const bool ok = frm->GLSceneViewer1 != nullptr && WaitForFrame(frm->GLSceneViewer1);
  const double s = static_cast<double>(t.nsecsElapsed()) * 1e-9;
  if (frm->GLSceneViewer1 != nullptr) gViewSize = frm->GLSceneViewer1->size();
  gWindowSize = frm->size();
  delete frm;
  Settle();
  return ok ? s : -1.0;
}

// Seconds from a new QMainWindow of the given size, its content made by
// fill, to the first frame of the bare view that fill returns; negative on failure.
template <typename Fill>
double BareWindowFirstFrame(const QSize& size, Fill fill) {
  QElapsedTimer t;
  t.start();
  auto* win = new QMainWindow;
  auto* view = fill(*win);
  win->resize(size);
  win->show();
  const bool ok = WaitForFrame(view);
  const double s = static_cast<double>(t.nsecsElapsed()) * 1e-9;
  delete win;
  Settle();
  return ok ? s : -1.0;
}

double BareFirstFrame() {
  return BareWindowFirstFrame(gViewSize, [](QMainWindow& win) {
    auto* view = new TBareView;
    win.setCentralWidget(view);
    return view;
  });
}

double BareContainerInFullWindowFirstFrame() {
  return BareWindowFirstFrame(gWindowSize, [](QMainWindow& win) {
    auto* split = new QSplitter;
    auto* view = new TBareWindow;
    split->addWidget(QWidget::createWindowContainer(view));
    split->addWidget(new QWidget);
    split->setSizes({gViewSize.width(), gWindowSize.width() - gViewSize.width()});
    win.setCentralWidget(split);
    return view;
  });
}

double BareInFullWindowFirstFrame() {
  return BareWindowFirstFrame(gWindowSize, [](QMainWindow& win) {
    auto* split = new QSplitter;
    auto* view = new TBareView;
    split->addWidget(view);
    split->addWidget(new QWidget);
    split->setSizes({gViewSize.width(), gWindowSize.width() - gViewSize.width()});
    win.setCentralWidget(split);
    return view;
  });
}

template <double (*Measure)()>
void RunFirstFrame(benchmark::State& st) {
  if (Measure() < 0) {  // warm-up: fonts, GL driver, shader caches
    st.SkipWithError("no OpenGL frame");
    return;
  }
  for (auto _ : st) {
    const double s = Measure();
    if (s < 0) {
      st.SkipWithError("no OpenGL frame");
      return;
    }
    st.SetIterationTime(s);
  }
}

void BM_MainFrmFirstFrame(benchmark::State& st) { RunFirstFrame<MainFrmFirstFrame>(st); }
void BM_BareGLWindowFirstFrame(benchmark::State& st) { RunFirstFrame<BareFirstFrame>(st); }
void BM_BareInFullWindowFirstFrame(benchmark::State& st) { RunFirstFrame<BareInFullWindowFirstFrame>(st); }
void BM_BareContainerInFullWindowFirstFrame(benchmark::State& st) {
  RunFirstFrame<BareContainerInFullWindowFirstFrame>(st);
}
void Setup(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond)->Apply(bench::Repeated);
}
// The sizes start at the design's; runs of the main window record those it takes.
BENCHMARK(BM_MainFrmFirstFrame)->Apply(Setup);
BENCHMARK(BM_BareInFullWindowFirstFrame)->Apply(Setup);
BENCHMARK(BM_BareGLWindowFirstFrame)->Apply(Setup);
BENCHMARK(BM_BareContainerInFullWindowFirstFrame)->Apply(Setup);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    std::printf("bench_shell: needs a display; run it under xvfb-run\n");
    return 0;
  }
  // The window's shutdown writes settings: keep them out of the user's folder.
  QTemporaryDir config;
  if (!config.isValid()) return 1;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, config.path());
  QApplication app(argc, argv);

  return bench::RunRatioBenchmarks(argc, argv, [](const bench::RatioReporter& r) {
    auto size = [](const QSize& sz) { return std::to_string(sz.width()) + "x" + std::to_string(sz.height()); };
    bench::PrintRatios(r, "TMainFrm to first 3-D frame / bare window of " + size(gWindowSize) + " with a GL view",
                       "BM_MainFrmFirstFrame", "BM_BareInFullWindowFirstFrame", "goal <= 1.3");
    bench::PrintRatios(r, "  bare window of " + size(gWindowSize) + " / bare GL view alone at " + size(gViewSize),
                       "BM_BareInFullWindowFirstFrame", "BM_BareGLWindowFirstFrame", "no goal set");
    bench::PrintRatios(r, "TMainFrm to first 3-D frame / bare window of " + size(gWindowSize) +
                              " with a GL window in a container",
                       "BM_MainFrmFirstFrame", "BM_BareContainerInFullWindowFirstFrame", "no goal set");
  });
}
