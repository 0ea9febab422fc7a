// The one-key repair as a transaction, without a window: everything is worked out and every
// write proved before anything is touched; the workspace files are moved into a restore point,
// never deleted; a write that fails after all puts them back. The window and the command line
// both run it. And its undo: the most recent repair of a version taken back.
#pragma once

#include <functional>
#include <vector>

#include "catalogue/versions.h"
#include "repair/restore_point.h"
#include "repair/swap_disks.h"
#include "system/codepage.h"

// The six workspace files the repair moves out of the workspace, in this order.
extern const char* const WorkspaceFiles[6];

// What the caller shows along the way: step n (1 to 3) begins; a pause follows each.
struct RepairHooks {
  std::function<void(int step)> step = [](int) {};
  std::function<void()> pause = [] {};
};

struct RepairOutcome {
  enum Result {
    Repaired,
    NotInstalled,   // the guard: nothing to repair
    NoWorkspace,    // versions 3 to 10 without their workspace folder
    NoPreferences,  // versions 11 to 13 whose options CorelDRAW has not made yet
    Refused,        // a write could not land: nothing was touched
    Failed,         // a write failed after the files moved: they were put back
  };
  Result result = Refused;
  // The text the user is shown: the final or the information message, or the error's message.
  AnsiString message;
  bool IsError() const { return result == Refused || result == Failed; }
  RestorePoint point;  // the version, the files moved, the values before and after, its folder
  SwapDisks disks;
};

// True for the versions the repair and its undo take: the welcome view's and every known one.
constexpr bool RepairableVersion(int version) { return version == kWelcomeView || KnownVersion(version); }

// The repair of `version` as the catalogue describes it now; any other than 2 to 13 is refused.
RepairOutcome RepairVersion(int version, const RepairHooks& hooks = {});

struct UndoOutcome {
  enum Result { Undone, NothingToUndo, Refused, Failed };
  Result result = Refused;
  AnsiString message;
  bool IsError() const { return result == Refused || result == Failed; }
  // What this run changed, whether it ended well or not: the files it moved back and the
  // values it put back, each value's `before` and `after` as they were before and after this run.
  RestorePoint point;
  std::vector<AnsiString> keptBoth;       // restored beside a file made since, under these names
  std::vector<AnsiString> changedValues;  // changed since the repair, left as they are
  std::vector<AnsiString> missing;        // listed in the point but in neither place: not restored
  std::vector<AnsiString> setAside;       // newer points that could not be read, kept aside here
};

// Takes back the most recent repair of `version`; any other than 2 to 13 is refused.
UndoOutcome UndoLastRepair(int version);

// Clears what a repair or undo of this program left when it was killed: the new CorelDRAW.ini
// staged beside a workspace's own, and left-over points. Only while no other run holds the
// profile's lock; any start of the program on a profile runs it, after the detection.
void ClearDeadRunLeftovers();

// The result's word for scripts and the log.
const char* ResultWord(RepairOutcome::Result result);
const char* ResultWord(UndoOutcome::Result result);
