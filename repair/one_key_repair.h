// The window's one-key repair and its undo: the transaction of repair_transaction.h shown
// through the status line, the pauses and the message boxes.
#pragma once

#include <cstdint>
#include <functional>

#include "catalogue/main_view.h"
#include "repair/repair_transaction.h"
#include "system/application.h"
#include "system/codepage.h"

// The busy pause between the repair's steps: a countdown of `steps` on the calling thread that
// no optimiser removes. The real pause counts 500,000,001 steps; returns the steps counted.
uint64_t RepairPause(uint64_t steps = 500000001);

// The click handler, on `version` (2 for the welcome view, 3 to 13), its boxes shown by `app`.
// `pause` runs between the steps; tests pass a shorter one. The transaction, its steps and its pauses run through the
// view's RunBeside, so a window that keeps answering does so the whole time; the boxes follow
// on the window's thread. A write that cannot land raises its error for the window's handler
// guard to show.
void OneKeyRepairClick(MainView& view, const TApplication& app, int version,
                       const std::function<void()>& pause = [] { RepairPause(); });

// The popup's "撤销上次修复": takes back the most recent repair of `version`.
void UndoLastRepairClick(MainView& view, const TApplication& app, int version);
