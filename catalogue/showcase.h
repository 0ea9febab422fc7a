// What the window shows: the creation handler's state and texts, the welcome view, the
// detection report and the showcase step. The window's handlers call these with itself.
#pragma once

#include "catalogue/main_view.h"

// The creation handler: counters, program texts, hint timings, caption, hints, detection,
// then the welcome view. Exceptions from detection pass through.
void FormCreate(MainView& view);
// The welcome view.
void AboutMeClick(MainView& view);
// The detection report, once, from the timer's tick.
void DetectTimerTimer(MainView& view);
// The showcase step to the next version, wrapping after 13.
void CorelDRAWXClick(MainView& view);
