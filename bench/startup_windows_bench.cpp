// Start-up of ZorvinCD.exe against a bare Win32 window of the same size, both under Wine, under
// the X server named by $DISPLAY (no window manager):
//   zbench_startup_windows WINE64 WINESERVER ZorvinCD.exe BARE_WINDOW.exe PREFIX RUNS [PROGRAM DEMO_PREFIX]
// Time is from starting the process to the MapNotify of its first top-level window; processor
// time is what the Windows program's own process (the one `wine` becomes) had used by then, and
// memory that process's peak resident size after the report. One
// wineserver runs for the whole measurement, so that neither side pays for starting it.
// Last, the processor use of ZorvinCD.exe while it sits open after its report, banner playing:
// its own process and the wineserver's time beyond what the server spends with the bare window
// open (the prefix's own processes keep it a little busy anyway), both read from /proc over
// 20 s. Given the Linux program and a prefix for it, its own process is measured the same way
// in the same rounds, the two alternating. (A window of Wine's is not minimised from outside
// without a window manager, as the Linux program's is: the exe's rest while minimised is the
// window test's to show.)
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_util.h"
#include "bench/window_start.h"

namespace {

constexpr double kIdleSeconds = 20;
constexpr double kReportMs = 6500;  // after the window shows: the report comes 5 s after start
// Memory is the peak resident size of the Windows program's own process after its report, read
// at the same moment for both, as the Linux program's is.
constexpr double kMemoryAtMs = 6500;

// The wineserver of a prefix: it works in a folder named after the prefix folder's device and
// inode. 0 when none runs.
pid_t ServerOf(const std::string& prefix) {
  struct stat st {};
  if (stat(prefix.c_str(), &st) != 0) return 0;
  char name[64];
  std::snprintf(name, sizeof name, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = entry.path().filename();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto cwd = std::filesystem::read_symlink(entry.path() / "cwd", ec);
    if (!ec && cwd.filename() == name) return static_cast<pid_t>(std::stoi(pid));
  }
  return 0;
}

struct IdleShare {
  double program = -1, server = -1;  // % of a core
};

// What a process and the server use over `seconds`, in % of a core.
IdleShare Share(pid_t program, pid_t server, double seconds) {
  IdleShare idle;
  const auto p0 = bench::CpuSeconds(program), s0 = server > 0 ? bench::CpuSeconds(server) : std::nullopt;
  const double w0 = bench::NowMs();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const auto p1 = bench::CpuSeconds(program), s1 = server > 0 ? bench::CpuSeconds(server) : std::nullopt;
  const double elapsed = (bench::NowMs() - w0) / 1000;
  if (p0 && p1) idle.program = 100 * (*p1 - *p0) / elapsed;
  if (s0 && s1) idle.server = 100 * (*s1 - *s0) / elapsed;
  return idle;
}

// Starts a program, waits for its window and the report, and reads the processor time it and
// the server (if any) use over the next kIdleSeconds.
IdleShare MeasureIdle(Display* display, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      pid_t server) {
  IdleShare idle;
  bench::Child child;
  double t0 = 0;
  if (bench::StartShown(display, argv, env, child, t0)) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(kReportMs));
    idle = Share(child.pid, server, kIdleSeconds);
  }
  kill(child.pid, SIGTERM);
  bench::Wait(child);
  return idle;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7 && argc != 9) {
    std::cerr << "usage: zbench_startup_windows WINE64 WINESERVER ZorvinCD.exe BARE_WINDOW.exe PREFIX RUNS"
                 " [PROGRAM DEMO_PREFIX]\n";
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

  std::vector<double> appMs, bareMs, ratio, appMb, bareMb, memRatio, appCpu, bareCpu, cpuRatio;
  bool allShown = true;
  for (int i = 0; i < runs; ++i) {
    // Alternate which goes first, so that neither always follows the other.
    bench::StartSample a, b;
    if (i % 2 == 0) {
      a = bench::MeasureStart(display, program, env, kMemoryAtMs);
      b = bench::MeasureStart(display, bare, env, kMemoryAtMs);
    } else {
      b = bench::MeasureStart(display, bare, env, kMemoryAtMs);
      a = bench::MeasureStart(display, program, env, kMemoryAtMs);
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
    memRatio.push_back(a.peakMb / b.peakMb);
    bench::Note("run " + std::to_string(i + 1) + ": ZorvinCD.exe " + bench::Fixed(a.mapMs, 0) + " ms, bare window " +
                bench::Fixed(b.mapMs, 0) + " ms; processor time " + bench::Fixed(a.cpuMs, 1) + " / " +
                bench::Fixed(b.cpuMs, 1) + " ms; peak memory " + bench::Fixed(a.peakMb, 1) + " / " +
                bench::Fixed(b.peakMb, 1) + " MB");
  }
  // Idle, after the report: the bare window first, for what the server does anyway, then the
  // exe and the Linux program.
  std::vector<double> idleProgram, idleServer, idleBaseline, idleLinux;
  const std::vector<std::string> linux = argc == 9 ? std::vector<std::string>{argv[7]} : std::vector<std::string>{};
  const std::vector<std::string> linuxEnv{"WINEPREFIX=" + std::string(argc == 9 ? argv[8] : ""), "QT_QPA_PLATFORM=xcb"};
  if (const pid_t serverPid = ServerOf(argv[5]); serverPid > 0) {
    for (int i = 0; i < 3; ++i) {
      const IdleShare base = MeasureIdle(display, bare, env, serverPid);
      const IdleShare app = MeasureIdle(display, program, env, serverPid);
      idleBaseline.push_back(base.server);
      idleProgram.push_back(app.program);
      idleServer.push_back(app.server - base.server);
      std::string note = "idle run " + std::to_string(i + 1) + ": ZorvinCD.exe " + bench::Fixed(app.program, 2) +
                         " %, wineserver " + bench::Fixed(app.server, 2) + " % (" + bench::Fixed(base.server, 2) +
                         " % with the bare window)";
      if (!linux.empty()) {
        idleLinux.push_back(MeasureIdle(display, linux, linuxEnv, 0).program);
        note += "; the Linux program " + bench::Fixed(idleLinux.back(), 2) + " %";
      }
      bench::Note(note);
    }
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
  bench::Info("Peak memory after the report under Wine, ZorvinCD.exe / bare window (MB)",
              bench::Fixed(bench::Median(appMb), 1) + " / " + bench::Fixed(bench::Median(bareMb), 1));
  const double mr = bench::Median(memRatio);
  bench::Row("Peak memory under Wine, ZorvinCD.exe / bare window (x)", bench::Fixed(mr, 2), "<= 1.3", mr <= 1.3);
  if (!idleProgram.empty()) {
    const double p = bench::Median(idleProgram), sv = std::max(0.0, bench::Median(idleServer));
    bench::Info("Idle under Wine after the report, ZorvinCD.exe / its wineserver time (% of a core)",
                bench::Fixed(p, 2) + " / " + bench::Fixed(sv, 2));
    bench::Row("Idle under Wine after the report, banner playing, with the server (% of a core)",
               bench::Fixed(p + sv, 2), "<= 1", p + sv <= 1);
  }
  if (!idleLinux.empty()) {
    const double l = bench::Median(idleLinux);
    bench::Row("Idle after the report, the Linux program in the same rounds (% of a core)", bench::Fixed(l, 2),
               "<= 1", l <= 1);
  }
  return 0;
}
