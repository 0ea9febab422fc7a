/*
 * Builds the messages the repair and its undo show, each from a text id that Txt fills with its
 * arguments in order. Lines are joined with kCR, and the final message sets its numbered items
 * between two rules of 74 dashes. The undo's messages are built in layers. UndoneRest adds the
 * restored line and two optional lists. WithMissing and WithSetAside each add one more list under
 * its heading, so a caller can chain them onto any message.
 */
#include "repair/repair_texts.h"

#include <string>

#include "catalogue/versions.h"
#include "system/texts.h"

namespace {

const AnsiString kCR = "\r";
const AnsiString kRule(74, '-');
using T = TextId;

}  // namespace

AnsiString NotInstalledText(const AnsiString& name) { return Txt(T::RepairNotInstalled, {name}); }

AnsiString NoSuchVersionText(int version) {
  return Txt(T::RepairNoSuchVersion, {std::to_string(version), std::to_string(kFirstVersion), std::to_string(kLastVersion)});
}

AnsiString WorkspaceNotFoundText(const AnsiString& name) { return Txt(T::RepairNoWorkspace, {name}); }

AnsiString PreferencesNotFoundText(const AnsiString& name) { return Txt(T::RepairNoPreferences, {name}); }

AnsiString FinalText(const AnsiString& name, const SwapDisks& disks, bool startUp, bool backup, bool diskItem) {
  std::vector<AnsiString> items;
  if (startUp) items.push_back(Txt(T::RepairFinalStartUp));
  if (backup) items.push_back(Txt(T::RepairFinalBackup));
  if (diskItem) items.push_back(Txt(T::RepairFinalDisks, {disks.PrimaryDisk, disks.SecondaryDisk}));
  AnsiString text = Txt(T::RepairFinalHead, {name}) + kCR + kRule + kCR + kCR;
  // Only the items present are numbered, from 1, in the order start-up, backup, disks. With backup
  // and disks only, backup is item 1 and disks item 2. Each item is followed by a blank line.
  for (size_t i = 0; i < items.size(); ++i) text += Txt(T::RepairFinalItem, {std::to_string(i + 1), items[i]}) + kCR + kCR;
  return text + kRule + kCR + Txt(T::RepairFinalTail);
}

// The error's own text comes last, so that the box ends it as the error box always does.
AnsiString PutBackText(const AnsiString& error) { return Txt(T::RepairPutBack, {error}); }

AnsiString KeptInPointText(const AnsiString& folder, const AnsiString& error) {
  return Txt(T::RepairKeptInPoint, {folder, error});
}

// Steps 1 and 3 name the version and step 2 takes no argument. Any other step number, 4 included,
// gives the last step's text.
AnsiString StepText(int step, const AnsiString& name) {
  switch (step) {
    case 1: return Txt(T::RepairStep1, {name});
    case 2: return Txt(T::RepairStep2);
    case 3: return Txt(T::RepairStep3, {name});
    default: return Txt(T::RepairStep4);
  }
}

AnsiString KeptFileName(const AnsiString& stem, const AnsiString& ext, int n) {
  // An n of 1 or less gives the plain kept name, and from 2 on the number is added. KeptName can
  // therefore try 1, 2, 3 and so on until a name is free in the folder.
  return n > 1 ? Txt(T::RepairKeptNameNumbered, {stem, ext, std::to_string(n)}) : Txt(T::RepairKeptName, {stem, ext});
}

namespace {

// A list under a heading, one name a line.
AnsiString WithList(AnsiString text, TextId heading, const std::vector<AnsiString>& names) {
  // An empty list adds nothing, not even its heading, so callers may pass lists that are often
  // empty.
  if (names.empty()) return text;
  text += kCR + kCR + Txt(heading);
  for (const AnsiString& n : names) text += kCR + Txt(T::UndoListItem, {n});
  return text;
}

// What an undo says after its first line: what it restored and what it left.
AnsiString UndoneRest(AnsiString text, const std::vector<AnsiString>& keptBoth,
                      const std::vector<AnsiString>& changedValues) {
  // The restored line always comes first, then the kept-both list, then the changed-since list,
  // each only when it has names.
  text += kCR + kCR + Txt(T::UndoRestored);
  return WithList(WithList(text, T::UndoKeptBoth, keptBoth), T::UndoChangedSince, changedValues);
}

}  // namespace

AnsiString UndoneText(const AnsiString& name, const std::vector<AnsiString>& keptBoth,
                      const std::vector<AnsiString>& changedValues) {
  return UndoneRest(Txt(T::UndoDone, {name}), keptBoth, changedValues);
}

AnsiString UnfinishedUndoneText(const AnsiString& name, const std::vector<AnsiString>& keptBoth,
                                const std::vector<AnsiString>& changedValues) {
  return UndoneRest(Txt(T::UndoUnfinishedDone, {name}), keptBoth, changedValues);
}

AnsiString RepairRunningText(const AnsiString& name) { return Txt(T::UndoRepairRunning, {name}); }

AnsiString RepairBusyText(const AnsiString& name) { return Txt(T::RepairBusy, {name}); }

AnsiString NothingToUndoText(const AnsiString& name) { return Txt(T::UndoNothing, {name}); }

AnsiString ForeignPointText(const AnsiString& folder, const AnsiString& what) {
  return Txt(T::UndoForeignPoint, {folder, what});
}

AnsiString NotWritableText(const AnsiString& folder, const AnsiString& owner) {
  // An owner that is empty picks the text that names only the folder.
  return owner.empty() ? Txt(T::NotWritable, {folder}) : Txt(T::NotWritableOwned, {folder, owner});
}

AnsiString UndoStoppedText(const AnsiString& error, const std::vector<AnsiString>& files,
                           const std::vector<OptionValue>& values) {
  // With no files and no values, the head says nothing was put back, and both loops add no lines.
  // Otherwise files come before value names, one list item each. The error's own text ends the
  // message after a blank line.
  AnsiString text = Txt(files.empty() && values.empty() ? T::UndoStoppedNothing : T::UndoStopped);
  for (const AnsiString& f : files) text += kCR + Txt(T::UndoListItem, {f});
  for (const OptionValue& v : values) text += kCR + Txt(T::UndoListItem, {v.name});
  return text + kCR + kCR + Txt(T::UndoStoppedTail) + kCR + kCR + error;
}

AnsiString WithMissing(const AnsiString& message, const std::vector<AnsiString>& missing) {
  return WithList(message, T::UndoMissing, missing);
}

AnsiString WithSetAside(const AnsiString& message, const std::vector<AnsiString>& setAside) {
  return WithList(message, T::UndoSetAside, setAside);
}

AnsiString CannotMoveText(const AnsiString& path) { return Txt(T::CannotMove, {path}); }

// NotAFile and Denied have texts of their own, and any other trouble falls to the no-locks text.
// Denied names the owner only when one is known.
AnsiString LockTroubleText(const AnsiString& path, FileLock::Trouble trouble, const AnsiString& owner) {
  const AnsiString head = Txt(T::LockHead, {path}) + kCR + kCR;
  switch (trouble) {
    case FileLock::Trouble::NotAFile: return head + Txt(T::LockNotAFile);
    case FileLock::Trouble::Denied: return head + (owner.empty() ? Txt(T::LockDenied) : Txt(T::LockDeniedOwned, {owner}));
    default: return head + Txt(T::LockNoLocks);
  }
}
