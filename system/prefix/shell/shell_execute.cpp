// ShellExecuteA on the host desktop: what Explorer or the mailto handler would open is handed to
// xdg-open, started detached in a session of its own, so it never becomes our zombie and its
// output never reaches ours.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>

#include "system/files.h"
#include "system/prefix/core/start_program.h"
#include "system/prefix/files/casefold.h"
#include "system/shell.h"

namespace {

constexpr const char* kOpener = "xdg-open";

std::mutex observerMutex;
ShellExecuteObserver observer;

HINSTANCE Result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

bool IsExplorer(const char* file) {
  return zfiles::SameIgnoringAsciiCase(file, "explorer") || zfiles::SameIgnoringAsciiCase(file, "explorer.exe");
}

// "scheme:…" with a scheme of two characters or more, so that "C:\…" is not taken for one.
bool HasScheme(const AnsiString& text) {
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const bool alpha = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (alpha || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) continue;
    break;
  }
  return i >= 2 && i < text.size() && text[i] == ':';
}

AnsiString Unquoted(AnsiString text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  return text;
}

// What the opener gets for a text: a URL in UTF-8, otherwise unchanged except that its scheme
// is written in lower case, a Windows path as the Unix file it names. Nothing when the text
// names neither. Windows takes "Http:" and "MailTo:" whatever their case; the desktop's
// handlers are looked up by the lower-case scheme.
std::optional<std::string> OpenerArgument(const AnsiString& text) {
  if (text.empty()) return std::nullopt;
  if (HasScheme(text)) {
    AnsiString url = text;
    for (char& c : url) {
      if (c == ':') break;
      c = zfiles::AsciiLower(c);
    }
    return Cp936ToUtf8(url);
  }
  std::optional<std::filesystem::path> file = WindowsPathToUnix(text);
  std::error_code ec;
  if (!file || !std::filesystem::exists(*file, ec)) return std::nullopt;
  return file->string();
}

std::optional<std::string> FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string list = path;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    // An empty entry means the current folder.
    const std::string candidate =
        (end > start ? list.substr(start, end - start) : std::string(".")) + "/" + program;
    struct stat st {};
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace

ShellExecuteObserver SetShellExecuteObserver(ShellExecuteObserver next) {
  std::lock_guard lock(observerMutex);
  std::swap(observer, next);
  return next;
}

HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand) {
  ShellExecuteObserver watcher;
  {
    std::lock_guard lock(observerMutex);
    watcher = observer;
  }
  if (watcher) watcher(ShellExecuteCall{owner, operation, file, parameters, directory, showCommand});
  if (operation && !zfiles::SameIgnoringAsciiCase(operation, "open")) return Result(SE_ERR_NOASSOC);
  if (!file) return Result(SE_ERR_FNF);

  // Explorer opens its parameter; anything else is opened itself.
  std::optional<std::string> argument;
  if (IsExplorer(file)) {
    if (parameters) argument = OpenerArgument(Unquoted(parameters));
  } else if (HasScheme(file)) {
    argument = OpenerArgument(file);
  } else {
    return Result(SE_ERR_NOASSOC);  // starting Windows programs is not ours to do
  }
  if (!argument) return Result(SE_ERR_FNF);

  const std::optional<std::string> opener = FindOnPath(kOpener);
  if (!opener) return Result(SE_ERR_NOASSOC);
  return StartDetached({*opener, *argument}, Detached::OnItsOwn) ? Result(42) : Result(SE_ERR_FNF);
}
