// The repair without a window, for the command line of both builds: detection, repair, undo
// and the history, printed as plain lines or as one JSON object for scripts.
#pragma once

#include <string>

struct RepairCommand {
  enum class Kind { Detect, Repair, Undo, History };
  Kind kind = Kind::Detect;
  int version = 0;  // 3 to 13, for Repair and Undo
  bool json = false;
};

// A version as the command line names it: "12" or "12.0" (3 to 13); 0 for anything else.
int ParseVersionArgument(const std::string& text);

// Runs the command on the Windows environment in use and puts what it prints (UTF-8) into
// `out`. Returns the exit code: 0 when it did what was asked, 1 when it refused or failed and
// nothing changed.
int RunRepairCommand(const RepairCommand& command, std::string& out);

// The one JSON object a run with --json prints when it cannot start at all (no usable prefix,
// several to choose from): the action, the result word ("refused", "usage-error") and the
// message (UTF-8), in the keys a finished run uses.
std::string CommandErrorJson(const char* action, const char* result, const std::string& message);
// The action's word in the JSON ("detect", "repair", "undo", "history").
const char* ActionWord(RepairCommand::Kind kind);
