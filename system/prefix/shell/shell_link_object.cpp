// The shell link object: holds the three texts the program sets and writes them as a .lnk file
// on the prefix. The file name given to Save is a Windows path; it maps through dosdevices/.
#include "system/prefix/shell/shell_link_object.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "system/common/shell/shell_link_base.h"
#include "system/files.h"
#include "system/prefix/core/atomic_replace.h"
#include "system/prefix/files/path_mapping.h"
#include "system/prefix/shell/lnk_format.h"

namespace {

HRESULT CopyOut(const AnsiString& text, char* buf, int size) {
  if (!buf || size <= 0) return E_INVALIDARG;
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
  return S_OK;
}

HRESULT SaveError(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return STG_E_ACCESSDENIED;
    default:
      return STG_E_WRITEFAULT;
  }
}

class ShellLink final : public ShellLinkBase {
 public:
  HRESULT SetArguments(const char* args) override { return Set(fields_.arguments, args); }
  HRESULT SetPath(const char* file) override {
    if (!file) return E_INVALIDARG;
    fields_.path = file;
    // The link is kept either way; S_FALSE tells that the target is not there (yet), as the
    // system's shell link says it.
    const auto target = WindowsPathToUnix(fields_.path);
    std::error_code ec;
    return target && std::filesystem::exists(*target, ec) ? S_OK : S_FALSE;
  }
  HRESULT SetWorkingDirectory(const char* dir) override { return Set(fields_.workingDir, dir); }
  HRESULT GetArguments(char* buf, int size) override {
    return CopyOut(fields_.arguments.value_or(""), buf, size);
  }
  HRESULT GetPath(char* buf, int size) override { return CopyOut(fields_.path, buf, size); }
  HRESULT GetWorkingDirectory(char* buf, int size) override {
    return CopyOut(fields_.workingDir.value_or(""), buf, size);
  }

  HRESULT Save(LPCOLESTR fileName, BOOL) override {
    if (!fileName) return E_INVALIDARG;
    // Repeated separators name the same file, as on Windows (a folder ending in \ plus \a.lnk). Done on
    // the UTF-16 text: in CP936 a 0x5C byte may be the second half of a character.
    std::u16string name;
    for (const char16_t* p = fileName; *p; ++p)
      if (*p != u'\\' || name.empty() || name.back() != u'\\') name += *p;
    const AnsiString windowsPath = Utf16ToCp936(name);
    // A path without a drive (one starting with a backslash, say) names no file we can place.
    if (TargetDriveLetter(windowsPath) == 0) return STG_E_PATHNOTFOUND;
    // A link planted at the name is replaced, never the file it points to; one leading out of
    // the prefix's drives is refused.
    const std::optional<std::filesystem::path> file = zfiles::MapWindowsPathForReplace(windowsPath);
    if (!file) return zfiles::MapWindowsPath(windowsPath, false) ? STG_E_ACCESSDENIED : STG_E_PATHNOTFOUND;

    ShellLinkFields link = fields_;
    if (const char letter = TargetDriveLetter(link.path)) {
      // The volume as the system sees it; an unmapped drive has no serial.
      link.driveType = GetDriveTypeA(AnsiString(1, letter) + ":\\");
      link.driveSerial = link.driveType <= DRIVE_NO_ROOT_DIR ? 0 : static_cast<uint32_t>(letter) << 24;
    }
    const int err = zfiles::ReplaceFile(*file, BuildShellLinkFile(link));
    return err ? SaveError(err) : S_OK;
  }

 private:
  ~ShellLink() override = default;

  static HRESULT Set(std::optional<AnsiString>& field, const char* text) {
    if (!text) return E_INVALIDARG;
    field = text;
    return S_OK;
  }

  ShellLinkFields fields_;
};

}  // namespace

ComPtr<IUnknown> CreateShellLinkObject() {
  return ComPtr<IUnknown>(static_cast<IShellLinkA*>(new ShellLink));
}
