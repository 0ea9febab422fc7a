#include "app/launch/repair_commands.h"

#include <cstdio>
#include <cstdlib>

#include "app/launch/prefix_choice.h"
#include "repair/repair_command.h"
#include "system/prefix/prefix.h"

int RunRepairAction(const CommandLine& line, const HostFolders& folders) {
  std::error_code ec;
  const PrefixChoice choice =
      ChoosePrefix(line.prefix, std::getenv("WINEPREFIX"), false, folders, std::filesystem::current_path(ec));
  if (choice.kind == PrefixChoice::Kind::Ask) {
    std::fputs("ZorvinCD: several Wine prefixes hold CorelDRAW; name one with --prefix (see --list)\n", stderr);
    return 2;
  }
  if (const std::string problem = ProblemMessage(choice); !problem.empty()) {
    std::fputs(("ZorvinCD: " + problem + "\n").c_str(), stderr);
    return 1;
  }
  UsePrefix(choice.prefix);

  RepairCommand command;
  command.json = line.json;
  command.version = line.version;
  switch (line.action) {
    case CommandLine::Action::Repair: command.kind = RepairCommand::Kind::Repair; break;
    case CommandLine::Action::Undo: command.kind = RepairCommand::Kind::Undo; break;
    case CommandLine::Action::History: command.kind = RepairCommand::Kind::History; break;
    default: command.kind = RepairCommand::Kind::Detect; break;
  }
  std::string out;
  const int code = RunRepairCommand(command, out);
  std::fputs(out.c_str(), stdout);
  return code;
}
