/*
 * Keeps restore points on disk: each version has a folder under the user's roaming application
 * data, holding one folder per point named by a UTC stamp, with a leading tilde while the point is
 * unfinished. ManifestText writes a point's fields as key=value lines under a fixed heading,
 * escaping each field, and ParseManifest reads them back. AllRestorePoints lists a version's
 * folders newest first. RestorePointFolders and PruneRestorePoints work on the finished ones only,
 * and StampIsRecent tells a point written in the last few minutes from an older one. UtcTimeText
 * and FolderStamp make the time text and the stamp that names a folder.
 */
#include "repair/restore_point.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstdio>

#include "catalogue/versions.h"
#include "system/files.h"

// The name given to the staged profile written beside a workspace's own; ClearDeadRunLeftovers in
// the header clears it after a killed run.
const char* const kWrittenProfileCopy = "CorelDRAW.ini.repaired";

namespace {

// The first line of every manifest; ParseManifest rejects any text that does not begin with it
// followed by a line break.
constexpr std::string_view kHeading = "ZorvinCD restore point 1";

// Fields of a value line are separated by tabs; a tab, a line break or a backslash inside a
// field is escaped.
std::string Escape(const AnsiString& cp936) {
  std::string out;
  // Converts to UTF-8 first, so the manifest is UTF-8 and only these four bytes need escaping.
  for (const char c : Cp936ToUtf8(cp936)) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

AnsiString Unescape(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    // A backslash that ends the text has nothing to escape, so it is kept as it is.
    if (utf8[i] != '\\' || i + 1 == utf8.size()) {
      out += utf8[i];
      continue;
    }
    const char c = utf8[++i];
    // Any other escaped character stands for itself, so a doubled backslash gives back one
    // backslash.
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  // Goes back through UTF-16 to reach the code page that Escape started from.
  return Utf16ToCp936(Utf8ToUtf16(out));
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    // Always yields at least one field: an empty line gives one empty field, and "a" followed by a
    // tab gives "a" and an empty field.
    fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

bool IsFinalName(const AnsiString& name) {
  // A stamp has eight date digits, T, nine digits of hours, minutes, seconds and milliseconds,
  // then Z: nineteen characters in all.
  return name.size() == 19 && name[8] == 'T' && name[18] == 'Z';
}

// How long a repair takes at most from writing its point to giving it its final name: three
// steps and two pauses, seconds on any machine. Repairs and undos of this program hold the
// profile's lock for their whole run, but a build of it that takes no lock may still be at work
// on the same profile: the time in the point's name, read on the one clock all of them share,
// tells a repair of such a build still running from one that stopped.
constexpr std::chrono::minutes kRepairAtMost{5};

// The time a stamp names; nothing when it is no stamp.
std::optional<std::chrono::sys_time<std::chrono::milliseconds>> StampTime(const AnsiString& stamp) {
  if (!IsFinalName(stamp)) return std::nullopt;
  // Every place but the T must be a digit, so atoi below reads exact fixed-width numbers.
  for (size_t i = 0; i < 18; ++i)
    if (i != 8 && !std::isdigit(static_cast<unsigned char>(stamp[i]))) return std::nullopt;
  const auto number = [&stamp](size_t at, size_t digits) { return std::atoi(stamp.substr(at, digits).c_str()); };
  using namespace std::chrono;
  const year_month_day date{year(number(0, 4)), month(static_cast<unsigned>(number(4, 2))),
                            day(static_cast<unsigned>(number(6, 2)))};
  // Rejects impossible dates such as month 13 or day 31 in a 30-day month.
  if (!date.ok()) return std::nullopt;
  return sys_days(date) + hours(number(9, 2)) + minutes(number(11, 2)) + seconds(number(13, 2)) +
         milliseconds(number(15, 3));
}

}  // namespace

AnsiString ProgramDataFolder() {
  const AnsiString appData = RoamingAppDataFolder();
  // Empty when the roaming folder is unknown; RestoreFolder and AllRestorePoints then pass the
  // empty result on.
  return appData.empty() ? AnsiString() : appData + "\\ZorvinCD";
}

AnsiString RestoreFolder(int version) {
  AnsiString folder = ProgramDataFolder();
  if (folder.empty()) return folder;
  folder += "\\Restore\\";
  folder += std::to_string(version);
  return folder;
}

// Built by appending only: GCC 12 warns (-Wrestrict) about an inlined `"text" + std::string`.
std::string ManifestText(const RestorePoint& p) {
  std::string t(kHeading);
  const auto line = [&t](std::string_view key, std::initializer_list<std::string> fields) {
    t += '\n';
    t += key;
    t += '=';
    bool first = true;
    for (const std::string& f : fields) {
      if (!first) t += '\t';
      t += f;
      first = false;
    }
  };
  line("version", {std::to_string(p.version)});
  line("name", {Escape(p.name)});
  line("time", {Escape(p.time)});
  line("workspace", {Escape(p.workspace)});
  // The two disks share one line as two tab-separated fields; ParseManifest takes the line only
  // when it has exactly two.
  line("disks", {Escape(p.primaryDisk), Escape(p.secondaryDisk)});
  for (const AnsiString& f : p.files) line("file", {Escape(f)});
  if (p.wroteProfile) line("wrote", {"CorelDRAW.ini"});
  if (p.locked) line("lock", {"held"});
  for (const OptionValue& v : p.values)
    line("value", {Escape(v.section), Escape(v.name), v.existed ? (v.isText ? "text" : "other") : "absent",
                   Escape(v.before), Escape(v.after), v.written ? "written" : "kept"});
  line("result", {Escape(p.result)});
  t += '\n';
  return t;
}

std::optional<RestorePoint> ParseManifest(const std::string& text) {
  if (!text.starts_with(std::string(kHeading) + "\n")) return std::nullopt;
  RestorePoint p;
  size_t start = kHeading.size() + 1;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    const size_t eq = line.find('=');
    // Lines without an equals sign and keys not listed below are skipped, so unknown lines never
    // stop the parse.
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    const auto fields = Fields(value);
    // A repeated key overwrites the earlier value, except file and value lines, which are appended
    // in order.
    if (key == "version") p.version = std::atoi(std::string(value).c_str());
    else if (key == "name") p.name = Unescape(value);
    else if (key == "time") p.time = Unescape(value);
    else if (key == "workspace") p.workspace = Unescape(value);
    else if (key == "disks" && fields.size() == 2) p.primaryDisk = Unescape(fields[0]), p.secondaryDisk = Unescape(fields[1]);
    else if (key == "file") p.files.push_back(Unescape(value));
    else if (key == "wrote") p.wroteProfile = true;
    else if (key == "lock") p.locked = true;
    else if (key == "result") p.result = Unescape(value);
    else if (key == "value" && fields.size() == 6) {
      OptionValue v;
      v.section = Unescape(fields[0]);
      v.name = Unescape(fields[1]);
      v.existed = fields[2] != "absent";
      v.isText = fields[2] != "other";
      v.before = Unescape(fields[3]);
      v.after = Unescape(fields[4]);
      v.written = fields[5] == "written";
      p.values.push_back(std::move(v));
    }
  }
  // A manifest with no version line or an unknown version is rejected as a whole.
  if (!KnownVersion(p.version)) return std::nullopt;
  return p;
}

std::vector<PointFolder> AllRestorePoints(int version) {
  const AnsiString folder = RestoreFolder(version);
  std::vector<PointFolder> points;
  if (folder.empty()) return points;
  for (const AnsiString& name : FolderEntries(folder)) {
    const bool unfinished = !name.empty() && name[0] == '~';
    const AnsiString stamp = unfinished ? name.substr(1) : name;
    if (IsFinalName(stamp)) points.push_back({folder + "\\" + name, stamp, unfinished});
  }
  std::sort(points.begin(), points.end(), [](const PointFolder& a, const PointFolder& b) {
    // The stamps are fixed-width digits, so comparing them as text orders them by time, newest
    // first; for the same stamp, the finished folder comes before the tilde one.
    return a.stamp != b.stamp ? a.stamp > b.stamp : !a.unfinished && b.unfinished;
  });
  return points;
}

std::vector<AnsiString> RestorePointFolders(int version) {
  std::vector<AnsiString> folders;
  for (const PointFolder& point : AllRestorePoints(version))
    if (!point.unfinished) folders.push_back(point.folder);
  return folders;
}

void PruneRestorePoints(int version, size_t keep) {
  const std::vector<AnsiString> points = RestorePointFolders(version);
  // Keeps the first `keep` finished points, which are the newest; with keep zero all are removed,
  // and unfinished folders are never touched here.
  for (size_t i = keep; i < points.size(); ++i) RemoveTree(points[i]);
}

bool StampIsRecent(const AnsiString& stamp) {
  const auto time = StampTime(stamp);
  if (!time) return false;
  const auto now = std::chrono::system_clock::now();
  // Both bounds are strict: a stamp up to five minutes either side of now counts as recent, and an
  // invalid stamp never does.
  return *time > now - kRepairAtMost && *time < now + kRepairAtMost;
}

AnsiString UtcTimeText() {
  using namespace std::chrono;
  const auto now = floor<milliseconds>(system_clock::now());
  const auto day = floor<days>(now);
  const year_month_day date(day);
  // The time since midnight, split into hours, minutes, seconds and milliseconds for the text
  // below.
  const hh_mm_ss<milliseconds> clock(now - day);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                static_cast<int>(clock.subseconds().count()));
  return text;
}

AnsiString FolderStamp(const AnsiString& timeText) {
  AnsiString stamp;
  for (const char c : timeText)
    if (c != '-' && c != ':' && c != '.') stamp += c;
  return stamp;  // 20261213T073144123Z
}
