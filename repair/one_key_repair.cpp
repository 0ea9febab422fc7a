#include "repair/one_key_repair.h"

#include <string>
#include <vector>

#include "catalogue/program_texts.h"
#include "catalogue/versions.h"
#include "repair/swap_disks.h"
#include "system/application.h"
#include "system/files.h"
#include "system/inifiles.h"
#include "system/registry.h"

const char* const WorkspaceFiles[6] = {"CorelDRAW.ini", "FiltMan.ini", "cdrdcks.cfg",
                                       "cdrmenu.cfg",   "cdrrols.cfg", "cdrsbar.cfg"};

namespace {

const AnsiString kCR = "\r";
const AnsiString kRule(74, '-');

void Inform(const AnsiString& text) { Application.MessageBox(text, ReminderCaption(), MB_ICONINFORMATION); }

void ShowNotInstalled(const AnsiString& name) {
  Inform(A("　　您的电脑中没有安装 CorelDRAW ") + name + A("，所以也不用修复！") + kCR + kCR +
         A("非常感谢您使用本软件！！"));
}

void ShowWorkspaceNotFound(MainView& view, const AnsiString& name) {
  view.SetStatusText(IdleStatusText());
  view.Refresh();
  Inform(A("　　没有找到 CorelDRAW ") + name + A("工作空间文件夹，请成功运行一次 CorelDRAW ") + name + kCR + kCR +
         A(" 后再运行本软件进行修复及参数优化！"));
}

// What step 3 changed, in the order the final message lists it.
struct Written {
  bool startUp = false;
  bool backup = false;
  bool disks = false;
  bool Any() const { return startUp || backup || disks; }
};

void WriteProfile(const AnsiString& workspace, const SwapDisks& disks) {
  TIniFile ini(workspace + "\\CorelDRAW.ini");
  ini.WriteInteger("Options - General", "StartUpAppDisplay", 1);
  ini.WriteInteger("Options - Advanced", "MakeBackupOnSave", 0);
  ini.WriteString("Bitmap Tile Manager", "TileMgrPrimeDisk", disks.PrimaryDisk);
  ini.WriteString("Bitmap Tile Manager", "TileMgrSecDisk", disks.SecondaryDisk);
}

const char* const kOptionKeys[3] = {"Options - General", "Options - Advanced", "Bitmap Tile Manager"};

// Where step 3 writes for versions 11 to 13, found before step 1 deletes anything: a repair
// that cannot write must not have thrown the workspace away first.
struct Preferences {
  AnsiString key;
  // Full access, or read access when the key is there but not ours to change: the writes then
  // fail the way the registry class reports a failed write.
  uint32_t access = KEY_ALL_ACCESS;
  bool found = false;  // the key and at least one of its option keys exist
};

Preferences FindPreferences(int version) {
  Preferences p;
  p.key = "Software\\Corel\\CorelDRAW\\" + std::to_string(version) + ".0\\CorelDRAW\\Application Preferences\\";
  for (const uint32_t access : {KEY_ALL_ACCESS, KEY_READ}) {
    TRegistry reg(access);
    reg.RootKey(HKEY_CURRENT_USER);
    if (!reg.OpenKey(p.key, false)) continue;
    p.access = access;
    for (const char* sub : kOptionKeys) {
      if (!reg.OpenKey(sub, false)) continue;
      p.found = true;
      break;
    }
    break;
  }
  return p;
}

// Keys are never created: a subkey that does not open is skipped, and only what was really
// written is reported afterwards.
Written WriteRegistryPreferences(const Preferences& p, const SwapDisks& disks) {
  Written done;
  // The four values land together in one replacement of the hive; should a write fail, those
  // before it still land when the group ends.
  RegistryWriteGroup group;
  TRegistry reg(p.access);
  reg.RootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(p.key, false)) return done;
  if (reg.OpenKey(kOptionKeys[0], false)) {
    reg.WriteString("StartUpAppDisplay", "1");
    done.startUp = true;
    reg.CloseKey();
    reg.OpenKey(p.key, false);
  }
  if (reg.OpenKey(kOptionKeys[1], false)) {
    reg.WriteString("MakeBackupOnSave", "0");
    done.backup = true;
    reg.CloseKey();
    reg.OpenKey(p.key, false);
  }
  if (reg.OpenKey(kOptionKeys[2], false)) {
    reg.WriteString("TileMgrPrimeDisk", disks.PrimaryDisk);
    reg.WriteString("TileMgrSecDisk", disks.SecondaryDisk);
    done.disks = true;
    reg.CloseKey();
    reg.OpenKey(p.key, false);
  }
  reg.CloseKey();
  group.Commit();
  return done;
}

AnsiString FinalMessage(const AnsiString& name, const SwapDisks& disks, const Written& done) {
  const AnsiString indent = A("　　");
  std::vector<AnsiString> items;
  if (done.startUp) items.push_back(A("软件一运行就开始一个新的文件；"));
  if (done.backup) items.push_back(A("存储文件时不建立存储备份；"));
  if (done.disks)
    items.push_back(A("交换磁盘改为：     主=") + disks.PrimaryDisk + A("    辅=") + disks.SecondaryDisk);
  AnsiString text = A("　　CorelDRAW ") + name + A(" 完全修复成功！并优化了以下参数：") + kCR + kRule + kCR + kCR;
  for (size_t i = 0; i < items.size(); ++i)
    text += indent + std::to_string(i + 1) + A("、") + items[i] + kCR + kCR;
  text += kRule + kCR + A("　　如果您想知道更多 CorelDRAW 软件版本的信息请点") + kCR + kCR +
          A("击 『 CorelDRAW X 』 按钮！");
  return text;
}

}  // namespace

void OneKeyRepairClick(MainView& view, int version, const std::function<void()>& pause) {
  const TVersionInfo& v = Versions[version];
  if (InstalledCount == 0 || v.Installed == "No") {
    ShowNotInstalled(v.Name);
    return;
  }

  view.SetStatusText(A("1、正在查找 CorelDRAW ") + v.Name + A(" 软件工作空间文件 ..."));
  view.Refresh();
  const Preferences prefs = version >= 11 ? FindPreferences(version) : Preferences();
  const bool canWrite = version < 11 || (prefs.found && prefs.access == KEY_ALL_ACCESS);
  if (canWrite && DirectoryExists(v.Workspace))
    for (const char* file : WorkspaceFiles) DeleteFile(v.Workspace + "\\" + file);
  pause();

  view.SetStatusText(A("2、正在计算电脑的磁盘大小用来作交换磁盘 ..."));
  view.Refresh();
  const SwapDisks disks = ChooseSwapDisks();
  pause();

  view.SetStatusText(A("3、正在把优化参数写入到 CorelDRAW ") + v.Name + A(" 软件配置文件里 ..."));
  view.Refresh();
  Written done;
  if (version >= 11) {
    // Nothing to write into: CorelDRAW has not run yet, or its keys went away meanwhile. Say so
    // instead of reporting a repair that did not happen.
    if (prefs.found) done = WriteRegistryPreferences(prefs, disks);
    if (!done.Any()) {
      ShowWorkspaceNotFound(view, v.Name);
      return;
    }
  } else {
    if (!DirectoryExists(v.Workspace)) {
      ShowWorkspaceNotFound(view, v.Name);
      return;
    }
    WriteProfile(v.Workspace, disks);
    done = {true, true, true};
  }
  pause();

  view.SetStatusText(A("4、修复完毕！"));
  Inform(FinalMessage(v.Name, disks, done));
  view.SetStatusText(IdleStatusText());
  view.Refresh();
}
