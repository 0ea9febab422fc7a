/*
 * TRegistry keeps only the current root, the normalized path and whether it may write. Each read
 * and write goes to a RegistryBackend, made on first use, with that root, path and access.
 * RegistryWriteGroup brackets writes in a backend group. Commit ends the group and throws on
 * failure; the destructor ends it silently.
 */
#include "system/registry.h"

#include "system/common/registry/registry_text.h"
#include "system/prefix/registry/backend.h"
#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/key_location.h"

namespace {

// The key text with empty levels dropped ("A\B\" and "A\\B" name A\B, as the registry reads
// them). Split as UTF-16: a CP936 trail byte may be a backslash.
AnsiString NormalizedPath(const AnsiString& path) {
  // SIZE_MAX joins every level.
  return Utf16ToCp936(hive::JoinKeyPath(hive::SplitKeyPath(hive::ToUtf16(path)), SIZE_MAX));
}

}  // namespace

TRegistry::TRegistry(uint32_t access) : Access(access) {}

RegistryWriteGroup::RegistryWriteGroup() { RegistryBackend::BeginGroup(); }

RegistryWriteGroup::~RegistryWriteGroup() {
  // Without Commit the group is still ended, but a failure is not reported.
  if (open_) RegistryBackend::EndGroup(nullptr);
}

void RegistryWriteGroup::Commit() {
  if (!open_) return;
  // Cleared before ending, so the destructor does not end the group a second time.
  open_ = false;
  AnsiString value;
  if (!RegistryBackend::EndGroup(&value)) throw ERegistryException(FormatMessage1("Failed to set data for '%s'", value));
}

TRegistry::~TRegistry() { CloseKey(); }

RegistryBackend& TRegistry::Backend() {
  if (!backend_) backend_ = std::make_unique<RegistryBackend>();
  return *backend_;
}

void TRegistry::RootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
  const AnsiString path = NormalizedPath(zreg::RequestedPath(key, hasCurrent_, currentPath_));
  // The backend is opened before CloseKey, so a failed open leaves the previous key current, along
  // with the base that relative paths resolve against.
  if (!Backend().Open(root_, path, Access, canCreate)) return false;
  CloseKey();
  hasCurrent_ = true;
  currentPath_ = path;
  currentWritable_ = (Access & KEY_SET_VALUE) != 0;
  return true;
}

AnsiString TRegistry::ReadString(const AnsiString& name) {
  if (!hasCurrent_) return AnsiString();
  const auto value = Backend().Read(root_, currentPath_, Access, name);
  // A missing value, or one with no bytes, reads as empty whatever its type. Other non-string data
  // throws.
  if (!value || value->bytes.empty()) return AnsiString();
  if (value->type == REG_SZ || value->type == REG_EXPAND_SZ) return zreg::StringValueText(value->bytes);
  throw ERegistryException(FormatMessage1("Invalid data type for '%s'", name));
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
  if (!hasCurrent_ || !currentWritable_ || !Backend().SetString(root_, currentPath_, Access, name, value))
    throw ERegistryException(FormatMessage1("Failed to set data for '%s'", name));
  // The name is noted only after a successful set, so the group can name it if the group fails.
  RegistryBackend::NoteGroupedValue(name);
}

bool TRegistry::ValueExists(const AnsiString& name) {
  return hasCurrent_ && Backend().Read(root_, currentPath_, Access, name).has_value();
}

bool TRegistry::DeleteValue(const AnsiString& name) {
  return hasCurrent_ && currentWritable_ && Backend().DeleteValue(root_, currentPath_, Access, name);
}

bool TRegistry::CanWriteValues() { return hasCurrent_ && currentWritable_ && Backend().CanLand(root_, currentPath_, Access); }

void TRegistry::CloseKey() {
  hasCurrent_ = false;
  currentPath_.clear();
  currentWritable_ = false;
}
