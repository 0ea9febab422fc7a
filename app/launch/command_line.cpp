#include "app/launch/command_line.h"

#include "app/launch/version.h"

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool help = false, version = false, list = false;
  auto fail = [&](std::string why) {
    if (line.error.empty()) line.error = std::move(why);
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--json") {
      line.json = true;
    } else if (arg == "--choose") {
      line.choose = true;
    } else if (arg == "--prefix" || arg.rfind("--prefix=", 0) == 0) {
      std::string dir;
      if (arg == "--prefix") {
        if (i + 1 == args.size()) {
          fail("option --prefix needs a folder");
          continue;
        }
        dir = args[++i];
      } else {
        dir = arg.substr(9);
      }
      if (dir.empty()) fail("option --prefix needs a folder");
      else line.prefix = dir;
    } else if (!arg.empty() && arg[0] == '-') {
      fail("unknown option " + arg);
    } else {
      fail("unexpected argument " + arg);
    }
  }
  if (line.json && !list) fail("option --json goes with --list");
  if (!line.error.empty()) line.action = CommandLine::Action::Fail;
  else if (help) line.action = CommandLine::Action::Help;
  else if (version) line.action = CommandLine::Action::Version;
  else if (list) line.action = CommandLine::Action::List;
  return line;
}

std::string UsageText() {
  return "Usage: ZorvinCD [--prefix DIR] [--choose]\n"
         "       ZorvinCD --list [--json] [--prefix DIR]\n"
         "       ZorvinCD --help | --version\n"
         "\n"
         "A companion for CorelDRAW 3 to 13 installed in a Wine prefix.\n"
         "\n"
         "  --prefix DIR  work on the Wine prefix DIR (before WINEPREFIX)\n"
         "  --choose      ask again which prefix to use when several hold CorelDRAW\n"
         "  --list        list the Wine prefixes found and the CorelDRAW versions in each;\n"
         "                '*' marks the one a start would use\n"
         "  --json        with --list: the same as JSON\n"
         "  --help        show this help and exit\n"
         "  --version     show the version and exit\n"
         "\n"
         "Without --prefix or WINEPREFIX the program looks for prefixes in ~/.wine, winetricks,\n"
         "Bottles, Lutris, PlayOnLinux, Phoenicis and CrossOver, takes the one holding CorelDRAW,\n"
         "or asks when several do (the answer is kept for the next start).\n";
}

std::string VersionText() { return std::string("ZorvinCD ") + kZorvinVersion + "\n"; }
