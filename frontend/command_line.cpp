/*
 * Turns the arguments after the program's name into one CommandLine, with kOptions as the single
 * table of names, values and front ends. ParseCommandLine finds each argument through Find, takes
 * its value inline or from the next argument, keeps only the first error, and chooses the action
 * after the loop. LanguageArgument walks the same table only to read --lang early, and UsageText
 * builds the help from it in order.
 */
#include "frontend/command_line.h"

#include <string_view>

#include "catalogue/versions.h"
#include "repair/repair_command.h"
#include "texts/texts.h"

namespace {

using Action = CommandLine::Action;

// What an option does once read; whether it takes a value and which front ends know it.
enum class Takes { Nothing, Version, Folder, Language };
struct Option {
  std::string_view name;
  Action action;  // Run for the options that only change how the others run
  Takes takes;
  // Find and UsageText skip such an option when the front end is Windows.
  bool linuxOnly;
  TextId help;
};

// The options in the order the help tells them.
constexpr Option kOptions[] = {
    {"--prefix", Action::Run, Takes::Folder, true, TextId::HelpPrefix},
    {"--choose", Action::Run, Takes::Nothing, true, TextId::HelpChoose},
    {"--list", Action::List, Takes::Nothing, true, TextId::HelpList},
    {"--detect", Action::Detect, Takes::Nothing, false, TextId::HelpDetect},
    {"--repair", Action::Repair, Takes::Version, false, TextId::HelpRepair},
    {"--undo", Action::Undo, Takes::Version, false, TextId::HelpUndo},
    {"--history", Action::History, Takes::Nothing, false, TextId::HelpHistory},
    {"--json", Action::Run, Takes::Nothing, false, TextId::HelpJsonLinux},
    {"--lang", Action::Run, Takes::Language, false, TextId::HelpLang},
    {"--help", Action::Help, Takes::Nothing, false, TextId::HelpHelp},
    {"--version", Action::Version, Takes::Nothing, false, TextId::HelpVersion},
};

// The table entry named arg, or nullptr when none matches or the match is Linux-only and the front
// end is Windows.
const Option* Find(std::string_view arg, FrontEnd front) {
  // Short forms of --help: -h, and /? as Windows programs take it.
  if (arg == "-h" || (arg == "/?" && front == FrontEnd::Windows)) arg = "--help";
  for (const Option& o : kOptions)
    if (o.name == arg && (front == FrontEnd::Linux || !o.linuxOnly)) return &o;
  return nullptr;
}

bool Linux(FrontEnd front) { return front == FrontEnd::Linux; }
std::string First() { return std::to_string(kFirstVersion); }
std::string Last() { return std::to_string(kLastVersion); }

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, FrontEnd front) {
  CommandLine line;
  bool help = false, version = false;
  std::vector<Action> actions;
  // Only the first error is kept; later arguments are still checked but cannot replace it.
  auto fail = [&](std::string why) {
    if (line.error.empty()) line.error = std::move(why);
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    std::optional<std::string> value;
    // --prefix=DIR as well as --prefix DIR, and the same for --lang.
    if (Linux(front) && arg.starts_with("--prefix=")) {
      // 9 is the length of --prefix=, so --prefix=/w gives /w, and --prefix= alone leaves an empty
      // value, which is refused below. Likewise, 7 is the length of --lang=.
      value = arg.substr(9);
      arg = "--prefix";
    } else if (arg.starts_with("--lang=")) {
      value = arg.substr(7);
      arg = "--lang";
    }
    const Option* option = Find(arg, front);
    // An unknown argument starting with '-' is an unknown option; anything else, the empty
    // argument included, is unexpected.
    if (!option) {
      fail(FormatText(!arg.empty() && arg[0] == '-' ? TextId::UsageUnknownOption : TextId::UsageUnexpectedArgument,
                      {arg}));
      continue;
    }
    // The next argument is the value whatever it looks like, so --repair --undo reads --undo as a
    // version. With no argument left, the option is dropped with an error.
    if (option->takes != Takes::Nothing && !value) {
      if (i + 1 == args.size()) {
        fail(option->takes == Takes::Folder     ? FormatText(TextId::UsageNeedsFolder, {arg})
             : option->takes == Takes::Language ? FormatText(TextId::UsageNeedsLanguage, {arg})
                                                : FormatText(TextId::UsageNeedsVersion, {arg, First(), Last()}));
        continue;
      }
      value = args[++i];
    }
    // Other actions are collected rather than set, so that two of them can be refused after the
    // loop.
    switch (option->action) {
      case Action::Help: help = true; break;
      case Action::Version: version = true; break;
      case Action::Run:
        if (arg == "--json") line.json = true;
        else if (arg == "--choose") line.choose = true;
        break;
      default: actions.push_back(option->action); break;
    }
    // value is set by now: given inline, taken from the next argument, or the iteration ended
    // above.
    if (option->takes == Takes::Folder) {
      if (value->empty()) fail(FormatText(TextId::UsageNeedsFolder, {arg}));
      else line.prefix = *value;
    } else if (option->takes == Takes::Version) {
      line.version = ParseVersionArgument(*value);
      if (line.version == 0) fail(FormatText(TextId::UsageNoSuchVersion, {*value, First(), Last()}));
    } else if (option->takes == Takes::Language) {
      line.language = LanguageOfCode(*value);
      if (!line.language) fail(FormatText(TextId::UsageNoSuchLanguage, {*value}));
    }
  }
  if (actions.size() > 1) fail(std::string(TextOf(Linux(front) ? TextId::UsageOneActionLinux : TextId::UsageOneActionWindows)));
  // --json needs an action other than --history, so --json alone, or --history --json, fails.
  const bool jsonAction = !actions.empty() && actions[0] != Action::History;
  if (line.json && !jsonAction) fail(std::string(TextOf(Linux(front) ? TextId::UsageJsonLinux : TextId::UsageJsonWindows)));
  // An error wins over everything, so --help beside a bad option still fails; with no action
  // given, the default Run stays.
  if (!line.error.empty()) line.action = Action::Fail;
  else if (help) line.action = Action::Help;
  else if (version) line.action = Action::Version;
  else if (!actions.empty()) line.action = actions[0];
  return line;
}

// The last --lang wins, and an unknown code gives nullopt. Values of other options are skipped, so
// in --prefix --lang the --lang is a folder, not a language.
std::optional<Language> LanguageArgument(const std::vector<std::string>& args) {
  std::optional<Language> language;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i].starts_with("--lang=")) language = LanguageOfCode(std::string_view(args[i]).substr(7));
    else if (args[i] == "--lang" && i + 1 < args.size()) language = LanguageOfCode(args[++i]);
    // The value of an option that takes one is not an option itself.
    else if (const Option* o = Find(args[i], FrontEnd::Linux); o && o->takes != Takes::Nothing) ++i;
  }
  return language;
}

std::string UsageText(FrontEnd front) {
  std::string text;
  // Each part through the one formatter: any of them may name the range of versions.
  const auto add = [&text](TextId id) { text += FormatText(id, {First(), Last()}); };
  add(Linux(front) ? TextId::HelpSynopsisLinux : TextId::HelpSynopsisWindows);
  text += '\n';
  if (Linux(front)) {
    add(TextId::HelpAbout);
    text += '\n';
  }
  for (const Option& o : kOptions) {
    if (o.linuxOnly && !Linux(front)) continue;
    // --json has one table entry; the Windows help swaps in its own text for it.
    add(o.help == TextId::HelpJsonLinux && !Linux(front) ? TextId::HelpJsonWindows : o.help);
  }
  text += '\n';
  if (Linux(front)) {
    add(TextId::HelpPrefixSearch);
    text += '\n';
    add(TextId::HelpWayland);
    text += '\n';
  }
  add(TextId::HelpExitStatus);
  return text;
}

std::string UsageErrorText(const std::string& error, FrontEnd front) {
  // The program's name as each front end is started.
  return FormatText(TextId::UsageError, {error, Linux(front) ? "ZorvinCD" : "ZorvinCD.exe"});
}
