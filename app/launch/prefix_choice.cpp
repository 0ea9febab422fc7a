/*
 * Decides which Wine prefix a start works on and reports on the prefixes found. ChoosePrefix first
 * takes a prefix named by --prefix or WINEPREFIX through NamedPrefix. Otherwise SurveyPrefixes
 * reads each discovered prefix's installed versions, and ChooseFound picks among those that hold
 * any. Reading one prefix's versions switches the platform layer's prefix and overwrites the
 * shared Versions catalogue, so InstalledVersionsIn saves and restores both around each look
 * through KeptCatalogue. ListOutput uses one survey for both the choice and the --list output. The
 * message functions turn a choice's problem into text that names the folder.
 */
#include "app/launch/prefix_choice.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "catalogue/detection.h"
#include "catalogue/versions.h"
#include "system/codepage.h"
#include "system/json_text.h"
#include "system/prefix/core/start_program.h"
#include "system/prefix/prefix.h"
#include "texts/language.h"
#include "texts/texts.h"

namespace fs = std::filesystem;

namespace {

// Both paths are resolved first, so /a/../b and /b match. If either one cannot be resolved, the
// paths are compared as written.
bool SamePrefix(const fs::path& a, const fs::path& b) {
  std::error_code ea, eb;
  const fs::path ra = fs::weakly_canonical(a, ea), rb = fs::weakly_canonical(b, eb);
  return ea || eb ? a == b : ra == rb;
}

// The checks run in order, so a missing folder is reported as Missing before anything else. An
// error from exists also counts as missing. Only a folder that passes IsWinePrefix gets `prefix`
// set, so any problem leaves it empty.
PrefixChoice Named(const fs::path& folder, PrefixChoice::Kind kind = PrefixChoice::Kind::Named) {
  PrefixChoice c;
  c.kind = kind;
  c.named = folder;
  std::error_code ec;
  if (!fs::exists(folder, ec)) c.problem = PrefixChoice::Problem::Missing;
  else if (!fs::is_directory(folder, ec)) c.problem = PrefixChoice::Problem::NotAFolder;
  else if (!IsWinePrefix(folder)) c.problem = PrefixChoice::Problem::NotAPrefix;
  else c.prefix = folder;
  return c;
}

// A path on one line of text: control bytes shown as \xNN so that one prefix stays one line.
std::string OneLine(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    // Bytes below 0x20 and DEL are escaped, and bytes from 0x80 up pass through unchanged, so
    // multibyte UTF-8 names stay readable. A newline (0x0a) becomes the four characters \x0a.
    if (c < 0x20 || c == 0x7f) {
      char buf[5];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The platform layer's prefix and the catalogue as they were, put back when a look into
// another prefix is over: a window asking which prefixes there are goes on with its own.
class KeptCatalogue {
public:
  // The copies are taken on construction, so this must be made before UsePrefix or detection
  // touches anything. The destructor puts all three back, even when detection throws.
  KeptCatalogue() : prefix_(CurrentPrefixSetting()), installedCount_(InstalledCount) {
    std::copy(std::begin(Versions), std::end(Versions), saved_);
  }
  ~KeptCatalogue() {
    RestorePrefixSetting(prefix_);
    std::copy(std::begin(saved_), std::end(saved_), Versions);
    InstalledCount = installedCount_;
  }
  KeptCatalogue(const KeptCatalogue&) = delete;
  KeptCatalogue& operator=(const KeptCatalogue&) = delete;

private:
  PrefixSetting prefix_;
  // The array is sized from Versions itself, so the copy in and the copy out always cover the
  // whole catalogue.
  TVersionInfo saved_[std::size(Versions)];
  int32_t installedCount_;
};

}  // namespace

// The returned vector is built before `kept` is destroyed. The caller's prefix and catalogue are
// therefore restored after the read, on the exception path as well as the normal one.
std::vector<int> InstalledVersionsIn(const fs::path& prefix) {
  const KeptCatalogue kept;
  UsePrefix(prefix);
  try {
    DetectInstalledVersions();
  } catch (const std::exception&) {
    return {};  // a registry that cannot be read holds nothing we can show
  }
  return InstalledVersions();
}

// A prefix whose hives cannot be read is marked unreadable with no versions and never reaches
// detection. Each readable prefix costs one detection run.
std::vector<PrefixReport> SurveyPrefixes(const HostFolders& folders) {
  std::vector<PrefixReport> reports;
  for (const FoundPrefix& found : DiscoverPrefixes(folders))
    reports.push_back(HivesReadable(found.path) ? PrefixReport{found.path, found.source, InstalledVersionsIn(found.path)}
                                                : PrefixReport{found.path, found.source, {}, true});
  return reports;
}

// A --prefix wins over WINEPREFIX even when it has a problem, and an empty WINEPREFIX counts as
// unset. A relative --prefix is joined to cwd and normalised, so p/../q from /home/u becomes
// /home/u/q. An absolute one replaces cwd under the path / operator.
std::optional<PrefixChoice> NamedPrefix(const std::optional<std::string>& commandLinePrefix,
                                        const char* winePrefixEnv, const fs::path& cwd) {
  if (commandLinePrefix) return Named((cwd / *commandLinePrefix).lexically_normal());
  if (winePrefixEnv && *winePrefixEnv) {
    const fs::path env(winePrefixEnv);
    if (env.is_relative()) {
      // Wine refuses a relative WINEPREFIX too.
      PrefixChoice c;
      c.kind = PrefixChoice::Kind::Named;
      c.named = env;
      c.problem = PrefixChoice::Problem::Relative;
      return c;
    }
    return Named(env);
  }
  return std::nullopt;
}

namespace {

// Among the prefixes found: the one with CorelDRAW, the one remembered, the user's pick or the default.
PrefixChoice ChooseFound(std::vector<PrefixReport> reports, bool askAgain, const HostFolders& folders) {
  // Only reports with at least one version become candidates. `reports` is taken by value so that
  // they can be moved out.
  PrefixChoice c;
  for (PrefixReport& report : reports)
    if (!report.versions.empty()) c.candidates.push_back(std::move(report));
  // A single candidate is used without asking and without looking at the remembered prefix.
  if (c.candidates.size() == 1) {
    c.kind = PrefixChoice::Kind::Found;
    c.prefix = c.candidates.front().path;
    return c;
  }
  if (c.candidates.size() > 1) {
    const auto remembered = RememberedPrefix(folders);
    // A remembered prefix that matches a candidate is used directly. With askAgain it only marks
    // that candidate for preselection, and the user is still asked. If nothing is remembered or
    // nothing matches, inUse stays 0 and the result is Ask.
    for (size_t i = 0; i < c.candidates.size(); ++i) {
      if (!remembered || !SamePrefix(c.candidates[i].path, *remembered)) continue;
      if (askAgain) {
        c.inUse = i;
        break;
      }
      c.kind = PrefixChoice::Kind::Remembered;
      c.prefix = c.candidates[i].path;
      return c;
    }
    c.kind = PrefixChoice::Kind::Ask;
    return c;
  }
  // ~/.wine, where Wine itself would look; a missing or empty one is said plainly, and never
  // made by us.
  if (!folders.home.empty()) return Named(folders.home / ".wine", PrefixChoice::Kind::Default);
  // Without a home folder there is nothing to name, so the choice has neither a prefix nor a
  // problem.
  c.kind = PrefixChoice::Kind::Default;
  return c;
}

}  // namespace

// A named prefix short-circuits everything, so with --prefix or WINEPREFIX set no prefix is
// surveyed.
PrefixChoice ChoosePrefix(const std::optional<std::string>& commandLinePrefix, const char* winePrefixEnv,
                          bool askAgain, const HostFolders& folders, const fs::path& cwd) {
  if (auto named = NamedPrefix(commandLinePrefix, winePrefixEnv, cwd)) return *named;
  return ChooseFound(SurveyPrefixes(folders), askAgain, folders);
}

namespace {

bool IsEmptyFolder(const fs::path& folder) {
  std::error_code ec;
  // A folder whose contents cannot be read is not called empty.
  return fs::is_empty(folder, ec) && !ec;
}

// What is wrong with the prefix named, for the console or the window.
std::optional<TextId> ProblemText(const PrefixChoice& c, bool console) {
  switch (c.problem) {
    case PrefixChoice::Problem::None: return std::nullopt;
    case PrefixChoice::Problem::Relative: return console ? TextId::ConsolePrefixNotAbsolute : TextId::PrefixNotAbsolute;
    case PrefixChoice::Problem::Missing: return console ? TextId::ConsolePrefixMissing : TextId::PrefixMissing;
    case PrefixChoice::Problem::NotAFolder: return console ? TextId::ConsolePrefixNotAFolder : TextId::PrefixNotAFolder;
    case PrefixChoice::Problem::NotAPrefix:
      // A folder that is not a prefix gets one of two texts: an empty folder gets its own, and
      // anything else gets the NoSystemReg text.
      if (IsEmptyFolder(c.named)) return console ? TextId::ConsolePrefixEmptyFolder : TextId::PrefixEmptyFolder;
      return console ? TextId::ConsolePrefixNoSystemReg : TextId::PrefixNoSystemReg;
  }
  // Reached only for a Problem value outside the cases above.
  return std::nullopt;
}

}  // namespace

std::string ProblemMessage(const PrefixChoice& c) {
  const auto text = ProblemText(c, true);
  // Uses the console texts with the folder as named, made one line. Problem::None gives an empty
  // string, which callers test for.
  return text ? FormatText(*text, {OneLine(c.named.string())}) : std::string();
}

std::string ProblemMessageZh(const PrefixChoice& c) {
  const auto text = ProblemText(c, false);
  // The window text for the problem is itself placed inside the PrefixShownEmpty text, so the
  // result is formatted twice.
  return text ? FormatText(TextId::PrefixShownEmpty, {FormatText(*text, {OneLine(c.named.string())})}) : std::string();
}

std::string ListText(const std::vector<PrefixReport>& reports, const std::optional<fs::path>& inUse) {
  std::string out;
  for (const PrefixReport& r : reports) {
    std::string holds;
    // This is tested first because an unreadable report also has no versions.
    if (r.unreadable) {
      holds = TextOf(TextId::ListUnreadable);
    } else if (r.versions.empty()) {
      holds = TextOf(TextId::ListNoCorelDRAW);
    } else {
      std::string versions;
      for (size_t i = 0; i < r.versions.size(); ++i)
        versions += (i ? std::string(TextOf(TextId::ListSeparator)) : std::string()) + std::to_string(r.versions[i]);
      holds = FormatText(TextId::ListVersions, {versions});
    }
    // The mark uses SamePrefix, so the prefix in use gets * even when its path is written
    // differently.
    out += FormatText(TextId::ListLine, {inUse && SamePrefix(r.path, *inUse) ? "*" : " ", OneLine(r.path.string()), r.source, holds});
  }
  return out;
}

std::string ListJson(const std::vector<PrefixReport>& reports, const std::optional<fs::path>& inUse) {
  std::string out = "[";
  for (size_t i = 0; i < reports.size(); ++i) {
    const PrefixReport& r = reports[i];
    out += i ? ",\n " : "";
    // Path and source go through JsonString, and versions are bare integers. One report gives
    // {"path": ..., "source": ..., "versions": [12, 13], "in_use": true}, and the unreadable key
    // appears only when it is set.
    out += "{\"path\": " + JsonString(r.path.string()) + ", \"source\": " + JsonString(r.source) + ", \"versions\": [";
    for (size_t v = 0; v < r.versions.size(); ++v) out += (v ? ", " : "") + std::to_string(r.versions[v]);
    out += r.unreadable ? "], \"unreadable\": true, \"in_use\": " : "], \"in_use\": ";
    out += inUse && SamePrefix(r.path, *inUse) ? "true}" : "false}";
  }
  return out + "]\n";
}

std::string ListOutput(const std::optional<std::string>& commandLinePrefix, const char* winePrefixEnv, bool json,
                       const HostFolders& folders, const fs::path& cwd) {
  // Each prefix's registry is read once, for the list and the choice alike.
  std::vector<PrefixReport> reports = SurveyPrefixes(folders);
  const auto named = NamedPrefix(commandLinePrefix, winePrefixEnv, cwd);
  // ChooseFound gets its own copy of `reports`, so this list stays whole for printing.
  const PrefixChoice choice = named ? *named : ChooseFound(reports, false, folders);
  // A prefix named on the command line or in WINEPREFIX is listed even where nobody would look.
  if (choice.kind == PrefixChoice::Kind::Named && choice.prefix) {
    bool listed = false;
    for (const PrefixReport& r : reports) listed = listed || SamePrefix(r.path, *choice.prefix);
    if (!listed)
      reports.insert(reports.begin(), {*choice.prefix, commandLinePrefix ? "--prefix" : "WINEPREFIX",
                                       InstalledVersionsIn(*choice.prefix)});
  }
  return json ? ListJson(reports, choice.prefix) : ListText(reports, choice.prefix);
}

bool StartProgramOn(const fs::path& program, const fs::path& prefix) {
  // In the language this window speaks, whatever chose it.
  return StartDetached({program.string(), "--prefix", prefix.string(), "--lang", std::string(LanguageCode(CurrentLanguage()))},
                       Detached::OnOurTerminal);
}
