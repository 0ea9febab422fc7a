// The program's command line, the same grammar for both front ends: what one start is asked to
// do, the help and the usage errors. Plain code; each front end connects it to its console and
// its window. The Linux program also chooses its Wine prefix here (--prefix, --choose, --list);
// ZorvinCD.exe runs inside one and knows only the rest.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "texts/language.h"

enum class FrontEnd { Linux, Windows };

// How a run ends, as both front ends report it.
inline constexpr int kExitDone = 0, kExitRefused = 1, kExitUsage = 2;

struct CommandLine {
  enum class Action { Run, Help, Version, List, Detect, Repair, Undo, History, Fail };
  Action action = Action::Run;
  bool json = false;                  // --json with --list, --detect, --repair or --undo
  int version = 0;                    // --repair / --undo VERSION: a known CorelDRAW version
  bool choose = false;                // --choose: ask again which prefix
  std::optional<std::string> prefix;  // --prefix DIR, as given
  std::optional<Language> language;   // --lang LANG
  std::string error;                  // for Fail: what was wrong, one line
};

// `args` are the arguments after the program's name. An error anywhere makes the whole line
// fail; otherwise --help wins over --version, which wins over the actions (--list, --detect,
// --repair, --undo, --history), of which one at most may be given.
CommandLine ParseCommandLine(const std::vector<std::string>& args, FrontEnd front = FrontEnd::Linux);

// The language --lang names, when the line names a known one. The front ends set it (or the
// system's) before reading the rest of the line, so that its errors are told in it.
std::optional<Language> LanguageArgument(const std::vector<std::string>& args);

// What --help prints.
std::string UsageText(FrontEnd front = FrontEnd::Linux);
// What a usage error prints on the error output: the program's name, what was wrong, and where
// help is.
std::string UsageErrorText(const std::string& error, FrontEnd front = FrontEnd::Linux);
