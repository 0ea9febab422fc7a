// Start-up of ZorvinCD.exe against a bare Win32 window of the same size, both under Wine, under
// the X server named by $DISPLAY (no window manager):
//   zbench_startup_windows WINE64 WINESERVER ZorvinCD.exe BARE_WINDOW.exe PREFIX RUNS
// Time is from starting the process to the MapNotify of its first top-level window; processor
// time is what the Windows program's own process (the one `wine` becomes) had used by then. One
// wineserver runs for the whole measurement, so that neither side pays for starting it.
#include <iostream>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/window_start.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: zbench_startup_windows WINE64 WINESERVER ZorvinCD.exe BARE_WINDOW.exe PREFIX RUNS\n";
    return 2;
  }
  const std::string wine = argv[1], server = argv[2];
  const std::vector<std::string> program{wine, argv[3]}, bare{wine, argv[4]};
  const std::vector<std::string> env{"WINEPREFIX=" + std::string(argv[5]), "WINEDEBUG=-all",
                                     "WINEDLLOVERRIDES=mscoree,mshtml="};
  const int runs = std::stoi(argv[6]);
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::cerr << "no X display\n";
    return 1;
  }
  bench::Run({server, "-p"}, env);

  // One unmeasured start of each, so that both find Wine's files in the cache.
  bench::MeasureStart(display, program, env, 0);
  bench::MeasureStart(display, bare, env, 0);

  std::vector<double> appMs, bareMs, ratio, appMb, bareMb, appCpu, bareCpu, cpuRatio;
  bool allShown = true;
  for (int i = 0; i < runs; ++i) {
    // Alternate which goes first, so that neither always follows the other.
    bench::StartSample a, b;
    if (i % 2 == 0) {
      a = bench::MeasureStart(display, program, env, 2000);
      b = bench::MeasureStart(display, bare, env, 2000);
    } else {
      b = bench::MeasureStart(display, bare, env, 2000);
      a = bench::MeasureStart(display, program, env, 2000);
    }
    allShown &= a.mapMs > 0 && b.mapMs > 0;
    appMs.push_back(a.mapMs);
    bareMs.push_back(b.mapMs);
    ratio.push_back(a.mapMs / b.mapMs);
    appCpu.push_back(a.cpuMs);
    bareCpu.push_back(b.cpuMs);
    cpuRatio.push_back(a.cpuMs / b.cpuMs);
    appMb.push_back(a.peakMb);
    bareMb.push_back(b.peakMb);
    bench::Note("run " + std::to_string(i + 1) + ": ZorvinCD.exe " + bench::Fixed(a.mapMs, 0) + " ms, bare window " +
                bench::Fixed(b.mapMs, 0) + " ms; processor time " + bench::Fixed(a.cpuMs, 1) + " / " +
                bench::Fixed(b.cpuMs, 1) + " ms");
  }
  XCloseDisplay(display);
  bench::Run({server, "-k"}, env);

  const double r = bench::Median(ratio);
  bench::Row("Both Windows programs shown under Wine", allShown ? "yes" : "no", "both shown", allShown);
  bench::Info("Start-up under Wine, ZorvinCD.exe (ms)", bench::Fixed(bench::Median(appMs), 0));
  bench::Info("Start-up under Wine, bare Win32 window (ms)", bench::Fixed(bench::Median(bareMs), 0));
  bench::Row("Start-up time under Wine, ZorvinCD.exe / bare window (x)", bench::Fixed(r, 2), "<= 1.3", r <= 1.3);
  // Processor time does not grow with what else the machine is doing, as time on the clock does.
  const double cr = bench::Median(cpuRatio);
  bench::Info("Start-up processor time under Wine, ZorvinCD.exe / bare window (ms)",
              bench::Fixed(bench::Median(appCpu), 1) + " / " + bench::Fixed(bench::Median(bareCpu), 1));
  bench::Row("Start-up processor time under Wine, ZorvinCD.exe / bare window (x)", bench::Fixed(cr, 2), "<= 1.3",
             cr <= 1.3);
  bench::Info("Peak memory 2 s after start, ZorvinCD.exe / bare window (MB)",
              bench::Fixed(bench::Median(appMb), 1) + " / " + bench::Fixed(bench::Median(bareMb), 1));
  return 0;
}
