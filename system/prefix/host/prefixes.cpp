/*
 * Gathers what the program knows of the user's setup. HostFolders::FromEnvironment resolves the
 * home and XDG folders, and every other function takes that struct rather than reading the
 * environment again. DiscoverPrefixes walks each tool's folders through SubFolders and
 * LutrisGames, keeping a folder only when IsWinePrefix accepts it. LutrisGames parses each game
 * file with ReadLutrisGame. PrefixKey hashes a resolved path into a fixed-length name, and
 * RememberPrefix and RememberedPrefix write and read the chosen prefix as one line in a file under
 * the config folder.
 */
#include "system/prefix/host/prefixes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "system/prefix/core/atomic_replace.h"
#include "system/prefix/core/file_text.h"
#include "system/prefix/prefix.h"

namespace fs = std::filesystem;

namespace {

// An XDG variable counts only when it holds an absolute path, as the base directory rules say.
fs::path XdgFolder(const char* variable, const fs::path& fallback) {
  const char* value = std::getenv(variable);
  // A set but relative or empty value such as "x" or "" falls back, just as an unset one does.
  if (value && *value == '/') return value;
  return fallback;
}

// The folders directly below `parent`, by name.
std::vector<fs::path> SubFolders(const fs::path& parent) {
  std::vector<fs::path> out;
  std::error_code ec;
  // An error, such as a missing parent, ends the walk and keeps what was gathered, so a folder
  // that is not there yields an empty list.
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path());
  // Sorting by full path gives callers the same order on every start, whatever order the file
  // system lists in.
  std::sort(out.begin(), out.end());
  return out;
}

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  // For example, "  game: \r" becomes "game:", so indentation and Windows line ends do not affect
  // key matching.
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A Lutris game file: the prefix its top-level `game:` section configures (`prefix:`), and the
// game's name: a top-level `name:` where the file has one, else the name Lutris gave the file,
// the game's slug followed by "-<number>".
std::optional<LutrisGame> ReadLutrisGame(const fs::path& file, const fs::path& home) {
  const std::string text = zfiles::ReadWholeFile(file, zfiles::kConfigFileLimit).value_or(std::string());
  std::optional<fs::path> prefix;
  std::string name;
  bool inGame = false;
  for (const std::string_view lineView : zfiles::TextLines(text)) {
    const std::string line(lineView);
    if (line.empty() || line[0] == '#') continue;
    // An unindented line is a top-level key: it opens the game section or leaves it, and only the
    // first top-level name is kept.
    if (line[0] != ' ' && line[0] != '\t') {
      const std::string key = Trim(line);
      inGame = key == "game:";
      if (key.rfind("name:", 0) == 0 && name.empty()) name = zfiles::YamlValue(std::string_view(key).substr(5));
      continue;
    }
    const std::string entry = Trim(line);
    // Only the first prefix inside the game section counts; later ones and those in other sections
    // are ignored.
    if (!inGame || prefix || entry.rfind("prefix:", 0) != 0) continue;
    const std::string value(zfiles::YamlValue(std::string_view(entry).substr(7)));
    // "~/x" is taken from home; any other value that is not absolute, empty included, rejects the
    // whole file.
    if (value.rfind("~/", 0) == 0) prefix = home / value.substr(2);
    else if (!value.empty() && value[0] == '/') prefix = fs::path(value);
    else return std::nullopt;
  }
  if (!prefix) return std::nullopt;
  if (name.empty()) {
    name = file.stem().string();
    // For example, "coreldraw-9-42" becomes "coreldraw-9", while "game-x" and "-12" stay whole (no
    // digits after the dash, or a dash in front).
    const auto dash = name.find_last_of('-');
    if (dash != std::string::npos && dash > 0 && dash + 1 < name.size() &&
        name.find_first_not_of("0123456789", dash + 1) == std::string::npos)
      name.erase(dash);
  }
  return LutrisGame{*prefix, name};
}

fs::path RememberFile(const HostFolders& f) { return f.configHome / "ZorvinCD" / "prefix"; }

}  // namespace

std::vector<LutrisGame> LutrisGames(const HostFolders& f) {
  const fs::path flatpak = f.home / ".var/app/net.lutris.Lutris";
  std::vector<LutrisGame> out;
  // The order of these four places, and the sorted files in each, fixes the order of the result.
  for (const fs::path& games : {f.dataHome / "lutris/games", f.configHome / "lutris/games",
                                flatpak / "data/lutris/games", flatpak / "config/lutris/games"}) {
    for (const fs::path& file : SubFolders(games)) {
      if (file.extension() != ".yml") continue;
      if (auto game = ReadLutrisGame(file, f.home)) out.push_back(std::move(*game));
    }
  }
  return out;
}

HostFolders HostFolders::FromEnvironment() {
  HostFolders f;
  f.home = HomeFolder().value_or(fs::path());
  // Without a home folder, each fallback is empty, so only an absolute XDG variable yields that
  // folder; the runtime folder never has a fallback.
  f.configHome = XdgFolder("XDG_CONFIG_HOME", f.home.empty() ? fs::path() : f.home / ".config");
  f.dataHome = XdgFolder("XDG_DATA_HOME", f.home.empty() ? fs::path() : f.home / ".local/share");
  f.runtimeDir = XdgFolder("XDG_RUNTIME_DIR", {});
  f.cacheHome = XdgFolder("XDG_CACHE_HOME", f.home.empty() ? fs::path() : f.home / ".cache");
  return f;
}

bool IsWinePrefix(const fs::path& folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec) && fs::is_regular_file(folder / "system.reg", ec);
}

bool HivesReadable(const fs::path& prefix) {
  for (const char* hive : {"system.reg", "user.reg"}) {
    const fs::path file = prefix / hive;
    // O_NONBLOCK lets a FIFO put in a hive's place open at once instead of waiting for a writer,
    // and fstat then rejects it; a missing hive is allowed.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT) continue;
      return false;
    }
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) return false;
  }
  return true;
}

std::vector<FoundPrefix> DiscoverPrefixes(const HostFolders& f) {
  std::vector<FoundPrefix> found;
  if (f.home.empty()) return found;
  std::set<fs::path> seen;
  auto consider = [&](const fs::path& p, const char* source) {
    if (!IsWinePrefix(p)) return;
    std::error_code ec;
    fs::path resolved = fs::canonical(p, ec);
    // Duplicates are found by the canonical path, but the path is stored as it was reached, with
    // the first caller's source.
    if (ec || !seen.insert(resolved).second) return;
    found.push_back({p, source});
  };
  auto considerAllIn = [&](const fs::path& parent, const char* source) {
    for (const fs::path& p : SubFolders(parent)) consider(p, source);
  };

  consider(f.home / ".wine", "wine");
  considerAllIn(f.dataHome / "wineprefixes", "winetricks");
  considerAllIn(f.dataHome / "bottles/bottles", "bottles");
  considerAllIn(f.home / ".var/app/com.usebottles.bottles/data/bottles/bottles", "bottles");
  // Prefixes named in Lutris game files are considered before the folders under ~/Games, so they
  // keep the "lutris" source either way.
  for (const LutrisGame& game : LutrisGames(f)) consider(game.prefix, "lutris");
  considerAllIn(f.home / "Games", "lutris");
  considerAllIn(f.home / ".PlayOnLinux/wineprefix", "playonlinux");
  considerAllIn(f.home / ".Phoenicis/containers/wineprefix", "phoenicis");
  considerAllIn(f.home / ".cxoffice", "crossover");
  return found;
}

std::string PrefixKey(const fs::path& prefix) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(fs::absolute(prefix, ec), ec);
  // When resolving fails, the lexically normal form of the path as given is hashed, so a missing
  // folder still gets a steady key.
  if (ec) resolved = prefix.lexically_normal();
  // FNV-1a: short, stable across builds and platforms.
  std::uint64_t hash = 14695981039346656037ull;
  for (const unsigned char c : resolved.string()) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  static const char digits[] = "0123456789abcdef";
  std::string key(16, '0');
  // Filled from the last digit with the low four bits first, so the key is the hash in zero-padded
  // hex, most significant digit first.
  for (int i = 15; i >= 0; --i, hash >>= 4) key[i] = digits[hash & 15];
  return key;
}

std::optional<fs::path> RememberedPrefix(const HostFolders& f) {
  if (f.configHome.empty()) return std::nullopt;
  const std::string text = zfiles::ReadWholeFile(RememberFile(f), zfiles::kStateFileLimit).value_or(std::string());
  // Only the first line counts; text without a line break is taken whole.
  const std::string line(text, 0, text.find('\n'));
  if (line.empty() || line[0] != '/') return std::nullopt;
  return fs::path(line);
}

bool RememberPrefix(const HostFolders& f, const fs::path& prefix) {
  const std::string text = prefix.string();
  // A name with a line break could not be read back as written.
  if (f.configHome.empty() || text.find('\n') != std::string::npos) return false;
  std::error_code ec;
  fs::create_directories(RememberFile(f).parent_path(), ec);
  // True only when the folder could be made and ReplaceFile reported 0.
  return !ec && zfiles::ReplaceFile(RememberFile(f), text + "\n") == 0;
}
