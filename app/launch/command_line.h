// The program's command line: what one start is asked to do. Plain code, no window.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  enum class Action { Run, Help, Version, List, Fail };
  Action action = Action::Run;
  bool json = false;                  // --list --json
  bool choose = false;                // --choose: ask again which prefix
  std::optional<std::string> prefix;  // --prefix DIR, as given
  std::string error;                  // for Fail: what was wrong, one line
};

// `args` are the arguments after the program's name. An error anywhere makes the whole line
// fail; otherwise --help wins over --version, which wins over --list.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();
