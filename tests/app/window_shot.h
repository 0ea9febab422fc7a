// A picture of the top-level window a program shows on an X display of the test's own.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// Waits up to 30 s until no window shows on `display`; whether none does.
bool AwaitNoWindows(const std::string& display);

// The window of the given size that a program maps on `display`, shot `settle` after it first
// showed, as 0xRRGGBB pixels row by row; empty when none showed within 120 s (a first Wine
// program in a fresh prefix sets up its fonts first, for long on a loaded machine). `seen` lists the
// sizes of the windows that did show.
std::vector<uint32_t> ShootWindow(const std::string& display, int width, int height, std::chrono::seconds settle,
                                  std::string* seen);
