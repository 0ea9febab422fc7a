#include "system/prefix/prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// Set once at start, before the window reads anything; unset in the tests of the logic,
// which point $WINEPREFIX at their own prefixes.
bool chosen = false;
std::optional<std::filesystem::path> chosenPrefix;

}  // namespace

void UsePrefix(std::optional<std::filesystem::path> prefix) {
  chosen = true;
  chosenPrefix = std::move(prefix);
}

PrefixSetting CurrentPrefixSetting() { return {chosen, chosenPrefix}; }

void RestorePrefixSetting(const PrefixSetting& setting) {
  chosen = setting.fixed;
  chosenPrefix = setting.prefix;
}

std::optional<std::filesystem::path> PrefixPath() {
  if (chosen) return chosenPrefix;
  if (const char* env = std::getenv("WINEPREFIX"); env && *env) {
    std::filesystem::path p(env);
    if (p.is_relative()) return std::nullopt;
    return p;
  }
  const auto home = HomeFolder();
  if (!home) return std::nullopt;
  return *home / ".wine";
}

std::optional<std::filesystem::path> HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
  const passwd* pw = getpwuid(getuid());
  if (!pw || !pw->pw_dir) return std::nullopt;
  return std::filesystem::path(pw->pw_dir);
}
