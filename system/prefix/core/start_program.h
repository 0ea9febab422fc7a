// Starting another program of the host: a helper of the desktop or of Wine, or this program
// anew. Arguments as a vector, never through a shell; without an environment given, the
// program gets ours.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Runs a helper found on PATH (argv[0]) with its standard streams on /dev/null and waits for
// it. True when it ran and exited with 0.
bool RunQuietly(std::vector<std::string> argv, std::optional<std::vector<std::string>> env = std::nullopt);

// How a program started detached stands beside us.
enum class Detached {
  OnItsOwn,      // in a session of its own, its standard streams on /dev/null (a desktop helper)
  OnOurTerminal  // in our session, with our standard streams (this program started anew)
};

// Starts the program at the path argv[0] (no search on PATH) and does not wait for it. It is
// orphaned at once, so it never becomes our zombie and outlives us; it gets no descriptor of
// ours but the standard streams, and the default signal handling. True once it runs: false
// when it could not be started or its file could not be executed.
bool StartDetached(std::vector<std::string> argv, Detached how,
                   std::optional<std::vector<std::string>> env = std::nullopt);
