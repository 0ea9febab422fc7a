// TRegistry's own state, the same on every backend: the root, the current key and its path,
// relative and absolute opens, and what a read or a write raises. The key itself is the
// backend's (registry_backend.h).
#include "system/common/registry/registry_backend.h"
#include "system/common/registry/registry_text.h"
#include "system/registry.h"
#include "system/texts.h"

namespace {

// The key text with empty levels dropped ("A\B\" and "A\\B" name A\B, as the registry reads
// them). Split as UTF-16: a CP936 trail byte may be a backslash.
AnsiString NormalizedPath(const AnsiString& path) {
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
  return Utf16ToCp936(out);
}

}  // namespace

TRegistry::TRegistry(uint32_t access) : Access(access) {}

TRegistry::~TRegistry() { CloseKey(); }

zreg::Backend& TRegistry::Backend() {
  if (!backend_) backend_ = zreg::MakeBackend();
  return *backend_;
}

void TRegistry::RootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
  const AnsiString path = NormalizedPath(zreg::RequestedPath(key, hasCurrent_, currentPath_));
  if (!Backend().Open(root_, path, Access, canCreate)) return false;
  hasCurrent_ = true;
  currentPath_ = path;
  currentWritable_ = (Access & KEY_SET_VALUE) != 0;
  return true;
}

AnsiString TRegistry::ReadString(const AnsiString& name) {
  if (!hasCurrent_) return AnsiString();
  const auto value = Backend().Read(name);
  if (!value || value->bytes.empty()) return AnsiString();
  if (value->type == REG_SZ || value->type == REG_EXPAND_SZ) return zreg::StringValueText(value->bytes);
  throw ERegistryException(Txt(TextId::ErrorDataType, {name}));
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
  if (!hasCurrent_ || !currentWritable_ || !Backend().SetString(name, value))
    throw ERegistryException(Txt(TextId::ErrorSetData, {name}));
  zreg::NoteGroupedValue(name);
}

bool TRegistry::ValueExists(const AnsiString& name) { return hasCurrent_ && Backend().Read(name).has_value(); }

bool TRegistry::DeleteValue(const AnsiString& name) {
  return hasCurrent_ && currentWritable_ && Backend().DeleteValue(name);
}

bool TRegistry::CanWriteValues() { return hasCurrent_ && currentWritable_ && Backend().CanLand(); }

void TRegistry::CloseKey() {
  if (backend_) backend_->Close();
  hasCurrent_ = false;
  currentPath_.clear();
  currentWritable_ = false;
}

RegistryWriteGroup::RegistryWriteGroup() { zreg::BeginWriteGroup(); }

RegistryWriteGroup::~RegistryWriteGroup() {
  if (open_) zreg::EndWriteGroup(nullptr);
}

void RegistryWriteGroup::Commit() {
  if (!open_) return;
  open_ = false;
  AnsiString value;
  if (!zreg::EndWriteGroup(&value)) throw ERegistryException(Txt(TextId::ErrorSetData, {value}));
}
