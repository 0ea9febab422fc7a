#include "repair/repair_log.h"

#include "repair/profile_lock.h"
#include "system/files.h"

AnsiString HistoryFile() {
  const AnsiString own = ProgramDataFolder();
  return own.empty() ? AnsiString() : own + "\\history.log";
}

// The line is built by appending only: GCC 12 warns (-Wrestrict) about an inlined
// `"text" + std::string`.
bool AppendHistory(const char* action, const RestorePoint& point, const AnsiString& result) {
  const AnsiString file = HistoryFile();
  if (file.empty() || !ForceDirectories(ProgramDataFolder())) return false;
  std::string line = Cp936ToUtf8(UtcTimeText());
  for (const std::string& word : {std::string(action), Cp936ToUtf8(point.name), Cp936ToUtf8(result)}) {
    line += ' ';
    line += word;
  }
  if (!point.files.empty()) {
    line += " moved";
    char sep = ' ';
    for (const AnsiString& f : point.files) {
      line += sep;
      line += Cp936ToUtf8(f);
      sep = ',';
    }
    line += std::string_view(action) == "undo" ? " from " : " to ";
    line += Cp936ToUtf8(point.folder);
  } else if (!point.folder.empty()) {
    line += " point ";
    line += Cp936ToUtf8(point.folder);
  }
  for (const OptionValue& v : point.values) {
    line += ' ';
    line += Cp936ToUtf8(v.name);
    line += '=';
    const auto value = [&line](bool there, const AnsiString& text) {
      if (!there) {
        line += "(none)";
        return;
      }
      line += '"';
      line += Cp936ToUtf8(text);
      line += '"';
    };
    value(v.existed, v.before);
    line += "->";
    value(v.existsAfter, v.after);
  }
  line += '\n';
  // The log is read and written whole: under the profile's lock, so that two processes
  // appending at once keep both lines. A repair or an undo appends under its own hold.
  std::optional<ProfileLock> lock;
  if (!ProfileLock::HeldHere()) lock.emplace(std::chrono::seconds(5));
  if (lock && (lock->Refused() || lock->Unavailable())) return false;
  // The log is rewritten whole with each line, so it is kept small: past the limit it is moved
  // aside under a name with the time, kept, and a new one begun. A log that is there but cannot
  // be read is never replaced.
  if (FileSize(file) > kHistoryLimit)
    MovePath(file, ProgramDataFolder() + "\\history-" + FolderStamp(UtcTimeText()) + ".log");
  const auto old = FileBytes(file);
  if (!old && KindOf(file) != PathKind::Missing) return false;
  std::string text = old.value_or(std::string());
  if (!text.empty() && text.back() != '\n') text += '\n';
  text += line;
  return PutFileBytes(file, text);
}

std::optional<std::string> HistoryText() {
  const AnsiString file = HistoryFile();
  if (file.empty()) return std::nullopt;
  return FileBytes(file);
}
