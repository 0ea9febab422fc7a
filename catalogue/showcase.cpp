/*
 * Drives the window through MainView. FormCreate resets the count, sets texts and hints, runs
 * detection and opens the welcome view. The detection timer's tick counts the installed versions,
 * reports them and, if there are any, steps the showcase to the oldest one. CorelDRAWXClick then
 * advances `shown` by one version per click and wraps after the last. `shown` belongs to the
 * caller, and each handler may move it.
 */
#include "catalogue/showcase.h"

#include <string>

#include "catalogue/detection.h"
#include "catalogue/program_texts.h"
#include "catalogue/versions.h"
#include "system/application.h"
#include "system/texts.h"

void FormCreate(MainView& view, TApplication& app, int32_t& shown) {
  shown = kWelcomeView;
  InstalledCount = 0;
  ProgramTitle = ProgramTitleText();
  ProgramVersion = ProgramVersionText();
  app.HintPause = 2000;
  app.HintHidePause = 15000;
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
  shown = kWelcomeView;
  view.SetCreditsVisible(false);
}

AnsiString DetectionReportText() {
  AnsiString list;
  for (const int n : InstalledVersions())
    list += (list.empty() ? AnsiString() : Txt(TextId::DetectionListSeparator)) + Versions[n].Name;
  // The count, not the list, picks the report: an empty list with a nonzero count still takes the
  // report text.
  if (InstalledCount > 0) return Txt(TextId::DetectionReport, {list, std::to_string(InstalledCount)});
  return Txt(TextId::DetectionNone);
}

void DetectTimerTimer(MainView& view, const TApplication& app, int32_t& shown) {
  const std::vector<int> installed = InstalledVersions();
  if (!installed.empty()) shown = installed.front();
  // Adds to InstalledCount rather than setting it; FormCreate is what sets it to 0.
  InstalledCount += static_cast<int32_t>(installed.size());
  view.SetStatusText(DetectionReportText());
  if (InstalledCount > 0) {
    // Sits one below the oldest installed version, since CorelDRAWXClick increments before it
    // shows; installed {9, 12} gives 8, so 9 is shown.
    --shown;
    CorelDRAWXClick(view, app, shown);
  }
  view.DisableDetectTimer();
  view.EnableActionButtons();
}

void CorelDRAWXClick(MainView& view, const TApplication& app, int32_t& shown) {
  // From the last version, the user is told and `shown` returns to the welcome view (2), so the
  // increment below lands on 3.
  if (shown >= kLastVersion) {
    app.MessageBox(Txt(TextId::ShowcaseRestart), ReminderCaption(), MB_ICONINFORMATION);
    shown = kWelcomeView;
  }
  ++shown;
  const int n = shown;
  view.CopyPictureByName("CorelDRAW" + std::to_string(n));
  view.ShowLogoEntry(n);
  view.SetVersionCaption(Txt(TextId::ShowcaseCaption, {Versions[n].Name, Versions[n].ReleaseDate}));
  view.SetCreditsVisible(true);
}
