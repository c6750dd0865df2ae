// Shared by the page drawing benchmarks: the floor they are set against (one
// QImage::fill of the 2,040-pixel editor image of Zoom 8) and their main.
#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <functional>

#include "BenchRatio.h"

namespace tarven::bench {

inline void FillEditorImage(benchmark::State& st) {
  QImage img(255 * 8, 255 * 8, QImage::Format_RGB32);
  for (auto _ : st) {
    img.fill(0xffffffffu);
    benchmark::DoNotOptimize(img.constBits());
    benchmark::ClobberMemory();
  }
}

// An offscreen GUI application (QPainter needs one for its fonts and
// platform), then the benchmarks with their repetitions interleaved, so that
// a change of machine load falls on both sides of a ratio; a flag given on
// the command line wins.
inline int RunEditorBenchmarks(int argc, char** argv, const std::function<void(const RatioReporter&)>& print) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return RunRatioBenchmarks(argc, argv, print);
}

}  // namespace tarven::bench
