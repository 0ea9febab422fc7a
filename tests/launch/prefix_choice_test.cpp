// Which prefix a start works on, over a temporary home holding small prefixes: the command
// line before WINEPREFIX before what is found; one prefix with CorelDRAW is taken, several are
// asked about unless one was chosen before, none means ~/.wine. And the list --list prints.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/launch/prefix_choice.h"
#include "tests/support/small_prefixes.h"
#include "tests/support/speaking.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

namespace {

using Kind = PrefixChoice::Kind;
using Problem = PrefixChoice::Problem;

// The fixture places small prefixes in a temporary home and calls ChoosePrefix through one short
// helper.
class PrefixChoiceTest : public ::testing::Test {
protected:
  PrefixChoice Choose(const std::optional<std::string>& line = std::nullopt, const char* env = nullptr,
                      bool again = false) {
    // The home path is passed as the folder the start was made in, so a relative --prefix "named"
    // resolves to H("named").
    return ChoosePrefix(line, env, again, HostFolders::FromEnvironment(), home.Path());
  }
  fs::path H(const std::string& sub) const { return home.Path() / sub; }
  TempHome home;
  Speaking english{Language::English};
};

// ~/.wine holds CorelDRAW 9, so it is what discovery picks when nothing is named. Each row checks
// one step of the order: command line, then WINEPREFIX, then what is found. An empty WINEPREFIX
// falls through as if it were unset.
TEST_F(PrefixChoiceTest, CommandLineThenWineprefixThenWhatIsFound) {
  MakeSmallPrefix(H(".wine"), {9});
  MakeSmallPrefix(H("named"));
  MakeSmallPrefix(H("env"));
  const std::string named = H("named").string(), env = H("env").string();
  const struct {
    const char* what;
    std::optional<std::string> line;
    const char* env;
    Kind kind;
    fs::path prefix;
  } cases[] = {
      {"command line, absolute", named, env.c_str(), Kind::Named, H("named")},
      {"command line, relative to the folder started in", "named", nullptr, Kind::Named, H("named")},
      {"WINEPREFIX", std::nullopt, env.c_str(), Kind::Named, H("env")},
      {"empty WINEPREFIX counts as unset", std::nullopt, "", Kind::Found, H(".wine")},
      {"found", std::nullopt, nullptr, Kind::Found, H(".wine")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PrefixChoice choice = Choose(c.line, c.env);
    EXPECT_EQ(choice.kind, c.kind);
    EXPECT_EQ(choice.prefix, c.prefix);
    EXPECT_EQ(choice.problem, Problem::None);
  }
}

// A named folder that cannot be used is reported by name and read as no prefix at all.
TEST_F(PrefixChoiceTest, NamedFolderThatIsNoPrefixIsToldAndNotUsed) {
  // These are the folders that cannot serve: one with drive_c but no hives, one that is empty, and
  // one plain file.
  fs::create_directories(H("plain/drive_c"));
  fs::create_directories(H("empty"));
  WriteBytes(H("file"), "x");
  const struct {
    std::optional<std::string> line;
    const char* env;
    Problem problem;
    const char* message;
  } cases[] = {
      {"missing", nullptr, Problem::Missing, "No Wine prefix here: <H>/missing does not exist"},
      {"file", nullptr, Problem::NotAFolder, "No Wine prefix here: <H>/file is not a folder"},
      {"plain", nullptr, Problem::NotAPrefix, "No Wine prefix here: <H>/plain has no system.reg"},
      {"empty", nullptr, Problem::NotAPrefix, "No Wine prefix here: <H>/empty is an empty folder"},
      {std::nullopt, "rel/wine", Problem::Relative, "WINEPREFIX rel/wine is not an absolute path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const PrefixChoice choice = Choose(c.line, c.env);
    EXPECT_EQ(choice.kind, Kind::Named);
    EXPECT_EQ(choice.prefix, std::nullopt);
    EXPECT_EQ(choice.problem, c.problem);
    std::string expected = c.message;
    // "<H>" stands for the temporary home. It is replaced where it starts the message, and
    // otherwise at its first occurrence. The message is then compared as a prefix, so more text
    // may follow it.
    if (expected.rfind("<H>", 0) == 0) expected.replace(0, 3, home.Path().string());
    else if (expected.find("<H>") != std::string::npos) expected.replace(expected.find("<H>"), 3, home.Path().string());
    EXPECT_EQ(ProblemMessage(choice).rfind(expected, 0), 0u) << ProblemMessage(choice);
    // The Chinese message must also name the folder that was given.
    EXPECT_NE(ProblemMessageZh(choice).find(choice.named.string()), std::string::npos);
  }
  // Checking a named folder must not create it.
  EXPECT_FALSE(fs::exists(H("missing")));
  MakeSmallPrefix(H(".wine"));
  // A usable default prefix gives an empty message.
  EXPECT_EQ(ProblemMessage(Choose()), "");
}

// ~/.wine has no CorelDRAW and is never a candidate. That leaves two candidates, listed in
// discovery order. With nothing remembered, the selection starts at the first one (inUse 0).
TEST_F(PrefixChoiceTest, SeveralWithCorelDrawAskUnlessOneWasChosenBefore) {
  MakeSmallPrefix(H(".wine"));  // no CorelDRAW: never a candidate
  MakeSmallPrefix(H(".local/share/wineprefixes/cd9"), {9});
  MakeSmallPrefix(H(".local/share/bottles/bottles/cd12"), {12, 13});

  PrefixChoice choice = Choose();
  EXPECT_EQ(choice.kind, Kind::Ask);
  ASSERT_EQ(choice.candidates.size(), 2u);
  EXPECT_EQ(choice.candidates[0].versions, std::vector<int>{9});
  EXPECT_EQ(choice.candidates[1].versions, (std::vector<int>{12, 13}));
  EXPECT_EQ(choice.candidates[1].source, "bottles");
  EXPECT_EQ(choice.inUse, 0u);

  // Once a candidate is remembered, it is taken without asking.
  ASSERT_TRUE(RememberPrefix(HostFolders::FromEnvironment(), H(".local/share/bottles/bottles/cd12")));
  choice = Choose();
  EXPECT_EQ(choice.kind, Kind::Remembered);
  EXPECT_EQ(choice.prefix, H(".local/share/bottles/bottles/cd12"));
  // --choose asks again, the one in use selected at first.
  choice = Choose(std::nullopt, nullptr, true);
  EXPECT_EQ(choice.kind, Kind::Ask);
  // With --choose, the question is asked again, and inUse 1 points at the remembered bottles
  // prefix within the candidate list.
  EXPECT_EQ(choice.inUse, 1u);

  // The remembered prefix lost CorelDRAW: ask again.
  MakeSmallPrefix(H(".local/share/bottles/bottles/cd12"));
  // The remembered folder was rebuilt without versions, so it no longer qualifies. cd9 and cd11
  // remain, so the choice is asked again.
  MakeSmallPrefix(H("Games/cd11"), {11});
  EXPECT_EQ(Choose().kind, Kind::Ask);
}

// Prefixes exist, but none holds CorelDRAW, so the default ~/.wine is used.
TEST_F(PrefixChoiceTest, NoneWithCorelDrawMeansTheDefaultPrefix) {
  MakeSmallPrefix(H(".local/share/wineprefixes/empty"));
  MakeSmallPrefix(H(".wine"));
  PrefixChoice choice = Choose();
  EXPECT_EQ(choice.kind, Kind::Default);
  EXPECT_EQ(choice.prefix, H(".wine"));
  EXPECT_EQ(ProblemMessage(choice), "");

  // Without ~/.wine (or with an empty one) nothing is used, and that is said.
  fs::remove_all(H(".wine"));
  choice = Choose();
  EXPECT_EQ(choice.kind, Kind::Default);
  EXPECT_EQ(choice.prefix, std::nullopt);
  // The prefix is empty, yet named still holds ~/.wine, so the message can name the folder that is
  // missing.
  EXPECT_EQ(choice.named, H(".wine"));
  EXPECT_EQ(ProblemMessage(choice), "No Wine prefix here: " + H(".wine").string() + " does not exist");
  // Choosing must not create ~/.wine. An empty ~/.wine gives a different message than a missing
  // one.
  EXPECT_FALSE(fs::exists(H(".wine")));
  fs::create_directory(H(".wine"));
  EXPECT_EQ(ProblemMessage(Choose()), "No Wine prefix here: " + H(".wine").string() + " is an empty folder");
}

TEST_F(PrefixChoiceTest, ListShowsEveryPrefixWithItsVersionsAndTheOneInUse) {
  MakeSmallPrefix(H(".wine"));
  MakeSmallPrefix(H(".cxoffice/Corel 9"), {9, 12});
  MakeSmallPrefix(H("mine"), {3});
  const std::string h = home.Path().string();

  // The text list marks the prefix in use with "* ". Here that is the CrossOver prefix, the only
  // one with CorelDRAW. The others get two spaces.
  EXPECT_EQ(ListOutput(std::nullopt, nullptr, false, HostFolders::FromEnvironment(), home.Path()),
            "  " + h + "/.wine (wine): no CorelDRAW\n* " + h + "/.cxoffice/Corel 9 (crossover): CorelDRAW 9, 12\n");
  // A prefix given with --prefix is resolved against the home, listed first with the source
  // "--prefix", and marked in_use.
  const std::string json = ListOutput("mine", nullptr, true, HostFolders::FromEnvironment(), home.Path());
  EXPECT_EQ(json,
            "[{\"path\": \"" + h + "/mine\", \"source\": \"--prefix\", \"versions\": [3], \"in_use\": true},\n"
            " {\"path\": \"" + h + "/.wine\", \"source\": \"wine\", \"versions\": [], \"in_use\": false},\n"
            " {\"path\": \"" + h + "/.cxoffice/Corel 9\", \"source\": \"crossover\", \"versions\": [9, 12], "
            "\"in_use\": false}]\n");
  // The list in the program's own language; the JSON a script reads is the same in every language.
  const Speaking chinese(Language::SimplifiedChinese);
  EXPECT_EQ(ListOutput(std::nullopt, nullptr, false, HostFolders::FromEnvironment(), home.Path()),
            "  " + h + "/.wine（wine）：没有安装 CorelDRAW\n* " + h + "/.cxoffice/Corel 9（crossover）：CorelDRAW 9、12\n");
  // In Chinese, the text list uses full-width punctuation, but the JSON stays byte for byte the
  // same.
  EXPECT_EQ(ListOutput("mine", nullptr, true, HostFolders::FromEnvironment(), home.Path()), json);
}

// A prefix whose hive is a FIFO is listed with a note and skipped; the list does not wait for a
// writer that never comes.
TEST_F(PrefixChoiceTest, APrefixWhoseHiveCannotBeReadIsListedAndSkipped) {
  // user.reg is replaced by a FIFO. Reading it must not block, so the survey reports it as
  // unreadable with no versions, and the choice still falls to ~/.wine.
  MakeSmallPrefix(H(".wine"), {12});
  MakeSmallPrefix(H(".local/share/wineprefixes/odd"), {9});
  fs::remove(H(".local/share/wineprefixes/odd/user.reg"));
  ASSERT_EQ(mkfifo(H(".local/share/wineprefixes/odd/user.reg").c_str(), 0600), 0);
  const std::vector<PrefixReport> reports = SurveyPrefixes(HostFolders::FromEnvironment());
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FALSE(reports[0].unreadable);
  EXPECT_TRUE(reports[1].unreadable);
  EXPECT_TRUE(reports[1].versions.empty());
  EXPECT_EQ(Choose().prefix, H(".wine"));
  EXPECT_NE(ListText(reports, std::nullopt).find("odd (winetricks): skipped: its registry cannot be read"), std::string::npos);
  EXPECT_NE(ListJson(reports, std::nullopt).find("\"unreadable\": true"), std::string::npos);
}

// An odd path must stay on one line in text and stay valid in JSON.
TEST(PrefixList, OddNamesStayOneLineAndValidJson) {
  const Speaking english(Language::English);
  const std::vector<PrefixReport> reports = {{"/p/a\nb\"c\\\xff", "wine", {}}};
  // In the text list, a newline becomes \x0a, and the quote, backslash and 0xff byte stay as they
  // are.
  EXPECT_EQ(ListText(reports, std::nullopt), "  /p/a\\x0ab\"c\\\xff (wine): no CorelDRAW\n");
  EXPECT_EQ(ListJson(reports, std::nullopt),
            "[{\"path\": \"/p/a\\u000ab\\\"c\\\\\xEF\xBF\xBD\", \"source\": \"wine\", \"versions\": [], \"in_use\": false}]\n");
}

}  // namespace
