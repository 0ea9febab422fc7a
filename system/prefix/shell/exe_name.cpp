// The program's own file as the Windows side names it.
#include <filesystem>

#include "system/application.h"
#include "system/files.h"

AnsiString TApplication::ExeName() const {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // A program outside every drive of the prefix has no Windows name; an empty text then.
  return UnixPathToWindows(self).value_or(AnsiString());
}
