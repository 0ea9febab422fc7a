#include "system/prefix/registry/backend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "system/prefix/core/atomic_replace.h"
#include "system/prefix.h"
#include "system/prefix/registry/hive_edit.h"
#include "system/prefix/registry/hive_index.h"
#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/key_location.h"
#include "system/prefix/registry/wineserver.h"

namespace {

constexpr uint32_t kWriteAccess = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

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

// Lets `edit` change the hive's current text and puts the result in place. The edit may
// decline (nothing to change). Refused when any line of the hive is not understood. The text
// written is indexed at once for the look-ups that follow.
//
// Other writers: another window of ours waits for the folder lock; a hive that Wine or regedit
// saved after we read it is read again and the edit made anew, never written over. A wineserver
// that started while we wrote may have read the hive before our rename and would save its copy
// over ours; then `throughServer` tells it the same change.
bool EditHive(const std::filesystem::path& prefix, const std::filesystem::path& file,
              const std::function<std::optional<std::string>(const hive::HiveIndex&)>& edit,
              const std::function<bool()>& throughServer) {
  const zfiles::FolderLock lock(file.parent_path());
  for (int attempt = 0; attempt < 5; ++attempt) {
    struct stat read;
    if (::stat(file.c_str(), &read) != 0) return false;
    const auto index = hive::LoadHive(file);
    if (!index || !index->Understood()) return false;
    std::optional<std::string> changed = edit(*index);
    if (!changed) return true;
    const int err = zfiles::ReplaceFile(file, *changed, [&] {
      struct stat now;
      return ::stat(file.c_str(), &now) == 0 && SameFile(now, read);
    });
    if (err == ESTALE) continue;
    if (err != 0) return false;
    const auto fresh = hive::HiveIndex::FromBytes(std::move(*changed));
    if (fresh) fresh->MarkUnderstood();
    hive::StoreHive(file, fresh);
    return !hive::WineserverRunning(prefix) || throughServer();
  }
  return false;
}

// `wine reg <verb>` for a key of a root, in the view the access asks for.
std::vector<std::string> RegArgs(const std::filesystem::path& prefix, const char* verb, HKEY root,
                                 const AnsiString& path, uint32_t access) {
  const std::string rootName = root == HKEY_LOCAL_MACHINE ? "HKLM" : "HKCU";
  std::vector<std::string> args{"reg", verb, rootName + "\\" + Cp936ToUtf8(path)};
  if (root == HKEY_LOCAL_MACHINE) {
    const auto machine = hive::LoadHive(prefix / "system.reg");
    if (access & KEY_WOW64_64KEY) args.push_back("/reg:64");
    else if (machine && machine->Win64()) args.push_back("/reg:32");
  }
  return args;
}

// While a server runs, its copy of the registry is the one that counts: a key deleted there a
// moment ago is still in the file until the server saves.
bool ServerHasKey(const std::filesystem::path& prefix, HKEY root, const AnsiString& path, uint32_t access) {
  return hive::RunWine(prefix, RegArgs(prefix, "query", root, path, access));
}

bool ServerCreateKey(const std::filesystem::path& prefix, HKEY root, const AnsiString& path, uint32_t access) {
  auto args = RegArgs(prefix, "add", root, path, access);
  args.push_back("/f");
  return hive::RunWine(prefix, args);
}

// `reg add` would make a missing key, and keys are only made when asked for: the key must
// exist for the server first.
bool ServerSetString(const std::filesystem::path& prefix, HKEY root, const AnsiString& path, uint32_t access,
                     const AnsiString& name, const AnsiString& text) {
  if (!ServerHasKey(prefix, root, path, access)) return false;
  auto args = RegArgs(prefix, "add", root, path, access);
  args.push_back("/f");
  if (name.empty()) {
    args.push_back("/ve");
  } else {
    args.push_back("/v");
    args.push_back(Cp936ToUtf8(name));
  }
  for (const char* a : {"/t", "REG_SZ", "/d"}) args.push_back(a);
  args.push_back(Cp936ToUtf8(text));
  return hive::RunWine(prefix, args);
}

}  // namespace

bool RegistryBackend::Open(HKEY root, const AnsiString& path, uint32_t access, bool canCreate) {
  const auto prefix = PrefixPath();
  if (!prefix) return false;
  const auto place = Place(*prefix, root, path, access);
  if (!place) return false;
  if (place->exists) {
    if (!(access & kWriteAccess)) return true;
    if (!CanWrite(place->file)) return false;
    return !hive::WineserverRunning(*prefix) || ServerHasKey(*prefix, root, path, access);
  }

  // A hive that is not there is never made: that is Wine's job when it sets up a prefix.
  if (!canCreate || !std::filesystem::exists(place->file) || !CanWrite(place->file)) return false;
  const auto create = [&] { return ServerCreateKey(*prefix, root, path, access); };
  if (hive::WineserverRunning(*prefix)) return create();
  return EditHive(
      *prefix, place->file,
      [&](const hive::HiveIndex& fresh) { return hive::AddKey(fresh, place->path, hive::StampNow()); }, create);
}

std::optional<hive::ValueData> RegistryBackend::Read(HKEY root, const AnsiString& path, uint32_t access,
                                                     const AnsiString& name) {
  const auto prefix = PrefixPath();
  if (!prefix) return std::nullopt;
  const auto place = Place(*prefix, root, path, access);
  if (!place || !place->exists) return std::nullopt;
  const auto index = hive::LoadHive(place->file);
  if (!index) return std::nullopt;
  const auto key = index->Find(hive::FoldKeyPath(place->path, place->path.size()));
  return index->FindValue(key, hive::FoldForCompare(hive::ToUtf16(name), false));
}

bool RegistryBackend::SetString(HKEY root, const AnsiString& path, uint32_t access, const AnsiString& name,
                                const AnsiString& value) {
  const auto prefix = PrefixPath();
  if (!prefix) return false;
  const auto place = Place(*prefix, root, path, access);
  if (!place || !CanWrite(place->file)) return false;
  // The text ends at its first NUL, as the string an ANSI program passes does.
  const AnsiString text = value.substr(0, value.find('\0'));

  const auto throughServer = [&] { return ServerSetString(*prefix, root, path, access, name, text); };
  // A running server may hold the key in memory only (made since its last save).
  if (hive::WineserverRunning(*prefix)) return throughServer();
  if (!place->exists) return false;
  return EditHive(
      *prefix, place->file,
      [&](const hive::HiveIndex& fresh) -> std::optional<std::string> {
        return hive::SetStringValue(fresh, place->path, hive::ToUtf16(name), hive::ToUtf16(text), hive::StampNow());
      },
      throughServer);
}
