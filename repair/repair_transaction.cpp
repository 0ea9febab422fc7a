#include "repair/repair_transaction.h"

#include <algorithm>
#include <string>

#include "catalogue/versions.h"
#include "repair/profile_lock.h"
#include "repair/repair_log.h"
#include "repair/repair_texts.h"
#include "system/exceptions.h"
#include "system/files.h"
#include "system/inifiles.h"
#include "system/registry.h"
#include "system/texts.h"

const char* const WorkspaceFiles[6] = {"CorelDRAW.ini", "FiltMan.ini", "cdrdcks.cfg",
                                       "cdrmenu.cfg",   "cdrrols.cfg", "cdrsbar.cfg"};

namespace {

const char* const kManifest = "manifest.txt";
// A point an undo is removing, renamed first so that a removal cut short leaves no half point.
const char* const kRemovingPrefix = "removing-";
// A point that cannot be read, kept aside so that the older ones can still be undone.
const char* const kSetAsidePrefix = "damaged-";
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

// The name of the file (or link) of that name in the folder, as it is spelled there and as
// Windows matches names; nothing when there is none (a folder of that name is none).
std::optional<AnsiString> EntryNamed(const AnsiString& folder, const AnsiString& name) {
  if (DirectoryExists(Join(folder, name))) return std::nullopt;
  for (const AnsiString& entry : FolderEntries(folder))
    if (SameFileName(entry, name)) return entry;
  return std::nullopt;
}
bool EntryThere(const AnsiString& folder, const AnsiString& name) { return EntryNamed(folder, name).has_value(); }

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
    throw ERegistryException(Txt(TextId::ErrorSetData, {v.name}));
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
      throw ERegistryException(Txt(TextId::ErrorSetData, {v.name}));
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

// How many left-over points one run clears at most, so that a profile holding thousands of them
// (each cleared costs a listing and a removal) keeps the lock for a moment only; the next runs
// clear the rest.
constexpr int kClearAtMost = 50;

// What runs before left behind, cleared under the profile's lock. A point still under its
// temporary name without a manifest was left by a repair that ended before it wrote one, and so
// before anything of the user's moved: it holds at most the CorelDRAW.ini that repair was about
// to write. Once it is older than any repair runs, it goes. A younger one may be written right
// now by a build that takes no lock, and a folder holding a workspace file's name is kept
// whatever it is. A point an undo renamed for removal (`removing-<time>`) goes whole.
void ClearLeftPoints(int version) {
  int cleared = 0;
  const AnsiString folder = RestoreFolder(version);
  for (const AnsiString& name : folder.empty() ? std::vector<AnsiString>{} : FolderEntries(folder)) {
    if (cleared >= kClearAtMost) return;
    if (name.starts_with(kRemovingPrefix) && RemoveTree(Join(folder, name))) ++cleared;
  }
  for (const PointFolder& point : AllRestorePoints(version)) {
    if (cleared >= kClearAtMost) return;
    if (!point.unfinished || StampIsRecent(point.stamp)) continue;
    bool keep = false;
    for (const AnsiString& entry : FolderEntries(point.folder)) {
      keep = keep || SameFileName(entry, kManifest);
      for (const char* f : WorkspaceFiles) keep = keep || SameFileName(entry, f);
    }
    if (!keep && RemoveTree(point.folder)) ++cleared;
  }
}

// True, with the message for the version `name` in `message`, when another process holds the
// profile's lock or the lock cannot be had at all: no lock, no run.
bool LockedOut(const ProfileLock& lock, const AnsiString& name, AnsiString& message) {
  if (lock.Unavailable()) {
    message = lock.Problem();
    return true;
  }
  if (!lock.Refused()) return false;
  message = RepairBusyText(name);
  return true;
}

// The four options where the registry keeps them: each read as it is now, its key proved to take
// the write. False (nothing to repair) when CorelDRAW has not made its option keys yet.
bool PlanRegistryOptions(int version, RepairOutcome& out) {
  RestorePoint& p = out.point;
  TRegistry prefs(KEY_READ);
  if (!OpenOptionKey(prefs, version)) return false;
  for (int i = 0; i < 4; ++i) {
    OptionValue v = Planned(i, out.disks);
    TRegistry reg(KEY_READ);
    if (!OpenOptionKey(reg, version, v.section)) continue;  // never made: skipped
    ReadOption(reg, v);
    v.written = true;
    p.values.push_back(v);
  }
  if (p.values.empty()) return false;
  for (const OptionValue& v : p.values) ProveWritable(version, v);
  return true;
}

// The four options of a CorelDRAW.ini: the new file is written in full beside the old one now, by
// the profile writer itself, so that a folder that refuses it or a full disk shows before
// anything moves; the old values are read from the old file.
void PlanProfileOptions(RepairOutcome& out, Plan& plan) {
  RestorePoint& p = out.point;
  const AnsiString ini = Join(p.workspace, "CorelDRAW.ini");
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
    throw EIniFileException(Txt(TextId::ErrorWriteTo, {ini}));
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

// The restore point, whole and under a temporary name, before anything moves into it. It holds
// the CorelDRAW.ini about to be written from the start, so that the undo of a repair stopped
// anywhere after step 1 knows that file for the repair's. A folder of points another user made
// (a run as root) is named with its owner now, before anything moves.
void WritePendingPoint(int version, RestorePoint& p, Plan& plan) {
  const AnsiString folder = RestoreFolder(version);
  if (DirectoryExists(folder) && !FolderWritable(folder)) throw Exception(NotWritableText(folder, OwnerName(folder)));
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
    throw Exception(Txt(TextId::ErrorWriteTo, {where}));
  }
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
      if (const auto there = EntryNamed(p.workspace, f)) p.files.push_back(*there);

  if (OptionsInRegistry(version)) {
    plan.registry = true;
    if (!PlanRegistryOptions(version, out)) {
      out.result = RepairOutcome::NoPreferences;
      return plan;
    }
  } else {
    if (!workspace) {
      out.result = RepairOutcome::NoWorkspace;
      return plan;
    }
    PlanProfileOptions(out, plan);
  }
  WritePendingPoint(version, p, plan);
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
      throw ERegistryException(Txt(TextId::ErrorSetData, {v.name}));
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

// The version's facts in the point; false, with the message, for a version there is nothing
// to repair of.
bool Repairable(int version, RepairOutcome& out) {
  if (!RepairableVersion(version)) {
    out.message = NoSuchVersionText(version);
    return false;
  }
  const TVersionInfo& info = Versions[version];
  RestorePoint& p = out.point;
  p.version = version;
  p.name = info.Name;
  p.workspace = info.Workspace;
  if (InstalledCount == 0 || info.Installed == "No") {
    out.result = RepairOutcome::NotInstalled;
    out.message = NotInstalledText(info.Name);
    return false;
  }
  return true;
}

// What the repair will change, staged; false, refused with nothing touched, when one of its
// writes could not land.
bool PlanRepair(int version, RepairOutcome& out, Plan& plan) {
  out.result = RepairOutcome::Repaired;
  try {
    plan = MakePlan(version, out);
  } catch (const Exception& e) {
    out.result = RepairOutcome::Refused;
    out.message = e.Message;
    out.point.values.clear();
    out.point.files.clear();
    return false;
  }
  return true;
}

// After a failure the moved files go back; any that cannot stay whole in the point, which then
// keeps its temporary name and says what it holds.
RepairOutcome FailedRepair(RepairOutcome& out, const Plan& plan, const AnsiString& error,
                           std::vector<AnsiString> moved) {
  RestorePoint& p = out.point;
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
}

// The new options land, in the registry or as the staged CorelDRAW.ini; false, with the error,
// when they did not, the values then as they were: nothing is left half repaired.
bool LandOptions(int version, const Plan& plan, const RestorePoint& p, AnsiString& error) {
  try {
    if (plan.registry) {
      WriteRegistryOptions(version, p);
    } else if (!MovePath(plan.stage, Join(p.workspace, "CorelDRAW.ini"))) {
      throw EIniFileException(Txt(TextId::ErrorWriteTo, {Join(p.workspace, "CorelDRAW.ini")}));
    }
    return true;
  } catch (const Exception& e) {
    if (plan.registry) {
      try {
        PutValuesBack(version, p.values);
      } catch (const Exception&) {
      }
    }
    error = e.Message;
    return false;
  }
}

// The repair has landed; the point takes its final name.
void FinishRepair(int version, RepairOutcome& out, const Plan& plan) {
  RestorePoint& p = out.point;
  p.result = "repaired";
  PutFileBytes(Join(plan.pendingPoint, kManifest), ManifestText(p));
  p.folder = MovePath(plan.pendingPoint, plan.finalPoint) ? plan.finalPoint : plan.pendingPoint;
  PruneRestorePoints(version);
  AppendHistory("repair", p, ResultWord(out.result));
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
  if (!Repairable(version, out)) return out;
  RestorePoint& p = out.point;

  // One repair or undo at a time on the profile, held to the end of the run. The lock lives in
  // the program's folder, made here in a profile that is there (a profile is never made).
  if (DirectoryExists(RoamingAppDataFolder())) ForceDirectories(ProgramDataFolder());
  const ProfileLock lock(kRepairLockWait);
  if (LockedOut(lock, p.name, out.message)) return out;
  ClearLeftPoints(version);
  p.locked = lock.Held();

  Plan plan;
  if (!PlanRepair(version, out, plan)) return out;

  hooks.step(1);
  const bool acting = out.result == RepairOutcome::Repaired;
  if (acting) {
    const size_t moved = MoveInto(p.files, p.workspace, plan.pendingPoint);
    if (moved < p.files.size())
      return FailedRepair(out, plan, CannotMoveText(Join(p.workspace, p.files[moved])),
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

  if (AnsiString error; !LandOptions(version, plan, p, error)) return FailedRepair(out, plan, error, p.files);
  FinishRepair(version, out, plan);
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
    const AnsiString candidate = KeptFileName(stem, ext, n);
    if (!EntryThere(folder, candidate)) return candidate;
  }
}

AnsiString LastName(const AnsiString& folder) {
  const size_t cut = folder.rfind('\\');
  return cut == AnsiString::npos ? folder : folder.substr(cut + 1);
}

AnsiString Parent(const AnsiString& folder) {
  const size_t cut = folder.rfind('\\');
  return cut == AnsiString::npos ? AnsiString() : folder.substr(0, cut);
}

// A point goes by a rename first: an undo cut short while removing it leaves no point without
// its manifest, only a folder the next run clears.
void RemovePoint(const AnsiString& folder) {
  AnsiString name = LastName(folder);
  if (!name.empty() && name[0] == '~') name.erase(0, 1);
  const AnsiString removing = Join(Parent(folder), kRemovingPrefix + name);
  RemoveTree(MovePath(folder, removing) ? removing : folder);
}

// A point that cannot be read is renamed aside, whatever it holds, so that it never blocks the
// older ones; an empty one just goes. The note names where it went.
AnsiString SetAside(const AnsiString& folder) {
  if (FolderEntries(folder).empty()) {
    RemoveTree(folder);
    return {};
  }
  AnsiString name = LastName(folder);
  if (!name.empty() && name[0] == '~') name.erase(0, 1);
  for (int n = 1; n < 100; ++n) {
    AnsiString aside = Join(Parent(folder), kSetAsidePrefix + name);
    if (n > 1) (aside += '-') += std::to_string(n);
    if (MovePath(folder, aside)) return aside;
  }
  return {};
}

bool SameFolder(AnsiString a, AnsiString b) {
  while (!a.empty() && a.back() == '\\') a.pop_back();
  while (!b.empty() && b.back() == '\\') b.pop_back();
  return SameFileName(a, b);
}

// A point is only what a repair of this program writes: the six workspace files by their plain
// names, the four options, the version's own workspace as it is found now, no links. A point
// that says anything else (edited, or carried in with a prefix someone else made) is never
// followed; the text says what is wrong, empty when nothing is.
AnsiString PointProblem(int version, const PointFolder& point, const RestorePoint& p, const AnsiString& workspace) {
  if (KindOf(point.folder) != PathKind::Folder) return point.folder;
  for (const AnsiString& entry : FolderEntries(point.folder))
    if (KindOf(Join(point.folder, entry)) == PathKind::Link) return Join(point.folder, entry);
  if ((!p.files.empty() || p.wroteProfile) && (workspace.empty() || !SameFolder(p.workspace, workspace)))
    return p.workspace;
  if (p.wroteProfile == OptionsInRegistry(version)) return "CorelDRAW.ini";
  std::vector<AnsiString> seen;
  for (const AnsiString& f : p.files) {
    bool known = f.find_first_of("\\/:") == AnsiString::npos;
    bool ours = false;
    for (const char* w : WorkspaceFiles) ours = ours || SameFileName(f, w);
    for (const AnsiString& s : seen) known = known && !SameFileName(f, s);
    if (!known || !ours) return f;
    if (const PathKind kind = KindOf(Join(point.folder, f)); kind != PathKind::File && kind != PathKind::Missing) return f;
    seen.push_back(f);
  }
  if (p.values.size() > 4) return p.values.back().name;
  for (size_t i = 0; i < p.values.size(); ++i) {
    bool known = false;
    for (const Option& o : kOptions) known = known || (p.values[i].section == o.section && p.values[i].name == o.name);
    for (size_t j = 0; j < i; ++j) known = known && p.values[j].name != p.values[i].name;
    if (!known) return p.values[i].name;
  }
  return {};
}

// The point an undo takes: the newest, finished or not. The point of a repair that may still be
// running is never taken: one whose repair held the lock has certainly ended when this undo
// holds it; one of a build that takes no lock may still be running while its time is recent.
// An unfinished one without a manifest holds nothing of the user's, for the manifest is written
// before anything moves: the next older point is taken instead. One that cannot be read is set
// aside with a note, and the next older one taken.
struct Chosen {
  PointFolder point;
  RestorePoint manifest;
};
std::optional<Chosen> ChoosePoint(int version, const ProfileLock& lock, UndoOutcome& out) {
  for (const PointFolder& point : AllRestorePoints(version)) {
    const auto text = FileBytes(Join(point.folder, kManifest));
    const auto manifest = text ? ParseManifest(*text) : std::nullopt;
    const bool ended = lock.Held() && manifest && manifest->locked;
    if (point.unfinished && (!text || (manifest && manifest->result == "pending")) && !ended &&
        StampIsRecent(point.stamp)) {
      out.message = RepairRunningText(out.point.name);
      return std::nullopt;
    }
    if (manifest && manifest->version == version) return Chosen{point, *manifest};
    bool holdsFiles = false;
    for (const AnsiString& entry : FolderEntries(point.folder))
      for (const char* f : WorkspaceFiles) holdsFiles = holdsFiles || SameFileName(entry, f);
    if (point.unfinished && !text && !holdsFiles) continue;
    if (const AnsiString aside = SetAside(point.folder); !aside.empty()) out.setAside.push_back(aside);
  }
  out.result = UndoOutcome::NothingToUndo;
  out.message = NothingToUndoText(out.point.name);
  return std::nullopt;
}

bool Named(const std::vector<AnsiString>& names, const AnsiString& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The values this run has put back, as they were before and after it: those that now read as
// they did before the repair and did not when the run began. The options of a CorelDRAW.ini go
// back when the file the repair wrote goes.
std::vector<OptionValue> ValuesPutBack(int version, const RestorePoint& p, const std::vector<AnsiString>& leftAlone,
                                       bool profileBack) {
  std::vector<OptionValue> back;
  for (const OptionValue& v : p.values) {
    if (!v.written || !v.isText || Named(leftAlone, v.name)) continue;
    if (p.wroteProfile ? !profileBack : CurrentText(version, v) != (v.existed ? std::optional<AnsiString>(v.before) : std::optional<AnsiString>()))
      continue;
    OptionValue turned = v;
    turned.before = v.after;
    turned.existed = true;
    turned.after = v.existed ? v.before : AnsiString();
    turned.existsAfter = v.existed;
    back.push_back(turned);
  }
  return back;
}

}  // namespace

namespace {

// The refusal of a point before anything changes: one that names what a repair never writes, or
// whose folder (or the folder of points) is not the user's to change. Empty when it may be taken.
AnsiString VetPoint(int version, const Chosen& chosen, const AnsiString& workspace) {
  const AnsiString& folder = chosen.point.folder;
  if (const AnsiString problem = PointProblem(version, chosen.point, chosen.manifest, workspace); !problem.empty())
    return ForeignPointText(folder, problem);
  for (const AnsiString& f : {folder, Parent(folder)})
    if (!FolderWritable(f)) return NotWritableText(f, OwnerName(f));
  return {};
}

// Which values go back, worked out before anything changes: a value changed since the repair
// stays as it is (`changed`); one as it was before the repair (a repair that did not finish may
// not have written it, an undo stopped on its way may have put it back) is neither put back nor
// named (`untouched`). Raises the registry's error when one that goes back could not.
void SortValues(int version, const RestorePoint& p, std::vector<AnsiString>& changed, std::vector<AnsiString>& untouched) {
  for (const OptionValue& v : p.values) {
    if (!v.written || p.wroteProfile) continue;
    const auto now = CurrentText(version, v);
    if (v.existed ? now == (v.isText ? v.before : kOtherType) : !now) {
      untouched.push_back(v.name);
      continue;
    }
    if (!now || *now != v.after || !v.isText) {
      changed.push_back(v.name);
      continue;
    }
    ProveWritable(version, v);
  }
}

// The CorelDRAW.ini the repair wrote goes back into the point, unless it was changed since. A
// repair that did not finish may not have written it, and an undo stopped on its way may have
// put the user's own back already: another one there is then the user's. True when this run
// took it; the error's text in `error` when it could not.
bool TakeWrittenProfile(const RestorePoint& p, const AnsiString& ini, const std::optional<std::string>& ours,
                        bool unfinished, UndoOutcome& out, AnsiString& error) {
  if (!p.wroteProfile) return false;
  const auto now = FileBytes(ini);
  const bool iniOurs = now && ours && *now == *ours;
  bool userIniBack = true;
  for (const AnsiString& f : p.files) userIniBack = userIniBack && !(SameFileName(f, "CorelDRAW.ini") && EntryThere(p.folder, f));
  if (now && !iniOurs && !unfinished && !userIniBack) out.changedValues.push_back("CorelDRAW.ini");
  if (iniOurs && !MovePath(ini, Join(p.folder, "CorelDRAW.ini.undone"))) {
    error = CannotMoveText(ini);
    return false;
  }
  return iniOurs;
}

// The files the point holds go back, each beside one made since under a new name. One it does
// not hold never moved (a repair stopped on its way) or is back already (an undo stopped on its
// way); one that is in neither place is missing, and named. The error's text when one would
// not move; `back` lists those that did.
AnsiString MoveFilesBack(const RestorePoint& p, const AnsiString& ws, UndoOutcome& out, std::vector<AnsiString>& back) {
  for (const AnsiString& f : p.files) {
    if (!EntryThere(p.folder, f)) {
      if (!EntryThere(ws, f)) out.missing.push_back(f);
      continue;
    }
    AnsiString target = f;
    if (EntryThere(ws, f)) {
      target = KeptName(ws, f);
      out.keptBoth.push_back(target);
    }
    if (!MovePath(Join(p.folder, f), Join(ws, target))) {
      if (target != f) out.keptBoth.pop_back();
      return CannotMoveText(Join(p.folder, f));
    }
    back.push_back(f);
  }
  return {};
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
  ClearLeftPoints(version);
  const std::optional<Chosen> chosen = ChoosePoint(version, lock, out);
  if (!chosen) {
    if (out.result == UndoOutcome::NothingToUndo) out.message = WithSetAside(out.message, out.setAside);
    return out;
  }
  RestorePoint p = chosen->manifest;
  p.folder = chosen->point.folder;
  out.point.folder = p.folder;
  out.point.time = p.time;
  out.point.workspace = p.workspace;
  const auto refuse = [&](const AnsiString& message) {
    out.result = UndoOutcome::Refused;
    out.message = WithSetAside(message, out.setAside);
    return out;
  };
  if (const AnsiString refusal = VetPoint(version, *chosen, info.Workspace); !refusal.empty()) return refuse(refusal);
  // A repair that landed but could not rename its point is a finished one.
  const bool unfinished = chosen->point.unfinished && p.result != "repaired";
  const AnsiString ws = info.Workspace;

  std::vector<AnsiString> untouched;
  try {
    SortValues(version, p, out.changedValues, untouched);
  } catch (const Exception& e) {
    return refuse(e.Message);
  }
  if (!p.files.empty() && !ForceDirectories(ws)) return refuse(Txt(TextId::ErrorWriteTo, {ws}));
  const AnsiString ini = Join(ws, "CorelDRAW.ini");
  const auto ours = p.wroteProfile ? FileBytes(Join(p.folder, kWrittenProfileCopy)) : std::nullopt;
  AnsiString error;
  bool iniOurs = TakeWrittenProfile(p, ini, ours, unfinished, out, error);
  if (!error.empty()) return refuse(error);

  // From here on every run tells what it changed, whether it ends well or not.
  std::vector<AnsiString> back;
  const auto report = [&](UndoOutcome::Result result, const AnsiString& why) {
    std::vector<AnsiString> leftAlone = out.changedValues;
    leftAlone.insert(leftAlone.end(), untouched.begin(), untouched.end());
    out.point.files = back;
    // The options of a CorelDRAW.ini changed in this run when the file the repair wrote went.
    out.point.values = ValuesPutBack(version, p, leftAlone, iniOurs);
    const bool changed = !back.empty() || !out.point.values.empty() || iniOurs;
    out.result = result == UndoOutcome::Failed && !changed ? UndoOutcome::Refused : result;
    if (result == UndoOutcome::Undone) {
      out.message = unfinished ? UnfinishedUndoneText(p.name, out.keptBoth, out.changedValues)
                               : UndoneText(p.name, out.keptBoth, out.changedValues);
      out.message = WithMissing(out.message, out.missing);
    } else {
      out.message = UndoStoppedText(why, out.point.files, out.point.values);
    }
    out.message = WithSetAside(out.message, out.setAside);
    if (changed || out.result == UndoOutcome::Undone) AppendHistory("undo", out.point, ResultWord(out.result));
    return out;
  };

  // The values first: should they fail, no file has moved.
  if (!p.wroteProfile) {
    try {
      PutValuesBack(version, p.values, out.changedValues);
    } catch (const Exception& e) {
      if (iniOurs && MovePath(Join(p.folder, "CorelDRAW.ini.undone"), ini)) iniOurs = false;
      return report(UndoOutcome::Failed, e.Message);
    }
  }
  if (const AnsiString stuck = MoveFilesBack(p, ws, out, back); !stuck.empty()) return report(UndoOutcome::Failed, stuck);
  // The new CorelDRAW.ini a repair stopped before step 3 left beside the old one goes too.
  const AnsiString stage = ini + kStageSuffix;
  if (ours && FileBytes(stage) == ours) DeleteFile(stage);
  report(UndoOutcome::Undone, {});
  // Logged first, then gone: an undo stopped between the two finds the point empty of the
  // user's files next time, and the log already tells.
  RemovePoint(p.folder);
  return out;
}

void ClearDeadRunLeftovers() {
  if (!DirectoryExists(ProgramDataFolder())) return;
  const ProfileLock lock(std::chrono::milliseconds(0));
  if (!lock.Held()) return;
  for (int n = kFirstVersion; n <= kLastVersion; ++n) {
    const AnsiString& ws = Versions[n].Workspace;
    if (!OptionsInRegistry(n) && !ws.empty()) DeleteFile(Join(ws, "CorelDRAW.ini") + kStageSuffix);
    ClearLeftPoints(n);
  }
}
