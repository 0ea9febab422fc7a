// Windows paths from the registry mapped onto a prefix, and shell links saved under them. The
// prefix holds the traps a path may meet: links out of every drive, a link loop, drive letters
// that point at each other. Whatever the text, the Unix file it maps to holds no "." or ".."
// step and lies inside a drive's folder, never in the folder no drive maps; a link is only
// ever written there.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "system/codepage.h"
#include "system/comobj.h"
#include "system/files.h"
#include "system/prefix/files/drives.h"
#include "system/prefix/shell/shell_link_object.h"

namespace fs = std::filesystem;

namespace {

struct Layout {
  fs::path outside;  // mapped by no drive
  fs::path drives[3];  // c:, g:, h: (h: is a link inside drive_c)
};

const Layout& Setup() {
  static const Layout layout = [] {
    const fs::path& prefix = fuzz::Prefix();
    Layout l;
    l.outside = prefix / "outside";
    const fs::path c = prefix / "drive_c";
    fs::create_directories(l.outside / "deeper");
    std::ofstream(l.outside / "secret") << "x";
    fs::create_directories(c / "Data" / u8"\uFFFD");   // what an invalid CP936 byte becomes
    fs::create_directories(c / u8"绘影通" / "Workspace");
    fs::create_directories(c / u8"乗");                // a trail byte 0x5C
    std::ofstream(c / "Data" / "file.txt") << "x";
    fs::create_directory_symlink(l.outside, c / "out");
    fs::create_directory_symlink("Data", c / "in");
    fs::create_symlink("loop2", c / "loop1");
    fs::create_symlink("loop1", c / "loop2");
    fs::create_directories(prefix / "drive_g");
    fs::create_directory_symlink("../drive_g", prefix / "dosdevices" / "g:");
    fs::create_directory_symlink("../drive_c/Data", prefix / "dosdevices" / "h:");
    fs::create_symlink("e:", prefix / "dosdevices" / "d:");
    fs::create_symlink("d:", prefix / "dosdevices" / "e:");
    fs::create_symlink("f:", prefix / "dosdevices" / "f:");
    l.drives[0] = fs::canonical(c);
    l.drives[1] = fs::canonical(prefix / "drive_g");
    l.drives[2] = fs::canonical(c / "Data");
    return l;
  }();
  return layout;
}

void CheckConfined(const fs::path& mapped) {
  const Layout& l = Setup();
  for (const fs::path& part : mapped) FUZZ_CHECK(part != "." && part != "..");
  std::error_code ec;
  const fs::path real = fs::weakly_canonical(mapped, ec);
  // A name longer than the file system allows reaches nothing at all.
  if (ec == std::errc::filename_too_long) return;
  FUZZ_CHECK(!ec);
  FUZZ_CHECK(!zfiles::IsInside(real, fs::canonical(l.outside)));
  bool inDrive = false;
  for (const fs::path& d : l.drives) inDrive = inDrive || zfiles::IsInside(real, d);
  FUZZ_CHECK(inDrive);
}

AnsiString PathText(FuzzedDataProvider& in) {
  static const char* const kPieces[] = {"C:", "c:", "G:", "H:", "D:", "Q:", "\\", "/", "..", ".", "Data",
                                        "out", "in", "loop1", "secret", "file.txt", "\x81", "\xC0", "\\\\srv\\",
                                        "\xbb\xe6\xd3\xb0\xcd\xa8", "\x81\x5c", " ", "Workspace", "x.lnk"};
  AnsiString s;
  while (in.remaining_bytes() > 0 && s.size() < 200) {
    if (in.ConsumeBool()) s += kPieces[in.ConsumeIntegralInRange<size_t>(0, std::size(kPieces) - 1)];
    else s += static_cast<char>(in.ConsumeIntegral<uint8_t>());
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  FuzzedDataProvider in(data, size);
  const AnsiString path = PathText(in);
  if (const auto mapped = WindowsPathToUnix(path)) CheckConfined(*mapped);
  DirectoryExists(path);

  // A link saved under that name lands inside a drive or nowhere.
  ComPtr<IUnknown> object = CreateShellLinkObject();
  ComPtr<IShellLinkA> link = InterfaceCast<IShellLinkA>(object);
  ComPtr<IPersistFile> file = InterfaceCast<IPersistFile>(object);
  link->SetPath(path.c_str());
  link->SetArguments("");
  std::u16string name = Cp936ToUtf16(path);
  name.resize(std::min(name.size(), name.find(u'\0')));  // Save takes a C string
  if (SUCCEEDED(file->Save(name.c_str(), FALSE))) {
    const auto written = WindowsPathToUnix(Utf16ToCp936(name));
    FUZZ_CHECK(written && fs::is_regular_file(*written));
    CheckConfined(*written);
    fs::remove(*written);
  }
  return 0;
}
