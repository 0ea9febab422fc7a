#include "system/prefix/registry/backend.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "system/prefix.h"
#include "system/prefix/registry/atomic_file.h"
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

// Both the file and its folder: the file is replaced by a rename. As for profile files, one
// without any write bit is read-only, even to root.
bool Writable(const std::filesystem::path& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 && access(p.c_str(), W_OK) == 0;
}

bool CanWrite(const std::filesystem::path& file) { return Writable(file) && Writable(file.parent_path()); }

// Lets `edit` change the hive's current text and puts the result in place. The edit may
// decline (nothing to change). Refused when any line of the hive is not understood. The text
// written is indexed at once for the look-ups that follow.
bool EditHive(const std::filesystem::path& file,
              const std::function<std::optional<std::string>(const hive::HiveIndex&)>& edit) {
  const auto index = hive::LoadHive(file);
  if (!index || !index->Understood()) return false;
  std::optional<std::string> changed = edit(*index);
  if (!changed) return true;
  if (!hive::ReplaceFileAtomically(file, *changed)) return false;
  const auto fresh = hive::HiveIndex::FromBytes(std::move(*changed));
  if (fresh) fresh->MarkUnderstood();
  hive::StoreHive(file, fresh);
  return true;
}

// `wine reg add` for a key of a root, in the view the access asks for.
std::vector<std::string> RegAddArgs(const std::filesystem::path& prefix, HKEY root, const AnsiString& path,
                                    uint32_t access) {
  const std::string rootName = root == HKEY_LOCAL_MACHINE ? "HKLM" : "HKCU";
  std::vector<std::string> args{"reg", "add", rootName + "\\" + Cp936ToUtf8(path), "/f"};
  if (root == HKEY_LOCAL_MACHINE) {
    const auto machine = hive::LoadHive(prefix / "system.reg");
    if (access & KEY_WOW64_64KEY) args.push_back("/reg:64");
    else if (machine && machine->Win64()) args.push_back("/reg:32");
  }
  return args;
}

}  // namespace

bool RegistryBackend::Open(HKEY root, const AnsiString& path, uint32_t access, bool canCreate) {
  const auto prefix = PrefixPath();
  if (!prefix) return false;
  const auto place = Place(*prefix, root, path, access);
  if (!place) return false;
  if (place->exists) return !(access & kWriteAccess) || CanWrite(place->file);

  // A hive that is not there is never made: that is Wine's job when it sets up a prefix.
  if (!canCreate || !std::filesystem::exists(place->file) || !CanWrite(place->file)) return false;
  if (hive::WineserverRunning(*prefix)) return hive::RunWine(*prefix, RegAddArgs(*prefix, root, path, access));
  return EditHive(place->file, [&](const hive::HiveIndex& fresh) {
    return hive::AddKey(fresh, place->path, hive::StampNow());
  });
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

  // A running server may hold the key in memory only (made since its last save).
  if (hive::WineserverRunning(*prefix)) {
    auto args = RegAddArgs(*prefix, root, path, access);
    if (name.empty()) {
      args.push_back("/ve");
    } else {
      args.push_back("/v");
      args.push_back(Cp936ToUtf8(name));
    }
    for (const char* a : {"/t", "REG_SZ", "/d"}) args.push_back(a);
    args.push_back(Cp936ToUtf8(text));
    return hive::RunWine(*prefix, args);
  }
  if (!place->exists) return false;
  return EditHive(place->file, [&](const hive::HiveIndex& fresh) -> std::optional<std::string> {
    return hive::SetStringValue(fresh, place->path, hive::ToUtf16(name), hive::ToUtf16(text), hive::StampNow());
  });
}
