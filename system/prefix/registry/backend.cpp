#include "system/prefix/registry/backend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <map>
#include <vector>

#include "system/prefix/core/atomic_replace.h"
#include "system/prefix/prefix.h"
#include "system/prefix/registry/hive_edit.h"
#include "system/prefix/registry/hive_index.h"
#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/key_location.h"
#include "system/prefix/registry/server_registry.h"
#include "system/prefix/registry/wineserver.h"
#include "system/texts.h"

namespace {

constexpr uint32_t kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Whether a write may go ahead, and how: `through` when a server runs that we can talk to,
// refused with the reason when one runs that we cannot reach (it would save its own copy of
// the hive over ours when it ends, and a `wine` of ours would start a second server).
struct ServerRoute {
  bool through = false;
};

ServerRoute RouteFor(const std::filesystem::path& prefix) {
  const hive::Wineservers servers = hive::FindWineservers(prefix);
  if (servers.running && !servers.reachable)
    throw ERegistryException(Txt(TextId::WineRunning));
  return {servers.running};
}

std::optional<hive::KeyPlace> Place(const std::filesystem::path& prefix, HKEY root, const AnsiString& path,
                                    uint32_t access) {
  return hive::Locate(prefix, root, hive::SplitKeyPath(hive::ToUtf16(path)), (access & KEY_WOW64_64KEY) != 0);
}

// Both the file and its folder: the file is replaced by a rename.
bool CanWrite(const std::filesystem::path& file) {
  return zfiles::Writable(file) && zfiles::Writable(file.parent_path());
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

using HiveEdit = std::function<std::optional<hive::HiveIndex::BlockEdit>(const hive::HiveIndex&)>;

// The edits of an open write group, per hive file: a view of the hive with them made (the hive
// itself is not copied; it is written with them once, when the group ends), and the edits
// themselves, to be made anew should another writer replace the hive meanwhile.
struct HeldHive {
  std::filesystem::path prefix;
  struct stat base {};  // the file the edits were first made on
  std::shared_ptr<const hive::HiveIndex> index;
  std::vector<HiveEdit> edits;
  std::vector<std::function<bool()>> throughServer;
};

struct WriteGroup {
  int depth = 0;
  std::map<std::filesystem::path, HeldHive> hives;
  std::optional<AnsiString> firstValue;
};
WriteGroup group;

bool HoldEdit(const std::filesystem::path& prefix, const std::filesystem::path& file, const HiveEdit& edit,
              const std::function<bool()>& throughServer) {
  auto it = group.hives.find(file);
  if (it == group.hives.end()) {
    HeldHive h;
    h.prefix = prefix;
    if (::stat(file.c_str(), &h.base) != 0) return false;
    h.index = hive::LoadHive(file);
    if (!h.index || !h.index->Understood()) return false;
    it = group.hives.emplace(file, std::move(h)).first;
  }
  HeldHive& h = it->second;
  std::optional<hive::HiveIndex::BlockEdit> changed = edit(*h.index);
  if (!changed) return true;
  h.index = hive::HiveIndex::Edited(h.index, std::move(*changed));
  hive::HoldHive(file, h.index);
  h.edits.push_back(edit);
  h.throughServer.push_back(throughServer);
  return true;
}

// Writes a hive's held text in one replacement, or, when another writer replaced the hive since
// the group first read it, makes the held edits anew on the hive as it is now.
bool LandHeld(const std::filesystem::path& file, const HeldHive& h) {
  hive::ReleaseHive(file);
  if (h.edits.empty()) return true;
  {
    const hive::Wineservers servers = hive::FindWineservers(h.prefix);
    if (servers.running && !servers.reachable) return false;
  }
  const zfiles::FolderLock lock(file.parent_path());
  struct stat read = h.base;
  std::shared_ptr<const hive::HiveIndex> text = h.index;
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt > 0) {
      if (::stat(file.c_str(), &read) != 0) return false;
      text = hive::LoadHive(file);
      if (!text || !text->Understood()) return false;
      for (const HiveEdit& edit : h.edits)
        if (std::optional<hive::HiveIndex::BlockEdit> changed = edit(*text))
          text = hive::HiveIndex::Edited(text, std::move(*changed));
    }
    zfiles::FileIdentity placed;
    const int err = zfiles::ReplaceFile(
        file, text->Pieces(),
        [&] {
          struct stat now;
          return ::stat(file.c_str(), &now) == 0 && SameFile(now, read);
        },
        &placed);
    if (err == ESTALE) continue;
    if (err != 0) return false;
    const hive::Wineservers servers = hive::FindWineservers(h.prefix);
    // The look is one moment: a server that read the old hive may have ended between our
    // rename and it, saving its copy over ours. Ours must still be the file there; if it is
    // not and no server runs now, the hive is read again and the edits made anew. Only then
    // does our text stand for the file in the look-ups that follow.
    if (zfiles::IdentityOf(file) != placed) {
      if (!servers.running) continue;
    } else {
      hive::StoreHive(file, text);
    }
    if (!servers.running) return true;
    // One that cannot be reached started meanwhile: our values may not last; say so.
    if (!servers.reachable) return false;
    for (const auto& tell : h.throughServer)
      if (!tell()) return false;
    return true;
  }
  return false;
}

// Lets `edit` change the hive's current text and puts the result in place. The edit may
// decline (nothing to change). Refused when any line of the hive is not understood. The view
// written stands for the new file in the look-ups that follow, so that it is not read again.
//
// Other writers: another window of ours waits for the folder lock while we replace the hive; a
// hive that it, Wine or regedit saved after we read it is read again and the edit made anew,
// never written over. A wineserver that started while we wrote may have read the hive before
// our rename and would save its copy over ours; then `throughServer` tells it the same change.
bool EditHive(const std::filesystem::path& prefix, const std::filesystem::path& file,
              const HiveEdit& edit,
              const std::function<bool()>& throughServer) {
  if (group.depth > 0) return HoldEdit(prefix, file, edit, throughServer);
  // A write of its own lands at once: a group of one.
  RegistryBackend::BeginGroup();
  const bool held = HoldEdit(prefix, file, edit, throughServer);
  return RegistryBackend::EndGroup(nullptr) && held;
}

}  // namespace

bool RegistryBackend::Open(HKEY root, const AnsiString& path, uint32_t access, bool canCreate) {
  const auto prefix = PrefixPath();
  if (!prefix) return false;
  const auto place = Place(*prefix, root, path, access);
  if (!place) return false;
  if (!(access & kWriteAccess)) {
    if (const auto served = hive::ServerKey(*prefix, root, path, access)) return served->exists;
    return place->exists;
  }
  if (place->exists) {
    if (!CanWrite(place->file)) return false;
    return !RouteFor(*prefix).through || hive::ServerHasKey(*prefix, root, path, access);
  }
  // A key the running server made since it last saved.
  if (RouteFor(*prefix).through && CanWrite(place->file) && hive::ServerHasKey(*prefix, root, path, access)) return true;

  // A hive that is not there is never made: that is Wine's job when it sets up a prefix.
  if (!canCreate || !std::filesystem::exists(place->file) || !CanWrite(place->file)) return false;
  // By value: in a write group the edit may be made again when the group ends.
  const auto create = [prefix = *prefix, root, path, access] { return hive::ServerCreateKey(prefix, root, path, access); };
  if (RouteFor(*prefix).through) return create();
  return EditHive(
      *prefix, place->file,
      [key = place->path](const hive::HiveIndex& fresh) { return hive::AddKeyEdit(fresh, key, hive::StampNow()); }, create);
}

std::optional<hive::ValueData> RegistryBackend::Read(HKEY root, const AnsiString& path, uint32_t access,
                                                     const AnsiString& name) {
  const auto prefix = PrefixPath();
  if (!prefix) return std::nullopt;
  // While a server runs, what it holds; the file may be older.
  if (const auto served = hive::ServerKey(*prefix, root, path, access)) {
    if (!served->exists) return std::nullopt;
    return hive::HiveIndex::FindValue(served->sections, hive::FoldForCompare(hive::ToUtf16(name), false));
  }
  const auto place = Place(*prefix, root, path, access);
  if (!place || !place->exists) return std::nullopt;
  const auto index = hive::LoadHive(place->file);
  if (!index) return std::nullopt;
  const auto key = index->Lookup(hive::FoldKeyPath(place->path, place->path.size()));
  return hive::HiveIndex::FindValue(key, hive::FoldForCompare(hive::ToUtf16(name), false));
}

bool RegistryBackend::SetString(HKEY root, const AnsiString& path, uint32_t access, const AnsiString& name,
                                const AnsiString& value) {
  const auto prefix = PrefixPath();
  if (!prefix) return false;
  const auto place = Place(*prefix, root, path, access);
  if (!place || !CanWrite(place->file)) return false;
  // The text ends at its first NUL, as the string an ANSI program passes does.
  const AnsiString text = value.substr(0, value.find('\0'));

  const auto throughServer = [prefix = *prefix, root, path, access, name, text] {
    return hive::ServerSetString(prefix, root, path, access, name, text);
  };
  // A running server may hold the key in memory only (made since its last save).
  if (RouteFor(*prefix).through) return throughServer();
  if (!place->exists) return false;
  return EditHive(
      *prefix, place->file,
      [key = place->path, n = hive::ToUtf16(name), t = hive::ToUtf16(text)](
          const hive::HiveIndex& fresh) -> std::optional<hive::HiveIndex::BlockEdit> {
        return hive::SetStringValueEdit(fresh, key, n, t, hive::StampNow());
      },
      throughServer);
}

void RegistryBackend::BeginGroup() { ++group.depth; }

void RegistryBackend::NoteGroupedValue(const AnsiString& name) {
  if (group.depth > 0 && !group.firstValue) group.firstValue = name;
}

bool RegistryBackend::EndGroup(AnsiString* failedValue) {
  if (group.depth == 0 || --group.depth > 0) return true;
  WriteGroup ended = std::move(group);
  group = WriteGroup{};
  bool landed = true;
  for (const auto& [file, held] : ended.hives) landed = LandHeld(file, held) && landed;
  if (!landed && failedValue) *failedValue = ended.firstValue.value_or(AnsiString());
  return landed;
}

bool RegistryBackend::DeleteValue(HKEY root, const AnsiString& path, uint32_t access, const AnsiString& name) {
  const auto prefix = PrefixPath();
  if (!prefix) return false;
  const auto place = Place(*prefix, root, path, access);
  if (!place || !CanWrite(place->file)) return false;
  const auto throughServer = [prefix = *prefix, root, path, access, name] {
    return hive::ServerDeleteValue(prefix, root, path, access, name);
  };
  if (RouteFor(*prefix).through) return throughServer();
  if (!place->exists || !Read(root, path, access, name)) return false;
  return EditHive(
      *prefix, place->file,
      [key = place->path, n = hive::ToUtf16(name)](const hive::HiveIndex& fresh) {
        return hive::RemoveValueEdit(fresh, key, n, hive::StampNow());
      },
      throughServer);
}

bool RegistryBackend::CanLand(HKEY root, const AnsiString& path, uint32_t access) {
  const auto prefix = PrefixPath();
  if (!prefix) return false;
  const auto place = Place(*prefix, root, path, access);
  if (!place || !place->exists || !CanWrite(place->file)) return false;
  // A running server takes the write: it must answer for the key now (one that cannot be
  // reached refuses with the reason).
  if (RouteFor(*prefix).through) return hive::ServerHasKey(*prefix, root, path, access);
  const auto index = hive::LoadHive(place->file);
  if (!index || !index->Understood()) return false;
  // Room for the hive as it will be written: its text and a margin for the new values are
  // written beside it and flushed, then given up before the rename, so a full disk shows now.
  std::vector<std::string_view> pieces = index->Pieces();
  static const std::string margin(4096, '\n');
  pieces.push_back(margin);
  return zfiles::ReplaceFile(place->file, pieces, [] { return false; }) == ESTALE;
}
