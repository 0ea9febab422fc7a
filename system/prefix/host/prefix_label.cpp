// A prefix's label: which tool keeps it and under what name, so that windows and launchers on
// different prefixes can be told apart.
#include <string_view>

#include "system/codepage.h"
#include "system/prefix/core/file_text.h"
#include "system/prefix/host/prefixes.h"

namespace fs = std::filesystem;

namespace {

// Whole, without a trailing separator ("~/.wine/" is ~/.wine), links resolved where they exist.
fs::path Resolved(const fs::path& p) {
  std::error_code ec;
  fs::path whole = fs::absolute(p, ec).lexically_normal();
  if (whole.filename().empty() && whole.has_parent_path()) whole = whole.parent_path();
  fs::path r = fs::weakly_canonical(whole, ec);
  return ec ? whole : r;
}

// Bottles keeps a bottle's own name in its bottle.yml ("Name: Graphics"); the folder name is
// that name made safe for a path.
std::string BottleName(const fs::path& bottle) {
  const std::string text = zfiles::ReadWholeFile(bottle / "bottle.yml", zfiles::kConfigFileLimit).value_or(std::string());
  for (const std::string_view line : zfiles::TextLines(text)) {
    if (line.rfind("Name:", 0) != 0) continue;
    const std::string_view value = zfiles::YamlValue(line.substr(5));
    if (!value.empty()) return std::string(value);
  }
  return bottle.filename().string();
}

// One short line: control characters dropped, each byte that is no UTF-8 shown as U+FFFD, and
// at most 40 characters.
std::string Short(const std::string& text) {
  std::string out;
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > text.size() || !IsValidUtf8(std::string_view(text).substr(i, len))) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      if (c >= 0x20 && c != 0x7f) out.append(text, i, len);
      i += len;
    }
    if (++characters == 40 && i < text.size()) return out + "\xE2\x80\xA6";
  }
  return out;
}

}  // namespace

std::string PrefixLabel(const fs::path& prefix, const HostFolders& f) {
  const fs::path p = Resolved(prefix);
  if (!f.home.empty() && p == Resolved(f.home / ".wine")) return {};
  const fs::path parent = p.parent_path();
  const std::string name = p.filename().string();
  const struct {
    fs::path folder;
    const char* tool;
  } kept[] = {
      {f.dataHome / "wineprefixes", "winetricks"},
      {f.dataHome / "bottles/bottles", "Bottles"},
      {f.home / ".var/app/com.usebottles.bottles/data/bottles/bottles", "Bottles"},
      {f.home / "Games", "Lutris"},
      {f.home / ".PlayOnLinux/wineprefix", "PlayOnLinux"},
      {f.home / ".Phoenicis/containers/wineprefix", "Phoenicis"},
      {f.home / ".cxoffice", "CrossOver"},
  };
  if (!f.home.empty()) {
    for (const auto& k : kept) {
      if (parent != Resolved(k.folder)) continue;
      const std::string tool = k.tool;
      return tool + ": " + Short(tool == "Bottles" ? BottleName(p) : name);
    }
    // A prefix Lutris set up elsewhere is known by the game it was made for.
    for (const LutrisGame& game : LutrisGames(f))
      if (Resolved(game.prefix) == p) return "Lutris: " + Short(game.name);
  }
  return Short(name.empty() ? p.string() : name);
}
