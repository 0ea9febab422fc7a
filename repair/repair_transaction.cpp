#include "repair/repair_transaction.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "catalogue/versions.h"
#include "repair/profile_lock.h"
#include "repair/repair_log.h"
#include "repair/repair_texts.h"
#include "system/exceptions.h"
#include "system/files.h"
#include "system/inifiles.h"
#include "system/registry.h"

const char* const WorkspaceFiles[6] = {"CorelDRAW.ini", "FiltMan.ini", "cdrdcks.cfg",
                                       "cdrmenu.cfg",   "cdrrols.cfg", "cdrsbar.cfg"};

namespace {

const char* const kManifest = "manifest.txt";
const char* const kStageSuffix = ".zorvin-stage";
const AnsiString kAbsent = "\x01";  // a default no profile value can have
const AnsiString kOtherType = "\x02";  // a value of another type: equal to no text we write

struct Option {
  const char* section;
  const char* name;
};
// The four options in the order they are written; the last two share a key.
const Option kOptions[4] = {{"Options - General", "StartUpAppDisplay"},
                            {"Options - Advanced", "MakeBackupOnSave"},
                            {"Bitmap Tile Manager", "TileMgrPrimeDisk"},
                            {"Bitmap Tile Manager", "TileMgrSecDisk"}};

AnsiString PreferencesKey(int version) {
  AnsiString key = "Software\\Corel\\CorelDRAW\\";
  key += std::to_string(version);
  key += ".0\\CorelDRAW\\Application Preferences\\";
  return key;
}

// Opens a version's preferences key, or one of its option keys below it; never makes one.
bool OpenOptionKey(TRegistry& reg, int version, const AnsiString& section = {}) {
  reg.RootKey(HKEY_CURRENT_USER);
  return reg.OpenKey(PreferencesKey(version) + section, false);
}

AnsiString NewValue(int option, const SwapDisks& disks) {
  switch (option) {
    case 0: return "1";
    case 1: return "0";
    case 2: return disks.PrimaryDisk;
    default: return disks.SecondaryDisk;
  }
}

// An option as the repair will write it; what it was is read later.
OptionValue Planned(int option, const SwapDisks& disks) {
  OptionValue v;
  v.section = kOptions[option].section;
  v.name = kOptions[option].name;
  v.after = NewValue(option, disks);
  return v;
}

AnsiString Join(const AnsiString& folder, const AnsiString& name) {
  return !folder.empty() && folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

bool SameName(const AnsiString& a, const AnsiString& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A file (or a link) of that name in the folder, as Windows matches names; a folder of that
// name is none.
bool EntryThere(const AnsiString& folder, const AnsiString& name) {
  if (DirectoryExists(Join(folder, name))) return false;
  for (const AnsiString& entry : FolderEntries(folder))
    if (SameName(entry, name)) return true;
  return false;
}

// A registry option as it is now: absent, a text, or a value of another type.
void ReadOption(TRegistry& reg, OptionValue& v) {
  v.existed = reg.ValueExists(v.name);
  if (!v.existed) return;
  try {
    v.before = reg.ReadString(v.name);
  } catch (const ERegistryException&) {
    v.isText = false;
  }
}

std::optional<AnsiString> CurrentText(int version, const OptionValue& v) {
  TRegistry reg(KEY_READ);
  if (!OpenOptionKey(reg, version, v.section) || !reg.ValueExists(v.name)) return std::nullopt;
  try {
    return reg.ReadString(v.name);
  } catch (const ERegistryException&) {
    return kOtherType;
  }
}

// Opens an option key for writing and proves a value set there would land; raises the
// registry's own error, naming the key's first value, when it would not.
void ProveWritable(int version, const OptionValue& v) {
  TRegistry reg(KEY_ALL_ACCESS);
  if (!OpenOptionKey(reg, version, v.section) || !reg.CanWriteValues())
    throw ERegistryException(FormatMessage1("Failed to set data for '%s'", v.name));
}

// Puts registry options back as `point` recorded them before; those listed in `skip` stay.
void PutValuesBack(int version, const std::vector<OptionValue>& values, const std::vector<AnsiString>& skip = {}) {
  RegistryWriteGroup group;
  for (const OptionValue& v : values) {
    if (!v.written || !v.isText) continue;
    bool skipped = false;
    for (const AnsiString& s : skip) skipped = skipped || s == v.name;
    if (skipped) continue;
    TRegistry reg(KEY_ALL_ACCESS);
    if (!OpenOptionKey(reg, version, v.section)) continue;
    // A value already as it was is not written again: nothing of its hive changes then.
    const auto now = CurrentText(version, v);
    if (v.existed) {
      if (now != v.before) reg.WriteString(v.name, v.before);
    } else if (now && !reg.DeleteValue(v.name))
      throw ERegistryException(FormatMessage1("Failed to set data for '%s'", v.name));
  }
  group.Commit();
}

struct Plan {
  bool registry = false;
  AnsiString stage;        // the new CorelDRAW.ini, written beside it
  AnsiString pendingPoint;  // the point's folder under its temporary name
  AnsiString finalPoint;
};

void Discard(const Plan& plan) {
  if (!plan.stage.empty()) DeleteFile(plan.stage);
  if (!plan.pendingPoint.empty()) RemoveTree(plan.pendingPoint);
}

// A point still under its temporary name without a manifest was left by a repair that ended
// before it wrote one, and so before anything of the user's moved: it holds at most the
// CorelDRAW.ini that repair was about to write. Once it is older than any repair runs, it goes.
// A younger one may be written right now by a build that takes no lock, and a folder holding a
// workspace file's name is kept whatever it is.
void DropAbandonedPoints(int version) {
  for (const PointFolder& point : AllRestorePoints(version)) {
    if (!point.unfinished || StampIsRecent(point.stamp)) continue;
    bool keep = false;
    for (const AnsiString& entry : FolderEntries(point.folder)) {
      keep = keep || SameName(entry, kManifest);
      for (const char* f : WorkspaceFiles) keep = keep || SameName(entry, f);
    }
    if (!keep) RemoveTree(point.folder);
  }
}

// True, with the message for the version `name` in `message`, when another process holds the
// profile's lock.
bool LockedOut(const ProfileLock& lock, const AnsiString& name, AnsiString& message) {
  if (!lock.Refused()) return false;
  message = RepairBusyText(name);
  return true;
}

// Everything worked out and proved before step 1: raises, with nothing touched, when a write
// could not land; fills `out` with what the repair will do.
Plan MakePlan(int version, RepairOutcome& out) {
  Plan plan;
  RestorePoint& p = out.point;
  out.disks = ChooseSwapDisks();
  p.primaryDisk = out.disks.PrimaryDisk;
  p.secondaryDisk = out.disks.SecondaryDisk;
  const bool workspace = DirectoryExists(p.workspace);
  if (workspace)
    for (const char* f : WorkspaceFiles)
      if (EntryThere(p.workspace, f)) p.files.push_back(f);

  if (version >= 11) {
    plan.registry = true;
    TRegistry prefs(KEY_READ);
    if (!OpenOptionKey(prefs, version)) {
      out.result = RepairOutcome::NoPreferences;
      return plan;
    }
    for (int i = 0; i < 4; ++i) {
      OptionValue v = Planned(i, out.disks);
      TRegistry reg(KEY_READ);
      if (!OpenOptionKey(reg, version, v.section)) continue;  // never made: skipped
      ReadOption(reg, v);
      v.written = true;
      p.values.push_back(v);
    }
    if (p.values.empty()) {
      out.result = RepairOutcome::NoPreferences;
      return plan;
    }
    for (const OptionValue& v : p.values) ProveWritable(version, v);
  } else {
    if (!workspace) {
      out.result = RepairOutcome::NoWorkspace;
      return plan;
    }
    const AnsiString ini = Join(p.workspace, "CorelDRAW.ini");
    // The new file is written in full beside the old one now, by the profile writer itself:
    // a folder that refuses it or a full disk shows before anything moves.
    plan.stage = ini + kStageSuffix;
    DeleteFile(plan.stage);
    try {
      TIniFile stage(plan.stage);
      stage.WriteInteger(kOptions[0].section, kOptions[0].name, 1);
      stage.WriteInteger(kOptions[1].section, kOptions[1].name, 0);
      stage.WriteString(kOptions[2].section, kOptions[2].name, out.disks.PrimaryDisk);
      stage.WriteString(kOptions[3].section, kOptions[3].name, out.disks.SecondaryDisk);
    } catch (const EIniFileException&) {
      Discard(plan);
      throw EIniFileException(FormatMessage1("Unable to write to %s", ini));
    }
    TIniFile old(ini);
    for (int i = 0; i < 4; ++i) {
      OptionValue v = Planned(i, out.disks);
      const AnsiString before = old.ReadString(v.section, v.name, kAbsent);
      v.existed = before != kAbsent;
      if (v.existed) v.before = before;
      v.written = true;
      p.values.push_back(v);
    }
    p.wroteProfile = true;
  }

  // The restore point, whole and under a temporary name, before anything moves into it. It
  // holds the CorelDRAW.ini about to be written from the start, so that the undo of a repair
  // stopped anywhere after step 1 knows that file for the repair's.
  const AnsiString folder = RestoreFolder(version);
  p.time = UtcTimeText();
  const AnsiString stamp = FolderStamp(p.time);
  plan.pendingPoint = folder.empty() ? AnsiString() : Join(folder, AnsiString(1, '~') += stamp);
  plan.finalPoint = folder.empty() ? AnsiString() : Join(folder, stamp);
  p.result = "pending";
  const auto staged = p.wroteProfile ? FileBytes(plan.stage) : std::optional<std::string>();
  if (folder.empty() || !ForceDirectories(plan.pendingPoint) || (p.wroteProfile && !staged) ||
      (staged && !PutFileBytes(Join(plan.pendingPoint, kWrittenProfileCopy), *staged)) ||
      !PutFileBytes(Join(plan.pendingPoint, kManifest), ManifestText(p))) {
    const AnsiString where = folder.empty() ? AnsiString("%APPDATA%\\ZorvinCD") : folder;
    Discard(plan);
    throw Exception(FormatMessage1("Unable to write to %s", where));
  }
  return plan;
}

// Moves the files of `names` from one folder into another, in order, until one will not move;
// returns how many did.
size_t MoveInto(const std::vector<AnsiString>& names, const AnsiString& from, const AnsiString& to) {
  size_t moved = 0;
  while (moved < names.size() && MovePath(Join(from, names[moved]), Join(to, names[moved]))) ++moved;
  return moved;
}

// Moves every file it can back; returns the names that stayed where they were.
std::vector<AnsiString> MoveBack(const std::vector<AnsiString>& names, const AnsiString& from, const AnsiString& to) {
  std::vector<AnsiString> stayed;
  for (const AnsiString& name : names)
    if (!MovePath(Join(from, name), Join(to, name))) stayed.push_back(name);
  return stayed;
}

void WriteRegistryOptions(int version, const RestorePoint& p) {
  RegistryWriteGroup group;
  for (const OptionValue& v : p.values) {
    TRegistry reg(KEY_ALL_ACCESS);
    if (!OpenOptionKey(reg, version, v.section))
      throw ERegistryException(FormatMessage1("Failed to set data for '%s'", v.name));
    reg.WriteString(v.name, v.after);
  }
  group.Commit();
}

AnsiString FinalFor(const RepairOutcome& out) {
  bool startUp = false, backup = false, disks = false;
  for (const OptionValue& v : out.point.values) {
    if (v.name == kOptions[0].name) startUp = true;
    if (v.name == kOptions[1].name) backup = true;
    if (v.name == kOptions[2].name) disks = true;
  }
  return FinalText(out.point.name, out.disks, startUp, backup, disks);
}

}  // namespace

const char* ResultWord(RepairOutcome::Result result) {
  switch (result) {
    case RepairOutcome::Repaired: return "repaired";
    case RepairOutcome::NotInstalled: return "not-installed";
    case RepairOutcome::NoWorkspace: return "no-workspace";
    case RepairOutcome::NoPreferences: return "no-preferences";
    case RepairOutcome::Refused: return "refused";
    default: return "failed";
  }
}

const char* ResultWord(UndoOutcome::Result result) {
  switch (result) {
    case UndoOutcome::Undone: return "undone";
    case UndoOutcome::NothingToUndo: return "nothing-to-undo";
    case UndoOutcome::Refused: return "refused";
    default: return "failed";
  }
}

RepairOutcome RepairVersion(int version, const RepairHooks& hooks) {
  RepairOutcome out;
  if (!RepairableVersion(version)) {
    out.message = NoSuchVersionText(version);
    return out;
  }
  const TVersionInfo& info = Versions[version];
  RestorePoint& p = out.point;
  p.version = version;
  p.name = info.Name;
  p.workspace = info.Workspace;
  if (InstalledCount == 0 || info.Installed == "No") {
    out.result = RepairOutcome::NotInstalled;
    out.message = NotInstalledText(info.Name);
    return out;
  }

  // One repair or undo at a time on the profile, held to the end of the run. The lock lives in
  // the program's folder, made here in a profile that is there (a profile is never made).
  if (DirectoryExists(RoamingAppDataFolder())) ForceDirectories(ProgramDataFolder());
  const ProfileLock lock(kRepairLockWait);
  if (LockedOut(lock, info.Name, out.message)) return out;
  DropAbandonedPoints(version);
  p.locked = lock.Held();

  Plan plan;
  out.result = RepairOutcome::Repaired;
  try {
    plan = MakePlan(version, out);
  } catch (const Exception& e) {
    out.result = RepairOutcome::Refused;
    out.message = e.Message;
    p.values.clear();
    p.files.clear();
    return out;
  }

  // After a failure the moved files go back; any that cannot stay whole in the point, which
  // then keeps its temporary name and says what it holds.
  const auto fail = [&](const AnsiString& error, std::vector<AnsiString> moved) {
    out.result = RepairOutcome::Failed;
    const std::vector<AnsiString> stayed = MoveBack(moved, plan.pendingPoint, p.workspace);
    if (stayed.empty()) {
      Discard(plan);
      out.message = PutBackText(error);
      p.files.clear();
      return out;
    }
    DeleteFile(plan.stage);
    p.files = stayed;
    p.result = "failed";
    PutFileBytes(Join(plan.pendingPoint, kManifest), ManifestText(p));
    p.folder = plan.pendingPoint;
    AppendHistory("repair", p, ResultWord(out.result));
    out.message = KeptInPointText(plan.pendingPoint, error);
    return out;
  };

  hooks.step(1);
  const bool acting = out.result == RepairOutcome::Repaired;
  if (acting) {
    const size_t moved = MoveInto(p.files, p.workspace, plan.pendingPoint);
    if (moved < p.files.size())
      return fail(CannotMoveText(Join(p.workspace, p.files[moved])),
                  std::vector<AnsiString>(p.files.begin(), p.files.begin() + static_cast<long>(moved)));
  }
  hooks.pause();
  hooks.step(2);
  hooks.pause();
  hooks.step(3);
  if (!acting) {
    out.message = out.result == RepairOutcome::NoWorkspace ? WorkspaceNotFoundText(p.name)
                                                           : PreferencesNotFoundText(p.name);
    p.values.clear();
    return out;
  }

  try {
    if (plan.registry) {
      WriteRegistryOptions(version, p);
    } else if (!MovePath(plan.stage, Join(p.workspace, "CorelDRAW.ini"))) {
      throw EIniFileException(FormatMessage1("Unable to write to %s", Join(p.workspace, "CorelDRAW.ini")));
    }
  } catch (const Exception& e) {
    // The files go back and the values stay as they were: nothing is left half repaired.
    if (plan.registry) {
      try {
        PutValuesBack(version, p.values);
      } catch (const Exception&) {
      }
    }
    return fail(e.Message, p.files);
  }

  // The repair has landed; the point takes its final name.
  p.result = "repaired";
  PutFileBytes(Join(plan.pendingPoint, kManifest), ManifestText(p));
  p.folder = MovePath(plan.pendingPoint, plan.finalPoint) ? plan.finalPoint : plan.pendingPoint;
  PruneRestorePoints(version);
  AppendHistory("repair", p, ResultWord(out.result));
  hooks.pause();
  out.message = FinalFor(out);
  return out;
}

namespace {

// A free name beside `name` for a restored file that must not overwrite the one made since.
AnsiString KeptName(const AnsiString& folder, const AnsiString& name) {
  const size_t dot = name.rfind('.');
  const AnsiString stem = dot == AnsiString::npos ? name : name.substr(0, dot);
  const AnsiString ext = dot == AnsiString::npos ? AnsiString() : name.substr(dot);
  for (int n = 1;; ++n) {
    AnsiString candidate = stem + A(" (修复前");
    if (n > 1) (candidate += ' ') += std::to_string(n);
    candidate += A(")") + ext;
    if (!EntryThere(folder, candidate)) return candidate;
  }
}

}  // namespace

UndoOutcome UndoLastRepair(int version) {
  UndoOutcome out;
  if (!RepairableVersion(version)) {
    out.message = NoSuchVersionText(version);
    return out;
  }
  const TVersionInfo& info = Versions[version];
  out.point.version = version;
  out.point.name = info.Name;
  const ProfileLock lock(kRepairLockWait);
  if (LockedOut(lock, info.Name, out.message)) return out;
  DropAbandonedPoints(version);
  // The newest point, finished or not. The point of a repair that may still be running is never
  // taken: one whose repair held the lock has certainly ended when this undo holds it; one of a
  // build that takes no lock may still be running while its time is recent. An unfinished one without a
  // manifest holds nothing of the user's, for the manifest is written before anything moves:
  // the next older point is taken instead.
  std::optional<PointFolder> chosen;
  std::optional<RestorePoint> manifest;
  for (const PointFolder& point : AllRestorePoints(version)) {
    const auto text = FileBytes(Join(point.folder, kManifest));
    manifest = text ? ParseManifest(*text) : std::nullopt;
    const bool ended = lock.Held() && manifest && manifest->locked;
    if (point.unfinished && (!text || (manifest && manifest->result == "pending")) && !ended &&
        StampIsRecent(point.stamp)) {
      out.message = RepairRunningText(info.Name);
      return out;
    }
    if (!point.unfinished || text) {
      chosen = point;
      break;
    }
  }
  if (!chosen) {
    out.result = UndoOutcome::NothingToUndo;
    out.message = NothingToUndoText(info.Name);
    return out;
  }
  const AnsiString folder = chosen->folder;
  if (!manifest || manifest->version != version) {
    out.message = DamagedPointText(folder);
    return out;
  }
  // A repair that landed but could not rename its point is a finished one.
  const bool unfinished = chosen->unfinished && manifest->result != "repaired";
  RestorePoint p = *manifest;
  p.folder = folder;
  out.point = p;
  const AnsiString ws = p.workspace;

  // What may be put back, worked out first: a value changed since the repair stays as it is.
  // One as it was before the repair (a repair that did not finish may not have written it, an
  // undo stopped on its way may have put it back) is neither put back nor named.
  std::vector<AnsiString> untouched;
  try {
    for (const OptionValue& v : p.values) {
      if (!v.written || p.wroteProfile) continue;
      const auto now = CurrentText(version, v);
      if (v.existed ? now == (v.isText ? v.before : kOtherType) : !now) {
        untouched.push_back(v.name);
        continue;
      }
      if (!now || *now != v.after || !v.isText) {
        out.changedValues.push_back(v.name);
        continue;
      }
      ProveWritable(version, v);
    }
  } catch (const Exception& e) {
    out.message = e.Message;
    return out;
  }
  if (!p.files.empty() && !ForceDirectories(ws)) {
    out.message = FormatMessage1("Unable to write to %s", ws);
    return out;
  }
  // The CorelDRAW.ini the repair wrote goes back into the point, unless it was changed since.
  // A repair that did not finish may not have written it, and an undo stopped on its way may
  // have put the user's own back already: another one there is then the user's.
  const AnsiString ini = Join(ws, "CorelDRAW.ini");
  const auto ours = p.wroteProfile ? FileBytes(Join(folder, kWrittenProfileCopy)) : std::nullopt;
  bool iniOurs = false;
  const bool iniTakenEarlier = p.wroteProfile && EntryThere(folder, "CorelDRAW.ini.undone");
  if (p.wroteProfile) {
    const auto now = FileBytes(ini);
    iniOurs = now && ours && *now == *ours;
    const bool userIniBack = std::find(p.files.begin(), p.files.end(), AnsiString("CorelDRAW.ini")) != p.files.end() &&
                             !EntryThere(folder, "CorelDRAW.ini");
    if (now && !iniOurs && !unfinished && !userIniBack) out.changedValues.push_back("CorelDRAW.ini");
    if (iniOurs && !MovePath(ini, Join(folder, "CorelDRAW.ini.undone"))) {
      out.message = CannotMoveText(ini);
      return out;
    }
  }

  // The values first: should they fail, no file has moved.
  if (!p.wroteProfile) {
    try {
      PutValuesBack(version, p.values, out.changedValues);
    } catch (const Exception& e) {
      if (iniOurs) MovePath(Join(folder, "CorelDRAW.ini.undone"), ini);
      out.message = e.Message;
      return out;
    }
  }
  // The files the point holds go back. One it does not hold never moved (a repair stopped on
  // its way) or is back already (an undo stopped on its way); the report names those that moved.
  std::vector<AnsiString> back;
  for (const AnsiString& f : p.files) {
    if (!EntryThere(folder, f)) continue;
    AnsiString target = f;
    if (EntryThere(ws, f)) {
      target = KeptName(ws, f);
      out.keptBoth.push_back(target);
    }
    if (!MovePath(Join(folder, f), Join(ws, target))) {
      out.result = UndoOutcome::Failed;
      out.message = CannotMoveText(Join(folder, f));
      return out;
    }
    back.push_back(f);
  }
  p.files = out.point.files = back;
  // The new CorelDRAW.ini a repair stopped before step 3 left beside the old one goes too.
  const AnsiString stage = ini + kStageSuffix;
  if (ours && FileBytes(stage) == ours) DeleteFile(stage);
  RemoveTree(folder);

  // The log tells what went where: the values put back, now as they were before the repair.
  // Those the repair never wrote, and those changed since and left, are not among them; the
  // values of a CorelDRAW.ini went back only with the user's own file (now or by an undo that
  // stopped on its way).
  const bool profileBack = iniOurs || iniTakenEarlier;
  RestorePoint logged = p;
  std::erase_if(logged.values, [&](const OptionValue& v) {
    const auto named = [&v](const std::vector<AnsiString>& names) {
      return std::find(names.begin(), names.end(), v.name) != names.end();
    };
    return !v.written || !v.isText || (p.wroteProfile ? !profileBack : named(out.changedValues) || named(untouched));
  });
  out.point.values = logged.values;
  for (OptionValue& v : logged.values) {
    const AnsiString repaired = v.after;
    v.after = v.existed ? v.before : AnsiString("(none)");
    v.before = repaired;
    v.existed = true;
  }
  out.result = UndoOutcome::Undone;
  AppendHistory("undo", logged, ResultWord(out.result));
  out.message = unfinished ? UnfinishedUndoneText(p.name, out.keptBoth, out.changedValues)
                           : UndoneText(p.name, out.keptBoth, out.changedValues);
  return out;
}
