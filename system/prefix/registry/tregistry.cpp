#include "system/registry.h"

#include "system/prefix/registry/backend.h"
#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/key_location.h"

namespace {

// The key text with empty levels dropped ("A\B\" and "A\\B" name A\B, as the registry reads
// them). Split as UTF-16: a CP936 trail byte may be a backslash.
AnsiString NormalizedPath(const AnsiString& path) {
  return Utf16ToCp936(hive::JoinKeyPath(hive::SplitKeyPath(hive::ToUtf16(path)), SIZE_MAX));
}

AnsiString TextOf(const std::string& utf16le) {
  std::u16string text;
  for (size_t i = 0; i + 1 < utf16le.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(static_cast<unsigned char>(utf16le[i]) |
                                             static_cast<unsigned char>(utf16le[i + 1]) << 8);
    if (c == 0) break;
    text += c;
  }
  return Utf16ToCp936(text);
}

}  // namespace

TRegistry::TRegistry(uint32_t access) : Access(access) {}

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
  const bool absolute = !key.empty() && key[0] == '\\';
  AnsiString path;
  if (absolute) path = key.substr(1);
  else if (hasCurrent_) path = currentPath_ + "\\" + key;
  else path = key;
  path = NormalizedPath(path);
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
  if (!value || value->bytes.empty()) return AnsiString();
  if (value->type == REG_SZ || value->type == REG_EXPAND_SZ) return TextOf(value->bytes);
  throw ERegistryException(FormatMessage1("Invalid data type for '%s'", name));
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
  if (!hasCurrent_ || !currentWritable_ || !Backend().SetString(root_, currentPath_, Access, name, value))
    throw ERegistryException(FormatMessage1("Failed to set data for '%s'", name));
}

bool TRegistry::ValueExists(const AnsiString& name) {
  return hasCurrent_ && Backend().Read(root_, currentPath_, Access, name).has_value();
}

void TRegistry::CloseKey() {
  hasCurrent_ = false;
  currentPath_.clear();
  currentWritable_ = false;
}
