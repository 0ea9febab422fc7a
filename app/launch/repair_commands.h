// The command line's repair actions (--detect, --repair, --undo, --history) on the prefix a
// start would use, without a window. Plain code.
#pragma once

#include "frontend/command_line.h"
#include "system/prefix/host/prefixes.h"

// Prints the result and returns the exit code: 0 done, 1 refused or failed (or no prefix to
// work on), 2 when several prefixes hold CorelDRAW and none is named.
int RunRepairAction(const CommandLine& line, const HostFolders& folders);
