#include "tests/app/window_shot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <thread>

namespace {

// One colour channel of a pixel as 0..255.
uint32_t Channel(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return uint32_t(((pixel >> shift) & mask) * 255 / std::max(1ul, mask));
}

// A window that goes away between finding and shooting it is no reason to end the test.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The viewable top-level windows and their sizes.
std::vector<std::pair<Window, XWindowAttributes>> TopLevels(Display* x) {
  std::vector<std::pair<Window, XWindowAttributes>> shown;
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return shown;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable) shown.emplace_back(children[i], a);
  }
  XFree(children);
  return shown;
}

// The shown top-level window of this size, or 0.
Window WindowOfSize(Display* x, int width, int height, std::string* seen) {
  seen->clear();
  Window found = 0;
  for (const auto& [window, a] : TopLevels(x)) {
    *seen += " " + std::to_string(a.width) + "x" + std::to_string(a.height);
    if (a.width == width && a.height == height) found = window;
  }
  return found;
}

}  // namespace

bool AwaitNoWindows(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  XSetErrorHandler(IgnoreError);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool none = false;
  while (!(none = TopLevels(x).empty()) && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  XCloseDisplay(x);
  return none;
}

std::vector<uint32_t> ShootWindow(const std::string& display, int width, int height, std::chrono::seconds settle,
                                  std::string* seen) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return {};
  const Window root = DefaultRootWindow(x);
  XWarpPointer(x, None, root, 0, 0, 0, 0, 0, 0);  // away from the window: no button lit, no hint
  XSync(x, False);
  XSetErrorHandler(IgnoreError);
  const auto await = [&](std::chrono::seconds limit) {
    const auto giveUp = std::chrono::steady_clock::now() + limit;
    Window found = 0;
    while (!(found = WindowOfSize(x, width, height, seen)) && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return found;
  };
  std::vector<uint32_t> pixels;
  if (await(std::chrono::seconds(120))) {
    std::this_thread::sleep_for(settle);
    // Wine may put a window into a new X window of the same size while it settles (a change of
    // its managed state does that), so the window is looked up again for the shot.
    for (int attempt = 0; attempt < 20 && pixels.empty(); ++attempt) {
      const Window found = await(std::chrono::seconds(1));
      if (!found) continue;
      XRaiseWindow(x, found);
      XSync(x, False);
      XImage* image = XGetImage(x, found, 0, 0, width, height, AllPlanes, ZPixmap);
      if (!image) continue;
      pixels.reserve(size_t(width) * height);
      for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px) {
          const unsigned long p = XGetPixel(image, px, py);
          pixels.push_back(Channel(p, image->red_mask) << 16 | Channel(p, image->green_mask) << 8 |
                           Channel(p, image->blue_mask));
        }
      XDestroyImage(image);
    }
  }
  XCloseDisplay(x);
  return pixels;
}
