// The shell link on Windows: the system's own object, reached through IShellLinkW with the
// program's texts converted from code page 936, so a Chinese target or folder is kept whole
// whatever the system's ANSI code page is.
#include <cstring>
#include <memory>

#include "system/common/shell/com_backend.h"
#include "system/common/shell/shell_link_base.h"
#include "system/win32/api.h"

namespace {

HRESULT CopyOut(HRESULT status, const std::u16string& text, char* buf, int size) {
  if (FAILED(status)) return status;
  if (!buf || size <= 0) return E_INVALIDARG;
  const AnsiString ansi = Utf16ToCp936(text);
  const size_t n = std::min(ansi.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, ansi.data(), n);
  buf[n] = '\0';
  return S_OK;
}

class ShellLink final : public ShellLinkBase {
 public:
  explicit ShellLink(std::unique_ptr<zwin::RealShellLink> real) : real_(std::move(real)) {}

  HRESULT SetArguments(const char* args) override { return args ? real_->SetArguments(Cp936ToUtf16(args)) : E_INVALIDARG; }
  HRESULT SetPath(const char* file) override { return file ? real_->SetPath(Cp936ToUtf16(file)) : E_INVALIDARG; }
  HRESULT SetWorkingDirectory(const char* dir) override {
    return dir ? real_->SetWorkingDirectory(Cp936ToUtf16(dir)) : E_INVALIDARG;
  }
  HRESULT GetArguments(char* buf, int size) override {
    std::u16string text;
    return CopyOut(real_->GetArguments(text), text, buf, size);
  }
  HRESULT GetPath(char* buf, int size) override {
    std::u16string text;
    return CopyOut(real_->GetPath(text), text, buf, size);
  }
  HRESULT GetWorkingDirectory(char* buf, int size) override {
    std::u16string text;
    return CopyOut(real_->GetWorkingDirectory(text), text, buf, size);
  }

  HRESULT Save(LPCOLESTR fileName, BOOL) override {
    if (!fileName) return E_INVALIDARG;
    return real_->Save(fileName);
  }

 private:
  ~ShellLink() override = default;

  std::unique_ptr<zwin::RealShellLink> real_;
};

}  // namespace

ComPtr<IUnknown> CreateShellLinkObject() {
  auto real = std::make_unique<zwin::RealShellLink>();
  // CreateComObject turns an empty object into an error; the system's own reason is lost
  // there, as it would be for any class the table cannot make.
  if (FAILED(real->Status())) return ComPtr<IUnknown>();
  return ComPtr<IUnknown>(static_cast<IShellLinkA*>(new ShellLink(std::move(real))));
}
