#include "system/prefix/registry/wineserver.h"

#include "system/prefix/core/file_text.h"
#include "system/prefix/core/start_program.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

extern char** environ;

namespace hive {

namespace fs = std::filesystem;

namespace {

bool LockHeld(const fs::path& lockFile) {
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

std::string TrimmedFileText(const fs::path& file) {
  const std::string bytes = zfiles::ReadWholeFile(file, zfiles::kStateFileLimit).value_or(std::string());
  std::string text(bytes, 0, bytes.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return text;
}

struct Identity {
  dev_t dev;
  ino_t ino;
  bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOf(const fs::path& p) {
  struct stat st;
  if (::stat(p.c_str(), &st) != 0) return std::nullopt;
  return Identity{st.st_dev, st.st_ino};
}

// One server: its folder as the file system knows it, and the TMPDIR under which `wine` would
// find that very folder, if any.
struct Server {
  Identity folder;
  std::optional<std::string> tmpdir;
};

// Where `wine` looks for the server folder of this prefix, given the TMPDIR it runs with: in
// Debian's build below the folder the prefix's `wineserver` file names, upstream in
// /tmp/.wine-<uid>.
fs::path ServerFolderFor(const std::string& tmpdir, const std::string& named, const std::string& serverDir) {
  if (named.empty()) return fs::path("/tmp/.wine-" + std::to_string(getuid())) / serverDir;
  if (named.find('/') != std::string::npos) return fs::path(named) / serverDir;
  return fs::path(tmpdir.empty() ? "/tmp" : tmpdir) / named / serverDir;
}

void Note(std::vector<Server>& servers, const Identity& folder, const std::optional<std::string>& tmpdir) {
  for (Server& s : servers) {
    if (s.folder == folder) {
      if (!s.tmpdir) s.tmpdir = tmpdir;
      return;
    }
  }
  servers.push_back({folder, tmpdir});
}

// The TMPDIR that leads `wine` to the server working in `shown` (its folder as /proc names it),
// when the folder found there is that same folder: a server in another mount namespace, whose
// private /tmp we do not see, has none.
std::optional<std::string> ReachingTmpdir(const fs::path& shown, const Identity& folder, const std::string& named,
                                          const std::string& serverDir) {
  std::vector<std::string> tries;
  if (const char* own = std::getenv("TMPDIR"); own && *own) tries.emplace_back(own);
  tries.emplace_back(shown.parent_path().parent_path().string());
  tries.emplace_back("/tmp");
  for (const std::string& t : tries) {
    const fs::path candidate = ServerFolderFor(t, named, serverDir);
    // Not its socket: a server just starting makes that a moment later, and `wine` waits for it.
    if (IdentityOf(candidate) == folder) return t;
  }
  return std::nullopt;
}

// Every process whose name begins with "wineserver" and that works in a folder named
// `serverDir`. Its folder can be read even when the process lives in a sandbox of its own.
void ServersInProc(std::vector<Server>& servers, const std::string& named, const std::string& serverDir) {
  DIR* proc = ::opendir("/proc");
  if (!proc) return;
  while (const dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '1' || e->d_name[0] > '9') continue;
    // Every process is looked at: its folder is read into a buffer and only its last part
    // compared, so that the others cost one system call each and no path of their own.
    char link[sizeof "/proc//cwd" + sizeof e->d_name];
    std::snprintf(link, sizeof link, "/proc/%s/cwd", e->d_name);
    char target[4096];
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string_view works(target, static_cast<size_t>(n));
    const size_t slash = works.rfind('/');
    if (works.substr(slash == std::string_view::npos ? 0 : slash + 1) != serverDir) continue;
    target[n] = '\0';
    const fs::path dir = fs::path("/proc") / e->d_name;
    const fs::path shown(target);
    const std::string comm = zfiles::ReadWholeFile(dir / "comm", 64).value_or(std::string());
    if (!comm.starts_with("wineserver")) continue;
    // Its lock, reached through its folder wherever that is: a server holds it from before it
    // reads the hives until it has saved them at its end.
    if (!LockHeld(dir / "cwd" / "lock")) continue;
    const std::optional<Identity> folder = IdentityOf(dir / "cwd");
    if (!folder) continue;
    Note(servers, *folder, ReachingTmpdir(shown, *folder, named, serverDir));
  }
  ::closedir(proc);
}

}  // namespace

Wineservers FindWineservers(const fs::path& prefix) {
  Wineservers out;
  struct stat st;
  if (stat(prefix.c_str(), &st) != 0) return out;
  char serverDir[64];
  std::snprintf(serverDir, sizeof serverDir, "server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino));
  const std::string named = TrimmedFileText(prefix / "wineserver");

  // A server's lock where our own `wine` would look, and where upstream Wine keeps it.
  std::vector<Server> servers;
  const char* own = std::getenv("TMPDIR");
  for (const std::string& tmpdir : {std::string(own && *own ? own : ""), std::string("/tmp")}) {
    const fs::path folder = ServerFolderFor(tmpdir, named, serverDir);
    if (!LockHeld(folder / "lock")) continue;
    if (const auto id = IdentityOf(folder)) Note(servers, *id, tmpdir);
  }
  if (!named.empty()) {
    const fs::path upstream = ServerFolderFor("", "", serverDir);
    if (LockHeld(upstream / "lock")) {
      // Our `wine` looks below the named folder, not here.
      if (const auto id = IdentityOf(upstream)) Note(servers, *id, std::nullopt);
    }
  }
  ServersInProc(servers, named, serverDir);

  out.running = !servers.empty();
  out.reachable = servers.size() == 1 && servers[0].tmpdir.has_value();
  if (out.reachable) out.tmpdir = *servers[0].tmpdir;
  return out;
}

Wineservers RecentWineservers(const fs::path& prefix) {
  using Clock = std::chrono::steady_clock;
  static std::mutex mutex;
  static fs::path lastPrefix;
  static Clock::time_point lastAt;
  static Wineservers last;
  const Clock::time_point now = Clock::now();
  {
    const std::lock_guard<std::mutex> hold(mutex);
    if (!lastPrefix.empty() && lastPrefix == prefix && now - lastAt < kRecentLook) return last;
  }
  const Wineservers found = FindWineservers(prefix);
  const std::lock_guard<std::mutex> hold(mutex);
  lastPrefix = prefix;
  lastAt = now;  // when the look began: the answer is no younger than that
  last = found;
  return found;
}

bool RunWine(const fs::path& prefix, const std::vector<std::string>& args) {
  const Wineservers servers = FindWineservers(prefix);
  // `wine` would start a second server beside one it cannot see, which then saves over it.
  if (servers.running && !servers.reachable) return false;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    if (entry.starts_with("WINEPREFIX=") || entry.starts_with("WINEDEBUG=") || entry.starts_with("LC_ALL=") ||
        (servers.reachable && entry.starts_with("TMPDIR=")))
      continue;
    env.emplace_back(entry);
  }
  env.push_back("WINEPREFIX=" + prefix.string());
  env.push_back("WINEDEBUG=-all");
  // Wine reads its command line in the Unix locale's charset; we hand it UTF-8.
  env.push_back("LC_ALL=C.UTF-8");
  if (servers.reachable && !servers.tmpdir.empty()) env.push_back("TMPDIR=" + servers.tmpdir);

  std::vector<std::string> argv{"wine"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunQuietly(std::move(argv), std::move(env));
}

}  // namespace hive
