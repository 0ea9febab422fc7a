// The history of repairs and undos: one line each, appended to %APPDATA%\ZorvinCD\history.log
// (UTF-8), beside the restore points.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "repair/restore_point.h"

// Appends the line for a repair or an undo ("repair" / "undo") of the point: time, version,
// what moved where, the values before and after, the result. False when it could not (the
// profile's lock stayed taken by another process for seconds, say). A log larger than
// kHistoryLimit is first moved aside as history-<time>.log and kept.
constexpr int64_t kHistoryLimit = 4 << 20;
bool AppendHistory(const char* action, const RestorePoint& point, const AnsiString& result);
// The whole log, UTF-8; nothing when there is none yet.
std::optional<std::string> HistoryText();
AnsiString HistoryFile();
