// ShellExecuteA on Windows: the texts go to ShellExecuteW converted from code page 936, so a
// Chinese path or URL opens whatever the system's ANSI code page is.
#include "system/shell.h"

#include <optional>
#include <string>

#include "system/win32/api.h"

namespace {

ShellExecuteObserver observer;

std::optional<std::u16string> Wide(const char* text) {
  if (!text) return std::nullopt;
  return Cp936ToUtf16(text);
}

const std::u16string* Ptr(const std::optional<std::u16string>& text) { return text ? &*text : nullptr; }

}  // namespace

ShellExecuteObserver SetShellExecuteObserver(ShellExecuteObserver next) {
  std::swap(observer, next);
  return next;
}

HINSTANCE ShellExecuteA(HWND owner, const char* operation, const char* file, const char* parameters,
                        const char* directory, int showCommand) {
  if (observer) observer(ShellExecuteCall{owner, operation, file, parameters, directory, showCommand});
  const auto op = Wide(operation), target = Wide(file), params = Wide(parameters), dir = Wide(directory);
  return reinterpret_cast<HINSTANCE>(
      zwin::ShellOpen(owner, Ptr(op), Ptr(target), Ptr(params), Ptr(dir), showCommand));
}
