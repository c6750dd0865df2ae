// Shared by the benchmark programs: a console reporter that keeps every run's
// time and counters, and a main that runs the benchmarks through it and then
// prints the ratios that the program's goals are stated in.
#pragma once

#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tarven::bench {

// Prints the runs as the console reporter does and keeps, for each run that
// did not fail, its real time per iteration in seconds (whatever unit it was
// shown in) and its counters.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // Seconds per iteration of benchmark name (the name it was registered
  // under, without "/repeats:..." and the like); aggregate picks a statistic
  // of its repetitions ("median", "min", ...), empty the first plain run.
  // 0 when there is no such run.
  double Time(const std::string& name, const std::string& aggregate = {}) const;
  // Time(num, aggregate) / Time(den, aggregate); 0 when either is missing.
  double Ratio(const std::string& num, const std::string& den, const std::string& aggregate = {}) const;
  // Median over the plain runs of name of its counter; 0 when there is none.
  double CounterMedian(const std::string& name, const std::string& counter) const;
  // As CounterMedian, or the counter of the "median" aggregate when only
  // aggregates were reported; NaN when name has no such counter.
  double CounterValue(const std::string& name, const std::string& counter) const;

 private:
  struct TKept {
    std::string name, aggregate;
    bool iteration;
    double seconds;
    benchmark::UserCounters counters;
  };
  std::vector<TKept> kept_;
};

// Prints "what: <ratio>" with the given decimals, then " (<goal>)" when goal
// is set; prints nothing when the ratio is missing (0).
void PrintRatio(const std::string& what, double ratio, const char* goal = nullptr, int decimals = 2);

// Prints "what: <value>" with the given decimals, then " (<goal>)" when goal
// is set; prints nothing when the value is NaN (not measured).
void PrintCount(const std::string& what, double value, const char* goal = nullptr, int decimals = 1);

// Repetitions of every benchmark of a program: enough for a median on a
// machine that others load too.
inline constexpr int kRepetitions = 7;

// Runs benchmark b kRepetitions times and reports only the statistics, with
// "min" and "max" beside the library's mean, median, stddev and cv.
void Repeated(benchmark::internal::Benchmark* b);

// Prints "what: min <a> median <b> max <c>" (then " (<goal>)"), each the
// ratio of that statistic of num's repetitions to the same of den's: the
// least disturbed runs, the typical ones and the most disturbed ones.
// Prints nothing when either side is missing.
void PrintRatios(const RatioReporter& r, const std::string& what, const std::string& num, const std::string& den,
                 const char* goal = nullptr, int decimals = 2);

// Initializes the library with defaultFlags placed before the command line's
// flags (so that a flag given there wins; random interleaving of the
// repetitions is always among the defaults, so that a change of machine load
// falls on both sides of a ratio), runs the benchmarks through a
// RatioReporter, calls print with it and shuts the library down. Returns the
// exit code of main.
int RunRatioBenchmarks(int argc, char** argv, const std::function<void(const RatioReporter&)>& print,
                       std::initializer_list<const char*> defaultFlags = {});

// Copies Bytes bytes per iteration: the floor that the timed work is set against.
template <size_t Bytes>
void Memcpy(benchmark::State& st) {
  std::vector<char> src(Bytes, 1), dst(Bytes);
  for (auto _ : st) {
    std::memcpy(dst.data(), src.data(), Bytes);
    benchmark::ClobberMemory();
  }
}

}  // namespace tarven::bench
