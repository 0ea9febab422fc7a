// The one-key repair of the version shown: workspace files deleted, swap disks chosen, four
// options written to CorelDRAW.ini or the per-user registry preferences, the user told.
#pragma once

#include <cstdint>
#include <functional>

#include "catalogue/main_view.h"
#include "system/codepage.h"

// The six workspace files the repair deletes, in this order.
extern const char* const WorkspaceFiles[6];

// The busy pause between the repair's steps: a countdown of `steps` on the calling thread that
// no optimiser removes. The real pause counts 500,000,001 steps; returns the steps counted.
uint64_t RepairPause(uint64_t steps = 500000001);

// The click handler, on `version` (2 for the welcome view, 3 to 13). `pause` runs between the
// steps; tests pass a shorter one.
void OneKeyRepairClick(MainView& view, int version, const std::function<void()>& pause = [] { RepairPause(); });
