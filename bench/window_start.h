// Measuring how long a program takes to show its first window, under the X server named by
// $DISPLAY (no window manager), and its peak memory a while later.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace bench {

struct StartSample {
  double mapMs = -1;   // start of the process to the MapNotify of its first top-level window
  double peakMb = -1;  // its peak resident size at `memoryAtMs` after the start
};

// Starts `argv` with `env` and watches the root window; with `memoryAtMs` 0 the process is
// ended as soon as its window shows.
StartSample MeasureStart(Display* display, const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         double memoryAtMs);

}  // namespace bench
