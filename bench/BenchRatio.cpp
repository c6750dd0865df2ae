/*
 * Collects every successful run the benchmark library reports and answers lookups of time and
 * counters by benchmark name and statistic; the print functions turn these into ratios.
 * RunRatioBenchmarks builds the argument list and runs all benchmarks through one RatioReporter.
 * Only then does it hand the reporter to the caller's print function, so every lookup sees the
 * complete set of runs.
 */
#include "BenchRatio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tarven::bench {

// Dividing by the unit's multiplier converts to seconds: 250 in microseconds is 250 / 1e6 =
// 0.00025 s.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& r : runs)
    if (!r.error_occurred)
      kept_.push_back({r.run_name.function_name, r.aggregate_name, r.run_type == Run::RT_Iteration,
                       r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit), r.counters});
  ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::Time(const std::string& name, const std::string& aggregate) const {
  for (const TKept& k : kept_)
    if (k.name == name && k.aggregate == aggregate && k.iteration == aggregate.empty()) return k.seconds;
  return 0.0;
}

double RatioReporter::Ratio(const std::string& num, const std::string& den, const std::string& aggregate) const {
  const double a = Time(num, aggregate), b = Time(den, aggregate);
  return a > 0 && b > 0 ? a / b : 0.0;
}

double RatioReporter::CounterMedian(const std::string& name, const std::string& counter) const {
  std::vector<double> v;
  for (const TKept& k : kept_) {
    if (k.name != name || !k.iteration) continue;
    const auto it = k.counters.find(counter);
    if (it != k.counters.end()) v.push_back(it->second.value);
  }
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  // This is the upper middle for an even count: of four values, it is the third smallest.
  return v[v.size() / 2];
}

double RatioReporter::CounterValue(const std::string& name, const std::string& counter) const {
  bool plain = false;
  for (const TKept& k : kept_)
    if (k.name == name && k.iteration && k.counters.count(counter) > 0) plain = true;
  if (plain) return CounterMedian(name, counter);
  for (const TKept& k : kept_) {
    if (k.name != name || k.aggregate != "median") continue;
    const auto it = k.counters.find(counter);
    if (it != k.counters.end()) return it->second.value;
  }
  // Returns NaN rather than 0, so PrintCount stays silent here while a measured 0 allocations
  // still prints.
  return std::nan("");
}

void PrintCount(const std::string& what, double value, const char* goal, int decimals) {
  if (std::isnan(value)) return;
  std::printf("%s: %.*f", what.c_str(), decimals, value);
  if (goal != nullptr) std::printf(" (%s)", goal);
  std::printf("\n");
}

void PrintRatio(const std::string& what, double ratio, const char* goal, int decimals) {
  if (ratio <= 0) return;
  std::printf("%s: %.*f", what.c_str(), decimals, ratio);
  if (goal != nullptr) std::printf(" (%s)", goal);
  std::printf("\n");
}

void Repeated(benchmark::internal::Benchmark* b) {
  b->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

void PrintRatios(const RatioReporter& r, const std::string& what, const std::string& num, const std::string& den,
                 const char* goal, int decimals) {
  const double lo = r.Ratio(num, den, "min"), mid = r.Ratio(num, den, "median"), hi = r.Ratio(num, den, "max");
  if (lo <= 0 || mid <= 0 || hi <= 0) return;
  std::printf("%s: min %.*f median %.*f max %.*f", what.c_str(), decimals, lo, decimals, mid, decimals, hi);
  if (goal != nullptr) std::printf(" (%s)", goal);
  std::printf("\n");
}

int RunRatioBenchmarks(int argc, char** argv, const std::function<void(const RatioReporter&)>& print,
                       std::initializer_list<const char*> defaultFlags) {
  std::vector<std::string> flags{"--benchmark_enable_random_interleaving=true"};
  flags.insert(flags.end(), defaultFlags.begin(), defaultFlags.end());
  std::vector<char*> args(argv, argv + argc);
  const std::ptrdiff_t at = argc > 0 ? 1 : 0;  // after the program's name
  // Defaults go right after the program name, ahead of the command line's own flags; the char
  // pointers point into flags, which lives until return.
  for (size_t i = 0; i < flags.size(); ++i) args.insert(args.begin() + at + std::ptrdiff_t(i), flags[i].data());
  int count = static_cast<int>(args.size());
  // Adds a null entry after the last argument, as main's argv has.
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  print(reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace tarven::bench
