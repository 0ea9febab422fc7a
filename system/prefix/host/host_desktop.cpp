#include "system/host_desktop.h"
#include "system/prefix/host/desktop_entry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include "system/files.h"
#include "system/prefix/core/atomic_replace.h"
#include "system/prefix/core/file_text.h"
#include "system/prefix/core/start_program.h"
#include "system/prefix/files/drives.h"
#include "system/prefix/prefix.h"
#include "texts/texts.h"

namespace fs = std::filesystem;

namespace {

// A value of a desktop entry of the string kind: its own escapes for the backslash and the
// control characters.
std::string EntryValue(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// One argument of Exec, quoted as the desktop entry rules ask: inside double quotes the
// characters " ` $ and \ carry a backslash, and % stands doubled as it is no field code.
std::string ExecArgument(const std::string& arg) {
  std::string out = "\"";
  for (const char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

bool Writable(const std::string& text) {
  return IsValidUtf8(text) && text.find_first_of("\n\r") == std::string::npos;
}

// A folder of the user's own below their home: the only places a launcher is written.
bool OwnFolder(const fs::path& folder, const HostFolders& f) {
  std::error_code ec;
  const fs::path home = fs::canonical(f.home, ec);
  if (ec) return false;
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
         zfiles::IsInside(folder, home) && folder != home;
}

fs::path Resolved(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::canonical(p, ec);
  return ec ? fs::path() : r;
}

// GNOME starts a launcher on the desktop only once it is marked trusted; without gio (other
// desktops) the executable bit is what counts.
void MarkTrusted(const fs::path& file) { RunQuietly({"gio", "set", file.string(), "metadata::trusted", "true"}); }

void WriteLauncher(const fs::path& folder, const std::string& name, const std::string& entry, bool onDesktop) {
  const fs::path file = folder / name;
  if (zfiles::ReplaceFile(file, entry) != 0) return;
  ::chmod(file.c_str(), 0755);
  if (onDesktop) MarkTrusted(file);
}

}  // namespace

fs::path HostDesktopFolder(const HostFolders& f) {
  const std::string text = zfiles::ReadWholeFile(f.configHome / "user-dirs.dirs", zfiles::kConfigFileLimit).value_or(std::string());
  for (const std::string_view lineView : zfiles::TextLines(text)) {
    const std::string line(lineView);
    const std::string key = "XDG_DESKTOP_DIR=\"";
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    const std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME/", 0) == 0) return f.home / value.substr(6);
    if (!value.empty() && value[0] == '/') return value;
  }
  return f.home / "Desktop";
}

std::optional<std::string> LauncherEntry(const fs::path& program, const fs::path& prefix,
                                         const std::string& label, int first, int last) {
  const std::string exe = program.string();
  const std::string where = prefix.string(), from = std::to_string(first), to = std::to_string(last);
  if (!Writable(exe) || !Writable(where) || !Writable(label)) return std::nullopt;
  // The name and comment in every language the program speaks, English by default, as the
  // packaged launcher has them; launchers for several prefixes must not all carry one name.
  static constexpr std::pair<const char*, Language> kKeys[] = {
      {"", Language::English}, {"[zh_CN]", Language::SimplifiedChinese}, {"[zh_TW]", Language::TraditionalChinese}};
  std::string words;
  for (const auto& [key, language] : kKeys) {
    std::string name(TextIn(language, TextId::DesktopName));
    if (!label.empty()) name = FillPlaceholders(TextIn(language, TextId::LauncherNameWithPrefix), {name, label});
    words += std::string("Name") + key + "=" + EntryValue(name) + "\n";
    words += std::string("Comment") + key + "=" +
             EntryValue(FillPlaceholders(TextIn(language, TextId::LauncherComment), {where, from, to})) + "\n";
  }
  // TryExec: a launcher whose program is gone (uninstalled, moved) leaves the menus.
  return "[Desktop Entry]\n"
         "Type=Application\n" +
         words +
         "TryExec=" + EntryValue(exe) + "\n"
         "Exec=" + EntryValue(ExecArgument(exe) + " --prefix " + ExecArgument(where)) + "\n"
         "Icon=cn.quenly_studio.ZorvinCD\n"
         "Terminal=false\n"
         "Categories=Graphics;\n"
         "StartupWMClass=ZorvinCD\n";
}

void AddHostLaunchers(const AnsiString& windowsFolder, bool toMenu, int first, int last) {
  const auto prefix = PrefixPath();
  if (!prefix || windowsFolder.empty()) return;
  std::error_code ec;
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  const HostFolders f = HostFolders::FromEnvironment();
  const auto entry = LauncherEntry(program, *prefix, PrefixLabel(*prefix, f), first, last);
  if (!entry) return;
  const std::string file = "zorvincd-" + PrefixKey(*prefix) + ".desktop";

  const fs::path desktop = Resolved(HostDesktopFolder(f));
  const fs::path menu = f.dataHome / "applications";
  const auto mapped = WindowsPathToUnix(windowsFolder);
  const fs::path shown = mapped ? Resolved(*mapped) : fs::path();
  if (!shown.empty() && shown == desktop && OwnFolder(desktop, f)) WriteLauncher(desktop, file, *entry, true);
  if (toMenu) {
    // The menu folder is made when missing, but only inside the home folder.
    const fs::path home = Resolved(f.home);
    if (!home.empty() && zfiles::IsInside(fs::weakly_canonical(menu, ec), home)) fs::create_directories(menu, ec);
  }
  if (toMenu || (!shown.empty() && shown == Resolved(menu))) {
    if (const fs::path folder = Resolved(menu); OwnFolder(folder, f)) WriteLauncher(folder, file, *entry, false);
  }
}
