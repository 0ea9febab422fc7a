// Measuring how long a program takes to show its first window, under the X server named by
// $DISPLAY (no window manager), the processor time it used by then, and its peak memory a
// while later.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "bench/bench_util.h"

namespace bench {

struct StartSample {
  double mapMs = -1;   // start of the process to the MapNotify of its first top-level window
  double cpuMs = -1;   // processor time the process had used when its window was mapped
  double peakMb = -1;  // its peak resident size at `memoryAtMs` after the start
};

// Waits up to 30 s from `t0` (NowMs) for the first top-level window a client maps, with the
// root window's SubstructureNotify selected; 0 when none came.
Window AwaitMap(Display* display, double t0);
// Starts a program (its start's time in `t0`) and waits for its first top-level window, as
// AwaitMap does.
Window StartShown(Display* display, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                  Child& child, double& t0);

// Starts `argv` with `env` and watches the root window; with `memoryAtMs` 0 the process is
// ended as soon as its window shows.
StartSample MeasureStart(Display* display, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         double memoryAtMs);

}  // namespace bench
