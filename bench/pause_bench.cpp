// The repair's real pause against a reference countdown of the same length:
//   zbench_pause RUNS
#include <iostream>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/reference_countdown.h"
#include "repair/one_key_repair.h"

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::stoi(argv[1]) : 7;
  // Both checks compare the returned count with this value, and the reference loop runs for the
  // same number of steps.
  constexpr uint64_t kSteps = 500000001;
  std::vector<double> pause, reference, ratios;
  bool counted = true;
  // The pause and the reference run back to back in each round, so each ratio compares the two
  // under the same load.
  for (int i = 0; i < runs; ++i) {
    double t0 = bench::NowMs();
    counted &= RepairPause() == kSteps;
    const double p = bench::NowMs() - t0;
    t0 = bench::NowMs();
    counted &= ReferenceCountdown(kSteps) == kSteps;
    const double r = bench::NowMs() - t0;
    pause.push_back(p);
    reference.push_back(r);
    ratios.push_back(p / r);
  }
  // The median of the per-round ratios is used, so one disturbed round does not move the verdict.
  const double ratio = bench::Median(ratios);
  bench::Row("RepairPause counts all 500,000,001 steps", counted ? "yes" : "no", "all", counted);
  bench::Info("RepairPause, one pause (ms)", bench::Fixed(bench::Median(pause), 0));
  bench::Info("Reference countdown, same length (ms)", bench::Fixed(bench::Median(reference), 0));
  bench::Row("RepairPause / reference countdown (x)", bench::Fixed(ratio, 2), "0.8 - 1.25", ratio >= 0.8 && ratio <= 1.25);
  return 0;
}
