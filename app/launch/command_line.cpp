/*
 * Turns the program's arguments into one CommandLine: at most one action, the version for --repair
 * and --undo, the --prefix folder and the --json and --choose flags. Every argument is read before
 * anything is decided. The first error found is kept and makes the action Fail. Fail outranks
 * --help, which outranks --version, which outranks the one action given.
 */
#include "app/launch/command_line.h"

#include "app/launch/version.h"
#include "frontend/version_text.h"
#include "repair/repair_command.h"

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  bool help = false, version = false;
  std::vector<CommandLine::Action> actions;
  // Keeps only the first message, so later problems never replace it.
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
      actions.push_back(CommandLine::Action::List);
    } else if (arg == "--detect" || arg == "--history") {
      actions.push_back(arg == "--detect" ? CommandLine::Action::Detect : CommandLine::Action::History);
    } else if (arg == "--repair" || arg == "--undo") {
      actions.push_back(arg == "--repair" ? CommandLine::Action::Repair : CommandLine::Action::Undo);
      // The action is already counted when its value is missing, so the check on several actions
      // still sees it.
      if (i + 1 == args.size()) {
        fail("option " + arg + " needs a CorelDRAW version (3 to 13)");
        continue;
      }
      // The next argument is always taken as the version, even one starting with '-': `--repair
      // --json` reads --json as a version. A result of 0 means no version was recognised.
      line.version = ParseVersionArgument(args[++i]);
      if (line.version == 0) fail("no CorelDRAW version " + args[i] + " (3 to 13, such as 12 or 12.0)");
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
  // Two actions fail, even the same one given twice, since each occurrence is pushed.
  if (actions.size() > 1) fail("give one of --list, --detect, --repair, --undo and --history");
  // --json needs an action other than --history; --json on its own fails because no action was
  // given.
  const bool jsonAction = !actions.empty() && actions[0] != CommandLine::Action::History;
  if (line.json && !jsonAction) fail("option --json goes with --list, --detect, --repair or --undo");
  // Example: `--help --bogus` gives Fail, not Help, because the error was kept.
  if (!line.error.empty()) line.action = CommandLine::Action::Fail;
  else if (help) line.action = CommandLine::Action::Help;
  else if (version) line.action = CommandLine::Action::Version;
  else if (!actions.empty()) line.action = actions[0];
  return line;
}

// The forms shown follow ParseCommandLine's rules: one action at most, and --json only with the
// four actions that give a JSON result.
std::string UsageText() {
  return "Usage: ZorvinCD [--prefix DIR] [--choose]\n"
         "       ZorvinCD --list [--json] [--prefix DIR]\n"
         "       ZorvinCD --detect [--json] [--prefix DIR]\n"
         "       ZorvinCD --repair VERSION [--json] [--prefix DIR]\n"
         "       ZorvinCD --undo VERSION [--json] [--prefix DIR]\n"
         "       ZorvinCD --history [--prefix DIR]\n"
         "       ZorvinCD --help | --version\n"
         "\n"
         "A companion for CorelDRAW 3 to 13 installed in a Wine prefix: it shows the versions\n"
         "installed and repairs one in a click. A repair moves the workspace files into a restore\n"
         "point instead of deleting them, so every repair can be undone.\n"
         "\n"
         "  --prefix DIR  work on the Wine prefix DIR (before WINEPREFIX)\n"
         "  --choose      ask again which prefix to use when several hold CorelDRAW\n"
         "  --list        list the Wine prefixes found and the CorelDRAW versions in each;\n"
         "                '*' marks the one a start would use\n"
         "  --detect      print what the detection report says, and each version found\n"
         "  --repair VERSION  repair CorelDRAW VERSION (such as 12 or 12.0) without a window;\n"
         "                the workspace files go into a restore point\n"
         "  --undo VERSION    take back the last repair of that version: the files and the\n"
         "                values come back as they were\n"
         "  --history     print the log of repairs and undos\n"
         "  --json        with --list, --detect, --repair or --undo: one JSON result\n"
         "  --help        show this help and exit\n"
         "  --version     show the version and the window caption's build, and exit\n"
         "\n"
         "Without --prefix or WINEPREFIX the program looks for prefixes in ~/.wine, winetricks,\n"
         "Bottles, Lutris, PlayOnLinux, Phoenicis and CrossOver, takes the one holding CorelDRAW,\n"
         "or asks when several do (the answer is kept for the next start).\n"
         "\n"
         "On a Wayland desktop the window goes through XWayland when it runs, else it is a\n"
         "native Wayland window; QT_QPA_PLATFORM=wayland or QT_QPA_PLATFORM=xcb chooses.\n"
         "\n"
         "Exit status: 0 done, 1 refused or failed (nothing changed), 2 a usage error.\n";
}

// The window's caption names the build its own way; both are given, so that a user can match
// the program in a terminal with the window on the screen.
std::string VersionText() { return VersionText(kZorvinVersion); }
