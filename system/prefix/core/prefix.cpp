#include "system/prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

std::optional<std::filesystem::path> PrefixPath() {
  if (const char* env = std::getenv("WINEPREFIX"); env && *env) {
    std::filesystem::path p(env);
    if (p.is_relative()) return std::nullopt;
    return p;
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* pw = getpwuid(getuid());
    if (!pw || !pw->pw_dir) return std::nullopt;
    home = pw->pw_dir;
  }
  return std::filesystem::path(home) / ".wine";
}
