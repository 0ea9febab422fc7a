// Running a helper program of the desktop or of Wine: found on PATH, arguments as a vector
// (never through a shell), its standard streams on /dev/null, waited for.
#pragma once

#include <optional>
#include <string>
#include <vector>

// True when the program (argv[0]) ran and exited with 0. Without `env` it gets ours.
bool RunQuietly(std::vector<std::string> argv, std::optional<std::vector<std::string>> env = std::nullopt);
