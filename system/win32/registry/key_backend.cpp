// TRegistry's key on Windows: a real registry handle, closed with the object. Texts go through
// the W functions, converted from code page 936, so the keys and values are the same on every
// Windows. A 32-bit program sees HKLM\Software through the 32-bit view; a 64-bit build asks
// for that view explicitly.
#include "system/common/registry/registry_backend.h"
#include "system/win32/api.h"

namespace {

uint32_t Sam(uint32_t access) {
  // The view bits are ours to choose: the 32-bit one unless the native one was asked for.
  const uint32_t rights = access & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
  return rights | ((access & KEY_WOW64_64KEY) ? KEY_WOW64_64KEY : KEY_WOW64_32KEY);
}

class HandleKey final : public zreg::Backend {
public:
  HandleKey() = default;
  ~HandleKey() override { Close(); }
  HandleKey(const HandleKey&) = delete;
  HandleKey& operator=(const HandleKey&) = delete;

  bool Open(HKEY root, const AnsiString& path, uint32_t access, bool canCreate) override {
    void* opened = zwin::RegOpen(root, Cp936ToUtf16(path), Sam(access), canCreate);
    if (!opened) return false;
    Close();
    key_ = opened;
    return true;
  }

  std::optional<zreg::Value> Read(const AnsiString& name) override {
    if (!key_) return std::nullopt;
    auto value = zwin::RegQuery(key_, Cp936ToUtf16(name));
    if (!value) return std::nullopt;
    return zreg::Value{value->type, std::move(value->bytes)};
  }

  bool SetString(const AnsiString& name, const AnsiString& value) override {
    return key_ && zwin::RegSetString(key_, Cp936ToUtf16(name), Cp936ToUtf16(value));
  }

  bool DeleteValue(const AnsiString& name) override {
    return key_ && zwin::RegDeleteNamedValue(key_, Cp936ToUtf16(name));
  }

  // The key was opened with the right to set values; the system's registry has nothing more
  // to check before a write.
  bool CanLand() override { return key_ != nullptr; }

  void Close() override {
    zwin::RegClose(key_);
    key_ = nullptr;
  }

private:
  void* key_ = nullptr;
};

}  // namespace

namespace zreg {

std::unique_ptr<Backend> MakeBackend() { return std::make_unique<HandleKey>(); }

// The system's registry keeps each value it sets whole by itself and needs no grouping.
void BeginWriteGroup() {}
void NoteGroupedValue(const AnsiString&) {}
bool EndWriteGroup(AnsiString*) { return true; }

}  // namespace zreg
