// TRegistry over the Windows registry functions. Texts go through the W functions, converted
// from code page 936, so the keys and values are the same on every Windows. A 32-bit program
// sees HKLM\Software through the 32-bit view; a 64-bit build asks for that view explicitly.
#include "system/registry.h"

#include "system/common/registry/registry_text.h"
#include "system/win32/api.h"
#include "system/win32/registry/backend.h"

namespace {

// The key text with empty levels dropped ("A\B\" and "A\\B" name A\B, as the registry reads
// them). Split as UTF-16: a CP936 trail byte may be a backslash.
std::u16string NormalizedPath(const AnsiString& path) {
  const std::u16string text = Cp936ToUtf16(path);
  std::u16string out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u'\\', start);
    if (end == std::u16string::npos) end = text.size();
    if (end > start) {
      if (!out.empty()) out += u'\\';
      out.append(text, start, end - start);
    }
    start = end + 1;
  }
  return out;
}

uint32_t Sam(uint32_t access) {
  // The view bits are ours to choose: the 32-bit one unless the native one was asked for.
  const uint32_t rights = access & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
  return rights | ((access & KEY_WOW64_64KEY) ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
}

}  // namespace

void RegistryBackend::Reset(void* key) {
  zwin::RegClose(key_);
  key_ = key;
}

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
  const std::u16string wide = NormalizedPath(zreg::RequestedPath(key, hasCurrent_, currentPath_));
  void* opened = zwin::RegOpen(root_, wide, Sam(Access), canCreate);
  if (!opened) return false;
  Backend().Reset(opened);
  hasCurrent_ = true;
  currentPath_ = Utf16ToCp936(wide);
  currentWritable_ = (Access & KEY_SET_VALUE) != 0;
  return true;
}

AnsiString TRegistry::ReadString(const AnsiString& name) {
  if (!hasCurrent_) return AnsiString();
  const auto value = zwin::RegQuery(Backend().Current(), Cp936ToUtf16(name));
  if (!value || value->bytes.empty()) return AnsiString();
  if (value->type == REG_SZ || value->type == REG_EXPAND_SZ) return zreg::StringValueText(value->bytes);
  throw ERegistryException(FormatMessage1("Invalid data type for '%s'", name));
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
  if (!hasCurrent_ || !currentWritable_ ||
      !zwin::RegSetString(Backend().Current(), Cp936ToUtf16(name), Cp936ToUtf16(value)))
    throw ERegistryException(FormatMessage1("Failed to set data for '%s'", name));
}

bool TRegistry::ValueExists(const AnsiString& name) {
  return hasCurrent_ && zwin::RegQuery(Backend().Current(), Cp936ToUtf16(name)).has_value();
}

bool TRegistry::DeleteValue(const AnsiString& name) {
  return hasCurrent_ && currentWritable_ && zwin::RegDeleteNamedValue(Backend().Current(), Cp936ToUtf16(name));
}

// The key was opened with the right to set values; the system's registry has nothing more to
// check before a write.
bool TRegistry::CanWriteValues() { return hasCurrent_ && currentWritable_; }

void TRegistry::CloseKey() {
  if (backend_) backend_->Reset(nullptr);
  hasCurrent_ = false;
  currentPath_.clear();
  currentWritable_ = false;
}

// The system's registry keeps each value it sets whole by itself and needs no grouping.
RegistryWriteGroup::RegistryWriteGroup() = default;
RegistryWriteGroup::~RegistryWriteGroup() = default;
void RegistryWriteGroup::Commit() { open_ = false; }
