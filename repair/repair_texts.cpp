#include "repair/repair_texts.h"

#include <string>

namespace {

const AnsiString kCR = "\r";
const AnsiString kRule(74, '-');

}  // namespace

AnsiString NotInstalledText(const AnsiString& name) {
  return A("　　您的电脑中没有安装 CorelDRAW ") + name + A("，所以也不用修复！") + kCR + kCR + A("非常感谢您使用本软件！！");
}

AnsiString NoSuchVersionText(int version) {
  return A("没有 CorelDRAW 版本 ") + std::to_string(version) + A("，可以修复的是 3 到 13。");
}

AnsiString WorkspaceNotFoundText(const AnsiString& name) {
  return A("　　没有找到 CorelDRAW ") + name + A("工作空间文件夹，请成功运行一次 CorelDRAW ") + name + kCR + kCR +
         A(" 后再运行本软件进行修复及参数优化！");
}

AnsiString PreferencesNotFoundText(const AnsiString& name) {
  return A("　　没有找到 CorelDRAW ") + name + A(" 的选项设置，请成功运行一次 CorelDRAW ") + name + kCR + kCR +
         A(" 后再运行本软件进行修复及参数优化！");
}

AnsiString FinalText(const AnsiString& name, const SwapDisks& disks, bool startUp, bool backup, bool diskItem) {
  std::vector<AnsiString> items;
  if (startUp) items.push_back(A("软件一运行就开始一个新的文件；"));
  if (backup) items.push_back(A("存储文件时不建立存储备份；"));
  if (diskItem) items.push_back(A("交换磁盘改为：     主=") + disks.PrimaryDisk + A("    辅=") + disks.SecondaryDisk);
  AnsiString text = A("　　CorelDRAW ") + name + A(" 完全修复成功！并优化了以下参数：") + kCR + kRule + kCR + kCR;
  for (size_t i = 0; i < items.size(); ++i) text += A("　　") + std::to_string(i + 1) + A("、") + items[i] + kCR + kCR;
  text += kRule + kCR + A("　　如果您想知道更多 CorelDRAW 软件版本的信息请点") + kCR + kCR + A("击 『 CorelDRAW X 』 按钮！");
  return text;
}

// The error's own text comes last, so that the box ends it as the error box always does.
AnsiString PutBackText(const AnsiString& error) {
  return A("　　修复没有完成：工作空间文件已全部放回原处，选项设置没有改变。") + kCR + kCR + error;
}

AnsiString KeptInPointText(const AnsiString& folder, const AnsiString& error) {
  return A("　　修复没有完成：有些工作空间文件无法放回原处，它们完好地保存在 ") + folder + kCR + kCR + error;
}

AnsiString StepText(int step, const AnsiString& name) {
  switch (step) {
    case 1: return A("1、正在查找 CorelDRAW ") + name + A(" 软件工作空间文件 ...");
    case 2: return A("2、正在计算电脑的磁盘大小用来作交换磁盘 ...");
    case 3: return A("3、正在把优化参数写入到 CorelDRAW ") + name + A(" 软件配置文件里 ...");
    default: return A("4、修复完毕！");
  }
}

namespace {

// What an undo says after its first line: what it restored and what it left.
AnsiString UndoneRest(AnsiString text, const std::vector<AnsiString>& keptBoth,
                      const std::vector<AnsiString>& changedValues) {
  text += kCR + kCR + A("　　工作空间文件和选项设置已恢复到修复以前的样子。");
  if (!keptBoth.empty()) {
    text += kCR + kCR + A("　　以下文件在修复之后又被建立过，没有覆盖它们，修复前的文件以新名字放回：");
    for (const AnsiString& f : keptBoth) text += kCR + A("　　　　") + f;
  }
  if (!changedValues.empty()) {
    text += kCR + kCR + A("　　以下选项在修复之后又被修改过，保留现在的设置：");
    for (const AnsiString& v : changedValues) text += kCR + A("　　　　") + v;
  }
  return text;
}

}  // namespace

AnsiString UndoneText(const AnsiString& name, const std::vector<AnsiString>& keptBoth,
                      const std::vector<AnsiString>& changedValues) {
  return UndoneRest(A("　　CorelDRAW ") + name + A(" 的上次修复已经撤销！"), keptBoth, changedValues);
}

AnsiString UnfinishedUndoneText(const AnsiString& name, const std::vector<AnsiString>& keptBoth,
                                const std::vector<AnsiString>& changedValues) {
  return UndoneRest(A("　　CorelDRAW ") + name + A(" 的上次修复没有完成，现已撤销！"), keptBoth, changedValues);
}

AnsiString RepairRunningText(const AnsiString& name) {
  return A("　　CorelDRAW ") + name + A(" 的修复正在进行中，没有撤销任何内容。") + kCR + kCR +
         A("　　如果没有正在进行的修复（它曾被中断），请在几分钟后再撤销。");
}

AnsiString RepairBusyText(const AnsiString& name) {
  return A("　　另一个窗口或程序正在修复或撤销，CorelDRAW ") + name + A(" 没有修改任何内容。") + kCR + kCR +
         A("　　请等它完成后再试一次。");
}

AnsiString NothingToUndoText(const AnsiString& name) {
  return A("　　没有找到 CorelDRAW ") + name + A(" 的修复记录，没有可以撤销的修复！");
}

AnsiString ForeignPointText(const AnsiString& folder, const AnsiString& what) {
  return A("　　还原点 ") + folder + A(" 记录了本软件的修复不会写入的内容（") + what +
         A("），可能被人修改过，没有撤销任何内容。") + kCR + kCR + A("　　请检查或删除这个还原点。");
}

AnsiString NotWritableText(const AnsiString& folder, const AnsiString& owner) {
  AnsiString text = A("　　") + folder;
  if (!owner.empty()) text += A(" 属于用户 ") + owner + A("，");
  else text += A(" ");
  return text + A("当前用户无法修改它，没有修改任何内容。") + kCR + kCR +
         A("　　请以那个用户的身份（例如用 sudo）撤销或删除它，或把它的所有者改为当前用户，然后再试！");
}

AnsiString UndoStoppedText(const AnsiString& error, const std::vector<AnsiString>& files,
                           const std::vector<OptionValue>& values) {
  AnsiString text = A("　　撤销没有完成。");
  if (files.empty() && values.empty()) text += A("已经恢复的内容：无。");
  else text += A("已经恢复的内容：");
  for (const AnsiString& f : files) text += kCR + A("　　　　") + f;
  for (const OptionValue& v : values) text += kCR + A("　　　　") + v.name;
  return text + kCR + kCR + A("　　其余内容仍在还原点中，再撤销一次即可继续。") + kCR + kCR + error;
}

AnsiString WithMissing(const AnsiString& message, const std::vector<AnsiString>& missing) {
  if (missing.empty()) return message;
  AnsiString text = message + kCR + kCR + A("　　以下文件在还原点中找不到，没有恢复：");
  for (const AnsiString& f : missing) text += kCR + A("　　　　") + f;
  return text;
}

AnsiString WithSetAside(const AnsiString& message, const std::vector<AnsiString>& setAside) {
  if (setAside.empty()) return message;
  AnsiString text = message + kCR + kCR + A("　　以下较新的还原点无法读取，已放在一旁（没有删除）：");
  for (const AnsiString& f : setAside) text += kCR + A("　　　　") + f;
  return text;
}

AnsiString CannotMoveText(const AnsiString& path) { return A("　　无法移动文件 ") + path + A("。"); }

AnsiString LockTroubleText(const AnsiString& path, FileLock::Trouble trouble, const AnsiString& owner) {
  AnsiString text = A("　　无法锁定 ") + path + A("，为了不让两次修复或撤销同时进行，没有修改任何内容。") + kCR + kCR;
  switch (trouble) {
    case FileLock::Trouble::NotAFile:
      return text + A("　　那里不是一个普通文件（而是链接、文件夹或其他），本软件不会跟随它。请删除或移走它，然后再试！");
    case FileLock::Trouble::Denied:
      if (!owner.empty()) text += A("　　它属于用户 ") + owner + A("，");
      else text += A("　　");
      return text + A("当前用户无权写入它。请以它的所有者或管理员身份删除它（本软件会重新建立），然后再试！");
    default:
      return text + A("　　它所在的文件系统不支持文件锁，请把 Windows 用户的配置文件夹放在支持文件锁的磁盘上。");
  }
}
