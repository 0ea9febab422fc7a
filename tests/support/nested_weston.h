// A Wayland desktop of the test's own: Weston (Debian's) with its X11 backend inside an X server
// of the test's own, XWayland on it, its pointer and keyboard driven from outside with xdotool
// through that X server, and what it shows read back through its debug protocol (where each
// window stands). Starts in a fraction of a second; Problem()
// says why when it cannot start here.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/started.h"

class NestedWeston {
public:
  // A window as the compositor places it: its surface's top-left corner and size on the output,
  // the client's process, the window's role ("xdg_toplevel", "xdg_popup"; "(null)" for an X
  // window through XWayland) and what the compositor calls it (its caption, for a top-level);
  // the part of it that is opaque, the window's content without the shadow and title bar
  // drawn around it (empty when none is).
  struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
  };
  struct View {
    int x = 0, y = 0, width = 0, height = 0;
    long pid = 0;
    std::string role, name;
    Rect opaque;
    bool operator==(const View&) const = default;
  };

  static constexpr int kWidth = 1024, kHeight = 768;

  NestedWeston() {
    for (const char* needed : {"/usr/bin/weston", "/usr/bin/weston-debug", "/usr/bin/Xvfb", "/usr/bin/xdotool"})
      if (!std::filesystem::exists(needed)) {
        problem_ = std::string("no ") + needed;
        return;
      }
    // The X screen is larger than the compositor's window, so that the pointer can leave it.
    x_ = std::make_unique<XServer>(std::to_string(kWidth + 256) + "x" + std::to_string(kHeight + 64) + "x24");
    if (x_->Name().empty()) {
      problem_ = "Xvfb did not start";
      return;
    }
    runtime_ = dir_.Path() / "runtime";
    std::filesystem::create_directories(runtime_);
    std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // No panel (a desktop without a task bar, where a minimised window is found only by a
    // second start), never idle, one output at a known size.
    std::ofstream(dir_.Path() / "weston.ini") << "[core]\nidle-time=0\n[shell]\npanel-position=none\n"
                                                 "background-color=0xff204060\nlocking=false\n"
                                                 "animation=none\nclose-animation=none\nstartup-animation=none\n"
                                                 "focus-animation=none\n";
    log_ = dir_.Path() / "weston.log";
    weston_ = std::make_unique<Started>(
        std::vector<std::string>{"/usr/bin/weston", "--backend=x11-backend.so", "--use-pixman",
                                 "--width=" + std::to_string(kWidth), "--height=" + std::to_string(kHeight),
                                 "--socket=wayland-test", "--config=" + (dir_.Path() / "weston.ini").string(), "--debug",
                                 "--xwayland", "--log=" + log_.string()},
        std::vector<std::string>{"DISPLAY=" + x_->Name(), "XDG_RUNTIME_DIR=" + runtime_.string(), "WAYLAND_DISPLAY=",
                                 "WAYLAND_SOCKET="});
    // Ready once it listens and its shell and XWayland are up.
    const std::regex xwayland("xserver listening on display (:[0-9]+)");
    for (int i = 0; i < 150 && xwaylandDisplay_.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      std::smatch m;
      const std::string log = Log();
      if (std::regex_search(log, m, xwayland) && std::filesystem::exists(runtime_ / "wayland-test")) xwaylandDisplay_ = m[1];
      if (!weston_->Running()) break;
    }
    if (xwaylandDisplay_.empty()) {
      problem_ = "Weston did not start: " + LastLines(Log(), 5);
      return;
    }
    // The desktop's own surfaces (background) are up once the scene shows one.
    for (int i = 0; i < 100 && Scene().find("background for output") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The compositor's window opens under the pointer, and about every other time Weston then
    // takes no notice of the pointer at all, its moves and presses included, until it enters
    // the window anew: so it leaves the window and comes back.
    MoveTo(kWidth + 128, kHeight + 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    MoveTo(kWidth / 2, kHeight / 2);
  }

  // Empty while the desktop runs; else why it could not start here.
  const std::string& Problem() const { return problem_; }
  const std::string& XDisplay() const { return x_->Name(); }

  // What a program on this desktop gets: the Wayland socket, and XWayland as its X display.
  // `platform` is Qt's platform ("wayland", "xcb") or empty for Qt's own choice.
  std::vector<std::string> Environment(const std::string& platform) const {
    return {"XDG_RUNTIME_DIR=" + runtime_.string(), "WAYLAND_DISPLAY=wayland-test", "DISPLAY=" + xwaylandDisplay_,
            "QT_QPA_PLATFORM=" + platform, "XDG_SESSION_TYPE=wayland"};
  }

  // The compositor's scene graph as its debug protocol tells it.
  std::string Scene() const {
    const std::filesystem::path out = dir_.Path() / "scene.txt";
    RunTo(out, {"/usr/bin/weston-debug", "scene-graph"});
    return ReadText(out);
  }

  // The views of process `pid` (any process when 0) in the scene (top first), of role `role`
  // when not empty. A minimised window has none.
  std::vector<View> Views(long pid, const std::string& role = "") const {
    std::vector<View> views;
    const std::regex head(R"(View \d+ \(role ([^,]*), PID (\d+), surface ID \d+, (.*), 0x[0-9a-f]+\):)");
    const std::regex position(R"(position: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\))");
    const std::regex opaque(R"(\[opaque: \((-?\d+), (-?\d+)\) -> \((-?\d+), (-?\d+)\)\]|\[fully opaque\])");
    std::istringstream scene(Scene());
    std::string line;
    std::optional<View> current;
    while (std::getline(scene, line)) {
      std::smatch m;
      if (std::regex_search(line, m, head)) {
        Keep(current, views, pid, role);
        current = View{0, 0, 0, 0, std::stol(m[2]), m[1], m[3], {}};
      } else if (current && std::regex_search(line, m, position)) {
        current->x = std::stoi(m[1]);
        current->y = std::stoi(m[2]);
        current->width = std::stoi(m[3]) - current->x;
        current->height = std::stoi(m[4]) - current->y;
      } else if (current && std::regex_search(line, m, opaque)) {
        current->opaque = m[1].matched ? Rect{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]) - std::stoi(m[1]),
                                              std::stoi(m[4]) - std::stoi(m[2])}
                                       : Rect{current->x, current->y, current->width, current->height};
        Keep(current, views, pid, role);
      }
    }
    Keep(current, views, pid, role);
    return views;
  }

  // Waits up to `limit` until `check` holds; whether it did.
  template <class F> static bool WaitUntil(F check, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    for (auto end = std::chrono::steady_clock::now() + limit;; std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
      if (check()) return true;
      if (std::chrono::steady_clock::now() > end) return false;
    }
  }

  // The pointer and keyboard, through the X server Weston's output window lives in (at its
  // top-left corner, so output and X coordinates are the same).
  bool Click(int x, int y, int count = 1) const {
    return Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
                    std::to_string(count), "--delay", "80", "1"});
  }
  bool MoveTo(int x, int y) const { return Xdotool({"mousemove", std::to_string(x), std::to_string(y)}); }
  bool Key(const std::string& keys) const { return Xdotool({"key", "--delay", "60", keys}); }
  // What a program of X's (xdotool, xprop) writes when run on XWayland's display; empty when it
  // failed.
  std::string OnXWayland(std::vector<std::string> args) const {
    const std::filesystem::path out = dir_.Path() / "xwayland.out";
    return RunWithOutput(args, {"DISPLAY=" + xwaylandDisplay_}, out) ? ReadText(out) : std::string();
  }

  std::string Log() const { return ReadText(log_); }

private:
  static void Keep(std::optional<View>& view, std::vector<View>& views, long pid, const std::string& role) {
    if (view && (pid == 0 || view->pid == pid) && (role.empty() || view->role == role)) views.push_back(*view);
    view.reset();
  }
  static std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string LastLines(const std::string& text, int count) {
    size_t at = text.size();
    for (int i = 0; i <= count && at != std::string::npos && at > 0; ++i) at = text.rfind('\n', at - 1);
    return text.substr(at == std::string::npos ? 0 : at + 1);
  }
  // Runs a program of the desktop's with its standard output into `to`; whether it succeeded.
  bool RunTo(const std::filesystem::path& to, std::vector<std::string> args) const {
    std::vector<std::string> env{"XDG_RUNTIME_DIR=" + runtime_.string(), "WAYLAND_DISPLAY=wayland-test",
                                 "DISPLAY=" + (x_ ? x_->Name() : std::string())};
    return RunWithOutput(args, env, to);
  }
  bool Xdotool(std::vector<std::string> args, const std::string& display = {}) const {
    args.insert(args.begin(), "/usr/bin/xdotool");
    return RunWithOutput(args, {"DISPLAY=" + (display.empty() ? x_->Name() : display)}, dir_.Path() / "xdotool.out");
  }

  // A folder of its own for the compositor's socket, settings and log, removed at the end.
  struct Folder {
    Folder() {
      std::string pattern = (std::filesystem::temp_directory_path() / "zorvin-weston-XXXXXX").string();
      if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Folder() {
      std::error_code ec;
      if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path path_;
  };

  Folder dir_;  // first made, last removed: the compositor ends before its folder goes
  std::filesystem::path runtime_, log_;
  std::unique_ptr<XServer> x_;
  std::unique_ptr<Started> weston_;
  std::string xwaylandDisplay_;
  std::string problem_;
};
