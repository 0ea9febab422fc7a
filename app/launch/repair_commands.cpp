/*
 * Runs --detect, --repair, --undo or --history on the prefix a start would choose, without asking
 * the user. Any action other than Repair, Undo or History runs as Detect. The prefix is chosen
 * with askAgain false, refused if it has a problem, and otherwise set through UsePrefix. Only then
 * does RunRepairCommand run, with its output written to stdout.
 */
#include "app/launch/repair_commands.h"

#include <cstdio>
#include <cstdlib>

#include "app/launch/prefix_choice.h"
#include "repair/repair_command.h"
#include "system/prefix/prefix.h"
#include "texts/texts.h"

int RunRepairAction(const CommandLine& line, const HostFolders& folders) {
  RepairCommand command;
  command.json = line.json;
  command.version = line.version;
  switch (line.action) {
    case CommandLine::Action::Repair: command.kind = RepairCommand::Kind::Repair; break;
    case CommandLine::Action::Undo: command.kind = RepairCommand::Kind::Undo; break;
    case CommandLine::Action::History: command.kind = RepairCommand::Kind::History; break;
    default: command.kind = RepairCommand::Kind::Detect; break;
  }
  // A run with --json prints one object whatever happens; the reason goes to stderr too.
  const auto fail = [&](const std::string& message, const char* result, int code) {
    std::fputs(FormatText(TextId::ConsoleProblem, {message}).c_str(), stderr);
    if (line.json) std::fputs(CommandErrorJson(ActionWord(command.kind), result, message).c_str(), stdout);
    return code;
  };
  std::error_code ec;
  const PrefixChoice choice =
      ChoosePrefix(line.prefix, std::getenv("WINEPREFIX"), false, folders, std::filesystem::current_path(ec));
  // Several candidates cannot be asked about here, so this is a usage error.
  if (choice.kind == PrefixChoice::Kind::Ask)
    return fail(std::string(TextOf(TextId::ConsoleSeveralPrefixes)), "usage-error", kExitUsage);
  // A folder with a problem is refused before UsePrefix, so the command never runs on it.
  if (const std::string problem = ProblemMessage(choice); !problem.empty()) return fail(problem, "refused", kExitRefused);
  UsePrefix(choice.prefix);

  std::string out;
  const int code = RunRepairCommand(command, out);
  std::fputs(out.c_str(), stdout);
  return code;
}
