// ZorvinCD.exe's command line: the repair, its undo, detection and the history without a
// window, written to the console the program was started from.
#pragma once

// First sets the language the program speaks: --lang, else the user's UI languages. Then:
// nothing when the command line asks for the window; else the exit code of what it asked
// for (0 done, 1 refused or failed, 2 a usage error), its output already written.
int RunConsoleCommand(bool* handled);
