#include "catalogue/showcase.h"

#include <string>

#include "catalogue/detection.h"
#include "catalogue/program_texts.h"
#include "catalogue/versions.h"
#include "system/application.h"

void FormCreate(MainView& view, int32_t& shown) {
  shown = 2;
  InstalledCount = 0;
  ProgramTitle = ProgramTitleText();
  ProgramVersion = ProgramVersionText();
  Application.HintPause = 2000;
  Application.HintHidePause = 15000;
  view.SetWindowCaption(IdleStatusText());
  view.SetHint("ADFlash", ADFlashHint());
  view.SetHint("OneKeyRepair", OneKeyRepairHint());
  view.SetHint("CorelDRAWX", CorelDRAWXHint());
  view.SetHint("OtherTools", OtherToolsHint());
  DetectInstalledVersions();
  AboutMeClick(view, shown);
}

void AboutMeClick(MainView& view, int32_t& shown) {
  view.ShowWelcomePicture();
  view.SetStatusText(IdleStatusText());
  view.SetVersionCaption(WelcomeCaption());
  shown = 2;
  view.SetCreditsVisible(false);
}

AnsiString DetectionReportText() {
  AnsiString list;
  for (int n = kFirstVersion; n <= kLastVersion; ++n)
    if (Versions[n].Installed == "Yes") list += Versions[n].Name + A("、");
  list.resize(list.size() >= 2 ? list.size() - 2 : 0);
  if (InstalledCount > 0)
    return A("您的电脑中安装有") + list + A("等") + std::to_string(InstalledCount) + A("个 CorelDRAW 版本！");
  return A("不好意思，您的电脑中没有安装 CorelDRAW 软件！不过您可以在这里了解它！");
}

void DetectTimerTimer(MainView& view, int32_t& shown) {
  bool noneFound = true;
  for (int n = kFirstVersion; n <= kLastVersion; ++n) {
    if (Versions[n].Installed != "Yes") continue;
    if (noneFound) {
      shown = n;
      noneFound = false;
    }
    ++InstalledCount;
  }
  view.SetStatusText(DetectionReportText());
  if (InstalledCount > 0) {
    --shown;
    CorelDRAWXClick(view, shown);
  }
  view.DisableDetectTimer();
  view.EnableActionButtons();
}

void CorelDRAWXClick(MainView& view, int32_t& shown) {
  if (shown >= kLastVersion) {
    Application.MessageBox(A("已经是最新版本，要重头开始了！"), ReminderCaption(), MB_ICONINFORMATION);
    shown = 2;
  }
  ++shown;
  const int n = shown;
  view.CopyPictureByName("CorelDRAW" + std::to_string(n));
  view.ShowLogoEntry(n);
  view.SetVersionCaption(A("CorelDRAW ") + Versions[n].Name + A(" 于") + Versions[n].ReleaseDate + A("发布！"));
  view.SetCreditsVisible(true);
}
