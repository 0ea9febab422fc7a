// What the window shows: the creation handler's state and texts, the welcome view, the
// detection report and the showcase step. The window's handlers call these with itself, the
// application (its hint timings and message boxes) and the version it shows (2 for the welcome
// view, 3 to 13), which each of them may move.
#pragma once

#include <cstdint>

#include "catalogue/main_view.h"
#include "system/application.h"

// The creation handler: counters, program texts, hint timings, caption, hints, detection,
// then the welcome view. Exceptions from detection pass through.
void FormCreate(MainView& view, TApplication& app, int32_t& shown);
// The welcome view.
void AboutMeClick(MainView& view, int32_t& shown);
// The detection report's text for the versions counted in InstalledCount.
AnsiString DetectionReportText();
// The detection report, once, from the timer's tick.
void DetectTimerTimer(MainView& view, const TApplication& app, int32_t& shown);
// The showcase step to the next version, wrapping after 13.
void CorelDRAWXClick(MainView& view, const TApplication& app, int32_t& shown);
