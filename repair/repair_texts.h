// The texts the repair and its undo show, in code page 936: CR breaks a line in a message box.
#pragma once

#include <vector>

#include "repair/restore_point.h"
#include "repair/swap_disks.h"
#include "system/file_lock.h"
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
// The name a restored file takes beside one made since: "stem (修复前).ext", then numbered.
AnsiString KeptFileName(const AnsiString& stem, const AnsiString& ext, int n);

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
// A point that names what a repair of this program never writes (another folder, another
// file, a link): `what` is the first such name.
AnsiString ForeignPointText(const AnsiString& folder, const AnsiString& what);
// A folder the undo or the repair must change belongs to another user (a run as root).
AnsiString NotWritableText(const AnsiString& folder, const AnsiString& owner);
// An undo that stopped on an error: what it had put back by then (`values` as before and after
// the undo), and that running it again goes on.
AnsiString UndoStoppedText(const AnsiString& error, const std::vector<AnsiString>& files,
                           const std::vector<OptionValue>& values);
// A message with the files the point should have held and did not.
AnsiString WithMissing(const AnsiString& message, const std::vector<AnsiString>& missing);
// A message with the unreadable points set aside on the way.
AnsiString WithSetAside(const AnsiString& message, const std::vector<AnsiString>& setAside);
AnsiString CannotMoveText(const AnsiString& path);

// The profile's lock file cannot be had: why, and what the user can do.
AnsiString LockTroubleText(const AnsiString& path, FileLock::Trouble trouble, const AnsiString& owner);
