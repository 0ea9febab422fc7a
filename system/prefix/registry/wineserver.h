// The running wineservers of a prefix. While one runs it owns the hives: it read them at its
// start and will save its own copy over any edit made to the files, so writes go through it,
// and where it cannot be reached, nothing is written.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hive {

// Which servers serve a prefix and whether we can talk to them. A server is found however it
// was started: by the lock in its folder below our own temporary folders, and by its process,
// which works in a folder named after the prefix folder's device and inode, wherever that
// folder lies (another TMPDIR, a sandbox's private /tmp).
struct Wineservers {
  bool running = false;
  // Exactly one server runs, and `wine` started with TMPDIR=`tmpdir` (unchanged when empty)
  // finds its socket: it talks to that server instead of starting a second one.
  bool reachable = false;
  std::string tmpdir;
};

// Only looks: taking a server's lock would keep Wine from starting.
Wineservers FindWineservers(const std::filesystem::path& prefix);
inline bool WineserverRunning(const std::filesystem::path& prefix) { return FindWineservers(prefix).running; }

// For reads: the answer of a look at the same prefix begun less than kRecentLook ago, else a
// look made now. Finding a server means asking every process of the machine where it works (a
// hundredth of a millisecond or more each, and there are hundreds), and one detection reads
// some fifty keys and values: they take the registry as it stood at one moment, as a single read
// does, and all from the same place, the files or the server. Writes, and starting `wine`, always
// look afresh.
inline constexpr std::chrono::milliseconds kRecentLook{250};
Wineservers RecentWineservers(const std::filesystem::path& prefix);

// Runs `wine <args...>` for the prefix (no shell, arguments as given, UTF-8), waits for it and
// returns true when it exited with status 0. With a server running it talks to that one;
// when that server cannot be reached nothing is run and the answer is false.
bool RunWine(const std::filesystem::path& prefix, const std::vector<std::string>& args);

}  // namespace hive
