// The texts the repair and its undo show, in code page 936: CR breaks a line in a message box.
#pragma once

#include <vector>

#include "repair/swap_disks.h"
#include "system/codepage.h"

AnsiString NotInstalledText(const AnsiString& name);
// A version the catalogue does not hold (the repair and undo work on 2 to 13).
AnsiString NoSuchVersionText(int version);
AnsiString WorkspaceNotFoundText(const AnsiString& name);
// Versions 11 to 13 whose option keys CorelDRAW has not made yet.
AnsiString PreferencesNotFoundText(const AnsiString& name);
// The final message; `items` says which of the three options were written.
AnsiString FinalText(const AnsiString& name, const SwapDisks& disks, bool startUp, bool backup, bool diskItem);
// An error after the files had moved, and that they went back.
AnsiString PutBackText(const AnsiString& error);
// An error after the files had moved, when some could not go back: they wait in `folder`.
AnsiString KeptInPointText(const AnsiString& folder, const AnsiString& error);
AnsiString StepText(int step, const AnsiString& name);

AnsiString UndoneText(const AnsiString& name, const std::vector<AnsiString>& keptBoth,
                      const std::vector<AnsiString>& changedValues);
// The undo of a repair that stopped before it finished (the program ended, or its files could
// not all go back).
AnsiString UnfinishedUndoneText(const AnsiString& name, const std::vector<AnsiString>& keptBoth,
                                const std::vector<AnsiString>& changedValues);
// The last repair of the version may still be running, in another window or program.
AnsiString RepairRunningText(const AnsiString& name);
// Another repair or undo holds the profile, in another window, terminal or program.
AnsiString RepairBusyText(const AnsiString& name);
AnsiString NothingToUndoText(const AnsiString& name);
AnsiString DamagedPointText(const AnsiString& folder);
AnsiString CannotMoveText(const AnsiString& path);
