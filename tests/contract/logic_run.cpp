// The program's logic on the environment it finds, for comparing the two backends: `seed` puts
// three CorelDRAW versions with their workspaces and preferences in place; `repair` starts as
// the window does, reports, repairs every version, places a shortcut on the user's desktop and
// prints, in hex, everything the logic showed and left behind, as this backend sees it; `hold`
// holds the profile's lock, as a repair does while it runs, until told to let go.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "catalogue/showcase.h"
#include "catalogue/versions.h"
#include "repair/one_key_repair.h"
#include "repair/profile_lock.h"
#include "shell/quenly.h"
#include "system/comobj.h"
#include "system/files.h"
#include "system/registry.h"
#include "tests/shell/lnk_reader.h"
#include "tests/support/recording_view.h"

namespace {

const char* const kDemo = "C:\\ZorvinDemo";

AnsiString Workspace(int version) {
  // Version 13 keeps its workspace below a Chinese folder name.
  const AnsiString folder = version == 13 ? A("图形13") : "Graphics" + std::to_string(version);
  return AnsiString(kDemo) + "\\Roaming\\Corel\\" + folder + "\\Workspace";
}

void Set(HKEY root, const AnsiString& key, const AnsiString& name, const AnsiString& value) {
  TRegistry reg;
  reg.RootKey(root);
  if (!reg.OpenKey("\\" + key, true)) throw std::runtime_error("cannot open " + key);
  reg.WriteString(name, value);
}

void Seed() {
  const AnsiString base = "Software\\Corel\\CorelDRAW\\";
  const AnsiString prefs = "\\CorelDRAW\\Application Preferences";
  for (int v : {9, 12, 13}) {
    const AnsiString version = std::to_string(v) + ".0";
    const AnsiString destination = AnsiString(kDemo) + "\\Corel\\Suite " + std::to_string(v);
    Set(HKEY_LOCAL_MACHINE, base + version, "Destination", destination);
    Set(HKEY_LOCAL_MACHINE, base + version, "Language", "CHS");
    Set(HKEY_LOCAL_MACHINE, base + version + "\\Setup", "Installed", "Yes");
    const AnsiString userKey = v <= 10 ? base + std::to_string(v) : base + version + "\\CorelDRAW";
    Set(HKEY_CURRENT_USER, userKey, "LastWorkspaceUsed", Workspace(v) + "\\_def");
    if (v >= 12) {
      Set(HKEY_LOCAL_MACHINE, base + version + "\\CorelDRAW", "Destination", destination + "\\Programs");
      Set(HKEY_CURRENT_USER, base + version + prefs + "\\Bitmap Tile Manager", "TileMgrPrimeDisk", "C:");
      Set(HKEY_CURRENT_USER, base + version + prefs + "\\Options - General", "StartUpAppDisplay", "0");
      if (v == 13) Set(HKEY_CURRENT_USER, base + version + prefs + "\\Options - Advanced", "MakeBackupOnSave", "1");
    }
    std::filesystem::create_directories(*WindowsPathToUnix(Workspace(v)));
    for (const char* file : WorkspaceFiles)
      if (v != 12 || std::string(file) != "cdrmenu.cfg") std::ofstream(*WindowsPathToUnix(Workspace(v) + "\\" + file)) << "x";
  }
  // A version the machine knows of that is not installed.
  Set(HKEY_LOCAL_MACHINE, base + "11.0\\Setup", "Installed", "No");
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", c);
    out += digits;
  }
  return out;
}

void Line(const std::string& label, const std::string& bytes) { std::printf("%s %s\n", label.c_str(), Hex(bytes).c_str()); }

std::string Read(const AnsiString& key, const AnsiString& name) {
  TRegistry reg(KEY_READ);
  reg.RootKey(HKEY_CURRENT_USER);
  return reg.OpenKey("\\" + key, false) && reg.ValueExists(name) ? reg.ReadString(name) : "<absent>";
}

void Repair() {
  RecordingView view;
  BoxRecorder boxes;
  int32_t shown = 0;
  FormCreate(view, Application, shown);
  DetectTimerTimer(view, Application, shown);
  Line("caption", view.caption);
  std::printf("installed %d\n", static_cast<int>(InstalledCount));
  for (int v = kFirstVersion; v <= kLastVersion; ++v) {
    const TVersionInfo& info = Versions[v];
    Line("version " + std::to_string(v), info.Installed + "|" + info.Language + "|" + info.Destination + "|" + info.Workspace);
  }
  for (int v : {9, 11, 12, 13}) {
    OneKeyRepairClick(view, Application, v, [] {});
  }
  for (const AnsiString& status : view.statusHistory) Line("status", status);
  for (const Box& box : boxes.boxes) Line("box", box.caption + "|" + box.text + "|" + std::to_string(box.flags));
  for (int v : {9, 12, 13}) {
    for (const char* file : WorkspaceFiles) {
      const auto path = *WindowsPathToUnix(Workspace(v) + "\\" + file);
      Line(std::to_string(v) + " " + file, std::filesystem::exists(path) ? ReadBytes(path) : "<absent>");
    }
    const AnsiString prefs = "Software\\Corel\\CorelDRAW\\" + std::to_string(v) + ".0\\CorelDRAW\\Application Preferences";
    for (const auto& [sub, name] : {std::pair{"Bitmap Tile Manager", "TileMgrPrimeDisk"},
                                    {"Bitmap Tile Manager", "TileMgrSecDisk"},
                                    {"Options - General", "StartUpAppDisplay"},
                                    {"Options - Advanced", "MakeBackupOnSave"}})
      Line(std::to_string(v) + " " + sub + "\\" + name, Read(prefs + "\\" + sub, name));
  }

  CoInitialize(nullptr);
  CreateShortcut(2, AnsiString(kDemo) + "\\Corel\\Suite 13\\Programs\\CorelDRW.exe", "", A("绘影通"));
  CoUninitialize();
  const auto link = ParseLink(ReadBytes(*WindowsPathToUnix(ShortcutFolder(2) + A("\\绘影通.lnk"))));
  if (link) Line("link", link->target + "|" + link->arguments.value_or("-") + "|" + link->workingDir.value_or("-"));
  else std::printf("link <none>\n");
}

// Holds the lock until C:\ZorvinDemo\release appears (a minute at most): the other build's run
// reads through the running wineserver first, which takes seconds.
void Hold() {
  const ProfileLock lock(std::chrono::milliseconds(0));
  std::printf(ProfileLock::HeldHere() ? "held\n" : "not held\n");
  std::fflush(stdout);
  for (int i = 0; i < 600 && !FileBytes("C:\\ZorvinDemo\\release"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "seed") Seed();
    else if (mode == "repair") Repair();
    else if (mode == "hold") Hold();
    else return 2;
  } catch (const std::exception& e) {
    std::printf("error %s\n", e.what());
    return 1;
  }
  std::fflush(stdout);
  return 0;
}
