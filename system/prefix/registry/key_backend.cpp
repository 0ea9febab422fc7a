// TRegistry's key on a prefix: the hive work (backend.h) on the key's root, path and access,
// which it finds again in the hive files at every read and write.
#include "system/common/registry/registry_backend.h"
#include "system/prefix/registry/backend.h"

namespace {

class HiveKey final : public zreg::Backend {
public:
  bool Open(HKEY root, const AnsiString& path, uint32_t access, bool canCreate) override {
    if (!hives_.Open(root, path, access, canCreate)) return false;
    root_ = root;
    path_ = path;
    access_ = access;
    open_ = true;
    return true;
  }

  std::optional<zreg::Value> Read(const AnsiString& name) override {
    if (!open_) return std::nullopt;
    auto value = hives_.Read(root_, path_, access_, name);
    if (!value) return std::nullopt;
    return zreg::Value{value->type, std::move(value->bytes)};
  }

  bool SetString(const AnsiString& name, const AnsiString& value) override {
    return open_ && hives_.SetString(root_, path_, access_, name, value);
  }

  bool DeleteValue(const AnsiString& name) override {
    return open_ && hives_.DeleteValue(root_, path_, access_, name);
  }

  // The hive is wholly understood, its folder has room for it written anew, and a running
  // wineserver answers for the key.
  bool CanLand() override { return open_ && hives_.CanLand(root_, path_, access_); }

  void Close() override { open_ = false; }

private:
  RegistryBackend hives_;
  bool open_ = false;
  HKEY root_ = HKEY_CURRENT_USER;
  AnsiString path_;
  uint32_t access_ = 0;
};

}  // namespace

namespace zreg {

std::unique_ptr<Backend> MakeBackend() { return std::make_unique<HiveKey>(); }

void BeginWriteGroup() { RegistryBackend::BeginGroup(); }
void NoteGroupedValue(const AnsiString& name) { RegistryBackend::NoteGroupedValue(name); }
bool EndWriteGroup(AnsiString* failedValue) { return RegistryBackend::EndGroup(failedValue); }

}  // namespace zreg
