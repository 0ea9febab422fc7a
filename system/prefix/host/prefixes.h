// The Wine prefixes of this user, wherever the usual tools keep them: Wine itself, winetricks,
// Bottles, Lutris, PlayOnLinux and Phoenicis, CrossOver. And the user's own folders the
// program keeps its state in and writes launchers into.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The user's folders, as the XDG base directories name them.
struct HostFolders {
  std::filesystem::path home;        // $HOME, else the password database; empty when neither
  std::filesystem::path configHome;  // $XDG_CONFIG_HOME, else ~/.config
  std::filesystem::path dataHome;    // $XDG_DATA_HOME, else ~/.local/share
  std::filesystem::path runtimeDir;  // $XDG_RUNTIME_DIR; empty when unset
  std::filesystem::path cacheHome;   // $XDG_CACHE_HOME, else ~/.cache

  static HostFolders FromEnvironment();
};

// A folder Wine has set up as a prefix: it holds the machine hive.
bool IsWinePrefix(const std::filesystem::path& folder);
// Whether the prefix's hives can be read: each that is there is a regular file we may open. A
// FIFO or a device in a hive's place cannot, and such a prefix is skipped, never waited on.
bool HivesReadable(const std::filesystem::path& prefix);

struct FoundPrefix {
  std::filesystem::path path;
  std::string source;  // "wine", "winetricks", "bottles", "lutris", "playonlinux", "phoenicis", "crossover"
};

// A game Lutris is configured with, the Wine prefix it runs in and its name.
struct LutrisGame {
  std::filesystem::path prefix;
  std::string name;  // UTF-8, as Lutris keeps it
};
// The games of Lutris's game files (its own and the Flatpak's), in the order they are read.
std::vector<LutrisGame> LutrisGames(const HostFolders& folders);

// Every Wine prefix of the user, each once (the first place that names it wins), ~/.wine first,
// then by tool and by name.
std::vector<FoundPrefix> DiscoverPrefixes(const HostFolders& folders);

// A short name for a prefix that stays the same from start to start: 16 hex digits of a hash of
// its absolute, resolved path. Names the per-prefix lock and desktop launchers.
std::string PrefixKey(const std::filesystem::path& prefix);

// A short label telling the prefix apart, in UTF-8: the tool that keeps it and its name there
// ("Bottles: Graphics", "Lutris: CorelDRAW 9"), else the folder's name; empty for ~/.wine, the
// prefix Wine itself uses.
std::string PrefixLabel(const std::filesystem::path& prefix, const HostFolders& folders);

// The prefix the user chose among several, kept in the config folder for the next start.
std::optional<std::filesystem::path> RememberedPrefix(const HostFolders& folders);
bool RememberPrefix(const HostFolders& folders, const std::filesystem::path& prefix);
