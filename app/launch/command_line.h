// The program's command line: what one start is asked to do. Plain code, no window.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  enum class Action { Run, Help, Version, List, Detect, Repair, Undo, History, Fail };
  Action action = Action::Run;
  bool json = false;                  // --json with --list, --detect, --repair or --undo
  int version = 0;                    // --repair / --undo VERSION: 3 to 13
  bool choose = false;                // --choose: ask again which prefix
  std::optional<std::string> prefix;  // --prefix DIR, as given
  std::string error;                  // for Fail: what was wrong, one line
};

// `args` are the arguments after the program's name. An error anywhere makes the whole line
// fail; otherwise --help wins over --version, which wins over the actions (--list, --detect,
// --repair, --undo, --history), of which one at most may be given.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
std::string VersionText();
