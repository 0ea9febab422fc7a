#include "repair/repair_log.h"

#include "system/files.h"

AnsiString HistoryFile() {
  const AnsiString own = ProgramDataFolder();
  return own.empty() ? AnsiString() : own + "\\history.log";
}

bool AppendHistory(const char* action, const RestorePoint& point, const AnsiString& result) {
  const AnsiString file = HistoryFile();
  if (file.empty() || !ForceDirectories(ProgramDataFolder())) return false;
  std::string line = Cp936ToUtf8(UtcTimeText()) + " " + action + " " + Cp936ToUtf8(point.name) + " " +
                     Cp936ToUtf8(result);
  if (!point.files.empty()) {
    line += " moved";
    const char* sep = " ";
    for (const AnsiString& f : point.files) line += sep + Cp936ToUtf8(f), sep = ",";
    line += action == std::string_view("undo") ? " from " : " to ";
    line += Cp936ToUtf8(point.folder);
  } else if (!point.folder.empty()) {
    line += " point " + Cp936ToUtf8(point.folder);
  }
  for (const OptionValue& v : point.values) {
    line += " " + Cp936ToUtf8(v.name) + "=";
    line += v.existed ? "\"" + Cp936ToUtf8(v.before) + "\"" : "(none)";
    line += "->\"" + Cp936ToUtf8(v.after) + "\"";
  }
  line += "\n";
  std::string text = FileBytes(file).value_or(std::string());
  if (!text.empty() && text.back() != '\n') text += '\n';
  return PutFileBytes(file, text + line);
}

std::optional<std::string> HistoryText() {
  const AnsiString file = HistoryFile();
  if (file.empty()) return std::nullopt;
  return FileBytes(file);
}
