// The channel beside a prefix's lock: a later start asks the first window to come forward.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

#include "system/prefix/host/instance_lock.h"

namespace {

// A start asks with "show\n", or with "show <token>\n" when its launcher gave it an activation
// token to hand on (the holder's window needs it to come forward on Wayland).
constexpr std::string_view kShow = "show";
constexpr std::string_view kShown = "shown\n";
constexpr int kAnswerWaitMs = 500;
constexpr size_t kLongestToken = 255;

bool Address(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.data(), text.size());
  return true;
}

// Reads one line (with its line break) within `timeoutMs`; empty when none came whole, or
// when it would be longer than `longest`.
std::string ReadLine(int fd, size_t longest, int timeoutMs) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.empty() || got.back() != '\n') {
    if (got.size() > longest) return {};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
    char c;
    if (::recv(fd, &c, 1, 0) != 1) return {};
    got += c;
  }
  return got;
}

// What a token may hold: visible ASCII only, so that it cannot split the line or carry
// anything but itself.
bool PlainToken(std::string_view token) {
  if (token.empty() || token.size() > kLongestToken) return false;
  for (const char c : token)
    if (c <= ' ' || c > '~') return false;
  return true;
}

bool Send(int fd, std::string_view text) {
  return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

}  // namespace

int ListenForStarts(const std::filesystem::path& path) {
  sockaddr_un address;
  if (!Address(path, address)) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  ::unlink(path.c_str());
  // Only this user: the folder is the user's own, and the socket is made without rights for
  // anybody else.
  const mode_t mask = ::umask(0077);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(mask);
  if (!bound || ::listen(fd, 8) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool AnswerStart(int listener, std::string* token) {
  if (token) token->clear();
  const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return false;
  std::string line = ReadLine(fd, kShow.size() + 1 + kLongestToken + 1, kAnswerWaitMs);
  bool asked = false;
  if (line == std::string(kShow) + "\n") {
    asked = true;
  } else if (line.starts_with(std::string(kShow) + " ")) {
    line.pop_back();
    const std::string given = line.substr(kShow.size() + 1);
    asked = PlainToken(given);
    if (asked && token) *token = given;
  }
  if (asked) Send(fd, kShown);
  ::close(fd);
  return asked;
}

void StopListening(int listener) {
  if (listener >= 0) ::close(listener);
}

bool AskHolderToShow(const std::filesystem::path& path, int timeoutMs, const std::string& token) {
  const std::string ask = std::string(kShow) + (PlainToken(token) ? " " + token : std::string()) + "\n";
  sockaddr_un address;
  if (!Address(path, address)) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      const bool shown =
          Send(fd, ask) && ReadLine(fd, kShown.size(), static_cast<int>(std::max<long>(left.count(), 1))) == kShown;
      ::close(fd);
      return shown;
    }
    ::close(fd);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}
