/*
 * Serves the command-line repair. RunRepairCommand answers history straight from the log. For
 * every other kind it first runs detection and clears what dead runs left, then dispatches to
 * detect, repair or undo. Each writes either one JSON object ending in a newline or UTF-8 terminal
 * text converted from CP936, and returns 0 only for a detection, a completed repair or a completed
 * undo.
 */
#include "repair/repair_command.h"

#include <cstdlib>

#include "catalogue/detection.h"
#include "catalogue/program_texts.h"
#include "catalogue/showcase.h"
#include "catalogue/versions.h"
#include "repair/repair_log.h"
#include "repair/repair_transaction.h"
#include "system/json_text.h"

namespace {

// Texts are joined by appending: GCC 12 warns (-Wrestrict) about an inlined
// `"text" + std::string`.
template <class... Parts>
std::string Cat(const Parts&... parts) {
  // The fold appends the parts left to right, so each part must be something std::string's +=
  // accepts; Cat("a", std::string("b")) gives "ab".
  std::string out;
  ((out += parts), ...);
  return out;
}

// A message box's text as lines of a terminal: CR breaks the line, the indent goes.
std::string Lines(const AnsiString& message) {
  std::string out;
  for (char c : message) out += c == '\r' ? '\n' : c;
  out = Cp936ToUtf8(out);
  std::string clean;
  size_t start = 0;
  // The `<=` still visits the text after the last newline; when the text ends in a newline that
  // piece is empty and skipped, and an empty message gives an empty result.
  while (start <= out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string_view line(out.data() + start, end - start);
    while (line.starts_with("\xE3\x80\x80")) line.remove_prefix(3);  // the ideographic spaces
    // Lines left empty are dropped, so the output has no blank lines and every kept line ends in
    // exactly one newline.
    if (!line.empty()) {
      clean += line;
      clean += '\n';
    }
    start = end + 1;
  }
  return clean;
}

std::string U(const AnsiString& cp936) { return Cp936ToUtf8(cp936); }
// Unlike U, J also wraps and escapes the converted text as a JSON string.
std::string J(const AnsiString& cp936) { return JsonString(Cp936ToUtf8(cp936)); }

// Where a value lives, as a person reads it.
std::string ValuePlace(const RestorePoint& p, const OptionValue& v) {
  if (p.wroteProfile) return Cat(U(p.workspace), "\\CorelDRAW.ini [", U(v.section), "] ", U(v.name));
  // The section is appended directly after the preferences key; no separator is inserted here.
  return Cat("HKCU\\", U(PreferencesKey(p.version)), U(v.section), "\\", U(v.name));
}

std::string BeforeText(const OptionValue& v) {
  if (!v.existed) return std::string(TextOf(TextId::ConsoleValueAbsent));
  // Three cases: absent, present but not text, or the old text in double quotes.
  return v.isText ? Cat("\"", U(v.before), "\"") : std::string(TextOf(TextId::ConsoleValueNotText));
}

std::string ValuesJson(const RestorePoint& p) {
  std::string out = "[";
  for (size_t i = 0; i < p.values.size(); ++i) {
    const OptionValue& v = p.values[i];
    if (i) out += ", ";
    out += Cat("{\"key\": ", J(v.section), ", \"name\": ", J(v.name), ", \"before\": ",
               v.existed && v.isText ? J(v.before) : std::string("null"), ", \"after\": ",
               v.existsAfter ? J(v.after) : std::string("null"), "}");
  }
  out += ']';
  return out;
}

std::string FilesJson(const std::vector<AnsiString>& files) {
  std::string out = "[";
  for (size_t i = 0; i < files.size(); ++i) out += Cat(i ? ", " : "", J(files[i]));
  out += ']';
  return out;
}

// The fields a repair and an undo report alike, the object left open for the rest.
std::string OutcomeJson(const char* action, int version, const RestorePoint& p, const char* result, bool done) {
  // The object is left unclosed so callers can append fields and the brace. When not done, files
  // and values are reported empty and restore_point null, but name and result still appear.
  return Cat("{\"action\": \"", action, "\", \"version\": ", std::to_string(version), ", \"name\": ", J(p.name),
             ", \"result\": \"", result, "\", \"files_moved\": ", FilesJson(done ? p.files : std::vector<AnsiString>{}),
             ", \"values\": ", ValuesJson(done ? p : RestorePoint{}), ", \"restore_point\": ",
             done && !p.folder.empty() ? J(p.folder) : std::string("null"));
}

void Detect() {
  ProgramTitle = ProgramTitleText();
  ProgramVersion = ProgramVersionText();
  DetectInstalledVersions();
  // Fills the program-wide title, version and installed count that detection output and the repair
  // rely on.
  InstalledCount = static_cast<int32_t>(InstalledVersions().size());
}

int RunDetect(bool json, std::string& out) {
  if (json) {
    out = Cat("{\"report\": ", J(DetectionReportText()), ", \"versions\": [");
    bool first = true;
    for (const int n : InstalledVersions()) {
      const TVersionInfo& v = Versions[n];
      out += Cat(first ? "" : ", ", "{\"version\": ", std::to_string(n), ", \"name\": ", J(v.Name),
                 ", \"language\": ", J(v.Language), ", \"destination\": ", J(v.Destination),
                 ", \"workspace\": ", J(v.Workspace), "}");
      first = false;
    }
    out += "]}\n";
    return 0;
  }
  out = Cat(U(DetectionReportText()), "\n");
  for (const int n : InstalledVersions()) {
    const TVersionInfo& v = Versions[n];
    out += FormatText(TextId::ConsoleDetectVersion, {U(v.Name), U(v.Destination), U(v.Workspace)});
  }
  return 0;
}

int RunRepair(int version, bool json, std::string& out) {
  const RepairOutcome r = RepairVersion(version);
  const RestorePoint& p = r.point;
  // Every result other than Repaired exits with 1 and, in text form, prints the message instead of
  // the changes.
  const bool done = r.result == RepairOutcome::Repaired;
  if (json) {
    out = Cat(OutcomeJson("repair", version, p, ResultWord(r.result), done), ", \"message\": ", JsonString(Lines(r.message)),
              "}\n");
    return done ? 0 : 1;
  }
  out = FormatText(TextId::ConsoleResult, {U(p.name), ResultWord(r.result)});
  if (done) {
    // The workspace as detection names it may end in a backslash already.
    const std::string folder = U(p.workspace).ends_with('\\') ? U(p.workspace) : Cat(U(p.workspace), "\\");
    for (const AnsiString& f : p.files) out += FormatText(TextId::ConsoleMoved, {folder + U(f)});
    for (const OptionValue& v : p.values)
      out += FormatText(TextId::ConsoleWrote, {ValuePlace(p, v), U(v.after), BeforeText(v)});
    out += FormatText(TextId::ConsoleRestorePoint, {U(p.folder)});
  } else {
    out += Lines(r.message);
  }
  return done ? 0 : 1;
}

int RunUndo(int version, bool json, std::string& out) {
  const UndoOutcome u = UndoLastRepair(version);
  const RestorePoint& p = u.point;
  const bool done = u.result == UndoOutcome::Undone;
  if (json) {
    // What the run changed is listed whatever its result: a failed undo may have put some back.
    out = Cat(OutcomeJson("undo", version, p, ResultWord(u.result), true), ", \"kept_both\": ", FilesJson(u.keptBoth),
              ", \"left_as_changed\": ", FilesJson(u.changedValues), ", \"missing\": ", FilesJson(u.missing),
              ", \"set_aside\": ", FilesJson(u.setAside), ", \"message\": ", JsonString(Lines(u.message)), "}\n");
    return done ? 0 : 1;
  }
  // Text form prints only the result line and the message, without the lists the JSON form
  // carries.
  out = FormatText(TextId::ConsoleResult, {U(p.name), ResultWord(u.result)}) + Lines(u.message);
  return done ? 0 : 1;
}

}  // namespace

std::string CommandErrorJson(const char* action, const char* result, const std::string& message) {
  // Unlike OutcomeJson, this object is complete and newline-terminated.
  return Cat("{\"action\": \"", action, "\", \"result\": \"", result, "\", \"message\": ", JsonString(message), "}\n");
}

const char* ActionWord(RepairCommand::Kind kind) {
  switch (kind) {
    case RepairCommand::Kind::Repair: return "repair";
    case RepairCommand::Kind::Undo: return "undo";
    case RepairCommand::Kind::History: return "history";
    // Any kind not listed, Detect included, is reported as "detect".
    default: return "detect";
  }
}

int ParseVersionArgument(const std::string& text) {
  std::string digits = text;
  // "13.0" becomes "13"; then one or two digits only, so "013", "" and "1.5" give 0, which means
  // rejected, as does a number outside the catalogue's range.
  if (digits.ends_with(".0")) digits.resize(digits.size() - 2);
  if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int n = std::atoi(digits.c_str());
  return n >= kFirstVersion && n <= kLastVersion ? n : 0;
}

int RunRepairCommand(const RepairCommand& command, std::string& out) {
  out.clear();
  if (command.kind == RepairCommand::Kind::History) {
    // History needs neither detection nor the leftover cleanup; with no log it prints nothing and
    // still succeeds.
    out = HistoryText().value_or(std::string());
    return 0;
  }
  Detect();
  ClearDeadRunLeftovers();
  switch (command.kind) {
    case RepairCommand::Kind::Detect: return RunDetect(command.json, out);
    case RepairCommand::Kind::Repair: return RunRepair(command.version, command.json, out);
    // Any kind not matched above runs as an undo.
    default: return RunUndo(command.version, command.json, out);
  }
}
