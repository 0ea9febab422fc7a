// Which Wine prefix a start works on: the command line's, else $WINEPREFIX, else the one the
// prefixes found hold CorelDRAW in (asking when several do, and keeping the answer), else
// ~/.wine. Also the list printed by --list. Plain code, no window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "system/prefix/host/prefixes.h"

struct PrefixReport {
  std::filesystem::path path;
  std::string source;         // as DiscoverPrefixes names it, or "--prefix", "WINEPREFIX"
  std::vector<int> versions;  // CorelDRAW versions installed, ascending
  bool unreadable = false;    // a hive is no file that can be read: skipped
};

// The CorelDRAW versions installed in a prefix, as detection finds them. The platform layer's
// prefix and the catalogue are left as they were.
std::vector<int> InstalledVersionsIn(const std::filesystem::path& prefix);

// Every prefix found, with what it holds.
std::vector<PrefixReport> SurveyPrefixes(const HostFolders& folders);

struct PrefixChoice {
  enum class Kind {
    Named,       // --prefix or WINEPREFIX
    Found,       // the one prefix found with CorelDRAW
    Remembered,  // the user's earlier answer among several
    Ask,         // several hold CorelDRAW: the user picks one of `candidates`
    Default,     // none does: ~/.wine (named, with a problem when it is missing or no prefix)
  };
  enum class Problem { None, Relative, Missing, NotAFolder, NotAPrefix };

  Kind kind = Kind::Default;
  // What the platform layer works on; nothing for a named folder (or ~/.wine) that is no
  // prefix, which then reads as an empty registry and is never written to.
  std::optional<std::filesystem::path> prefix;
  std::filesystem::path named;  // the folder as named, for the messages
  Problem problem = Problem::None;
  std::vector<PrefixReport> candidates;  // Ask
  // Ask: the candidate in use until now (the one remembered, asked again with --choose), which
  // the chooser selects at first; 0 when none is.
  size_t inUse = 0;
};

// The prefix named on the command line (made whole from cwd) or in winePrefixEnv ($WINEPREFIX
// or null), if any; its problem says whether it can be used.
std::optional<PrefixChoice> NamedPrefix(const std::optional<std::string>& commandLinePrefix,
                                        const char* winePrefixEnv, const std::filesystem::path& cwd);

// winePrefixEnv: $WINEPREFIX or null; askAgain: --choose; cwd makes a relative --prefix whole.
PrefixChoice ChoosePrefix(const std::optional<std::string>& commandLinePrefix, const char* winePrefixEnv,
                          bool askAgain, const HostFolders& folders, const std::filesystem::path& cwd);

// The message about a named folder (or ~/.wine) that cannot be used, naming it; empty when
// there is none.
std::string ProblemMessage(const PrefixChoice& choice);     // English, one sentence, for the terminal
std::string ProblemMessageZh(const PrefixChoice& choice);   // Chinese, UTF-8, for the window

// --list: one line per prefix ("* " marks `inUse`), or a JSON array of objects with path,
// source, versions and in_use.
std::string ListText(const std::vector<PrefixReport>& reports, const std::optional<std::filesystem::path>& inUse);
std::string ListJson(const std::vector<PrefixReport>& reports, const std::optional<std::filesystem::path>& inUse);

// The lines --list prints for the command line given, as a whole.
std::string ListOutput(const std::optional<std::string>& commandLinePrefix, const char* winePrefixEnv, bool json,
                       const HostFolders& folders, const std::filesystem::path& cwd);

// Starts `program` anew on `prefix` (`program --prefix PREFIX`, no shell), with our environment
// and terminal, and does not wait for it. False when it could not be started.
bool StartProgramOn(const std::filesystem::path& program, const std::filesystem::path& prefix);
