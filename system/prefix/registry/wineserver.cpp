#include "system/prefix/registry/wineserver.h"

#include "system/prefix/core/file_text.h"
#include "system/prefix/core/run_quietly.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace hive {

namespace {

bool LockHeld(const std::filesystem::path& lockFile) {
  const int fd = open(lockFile.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock query {};
  query.l_type = F_WRLCK;
  query.l_whence = SEEK_SET;
  query.l_start = 0;
  query.l_len = 1;
  const bool held = fcntl(fd, F_GETLK, &query) == 0 && query.l_type != F_UNLCK;
  close(fd);
  return held;
}

std::string TrimmedFileText(const std::filesystem::path& file) {
  const std::string bytes = zfiles::ReadWholeFile(file, zfiles::kStateFileLimit).value_or(std::string());
  std::string text(bytes, 0, bytes.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

}  // namespace

bool WineserverRunning(const std::filesystem::path& prefix) {
  struct stat st;
  if (stat(prefix.c_str(), &st) != 0) return false;
  char serverDir[64];
  std::snprintf(serverDir, sizeof serverDir, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));

  // Debian's Wine names its temporary folder in the prefix's `wineserver` file; upstream Wine
  // uses /tmp/.wine-<uid>. Look in both.
  std::vector<std::filesystem::path> roots;
  const std::string named = TrimmedFileText(prefix / "wineserver");
  if (!named.empty() && named.find('/') == std::string::npos) {
    const char* tmp = std::getenv("TMPDIR");
    if (tmp && *tmp) roots.push_back(std::filesystem::path(tmp) / named);
    roots.push_back(std::filesystem::path("/tmp") / named);
  } else if (!named.empty()) {
    roots.emplace_back(named);
  }
  roots.push_back("/tmp/.wine-" + std::to_string(getuid()));

  for (const auto& root : roots)
    if (LockHeld(root / serverDir / "lock")) return true;
  return false;
}

bool RunWine(const std::filesystem::path& prefix, const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("WINEPREFIX=") || entry.starts_with("WINEDEBUG=") || entry.starts_with("LC_ALL="))
      continue;
    env.emplace_back(entry);
  }
  env.push_back("WINEPREFIX=" + prefix.string());
  env.push_back("WINEDEBUG=-all");
  // Wine reads its command line in the Unix locale's charset; we hand it UTF-8.
  env.push_back("LC_ALL=C.UTF-8");

  std::vector<std::string> argv{"wine"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunQuietly(std::move(argv), std::move(env));
}

}  // namespace hive
