// The command line as a table: what each line asks for, and the lines that fail, for the Linux
// program and ZorvinCD.exe.
#include <gtest/gtest.h>

#include "frontend/command_line.h"
#include "texts/texts.h"

namespace {

using Action = CommandLine::Action;

TEST(CommandLine, EachLineAsksForOneThing) {
  const struct {
    std::vector<std::string> args;
    Action action;
    std::optional<std::string> prefix;
    bool json;
    bool choose;
  } cases[] = {
      {{}, Action::Run, std::nullopt, false, false},
      {{"--prefix", "/p/q"}, Action::Run, "/p/q", false, false},
      {{"--prefix=/p/q r"}, Action::Run, "/p/q r", false, false},
      {{"--prefix", "a", "--prefix", "b"}, Action::Run, "b", false, false},
      {{"--prefix", "--list"}, Action::Run, "--list", false, false},  // the folder is what follows
      {{"--choose"}, Action::Run, std::nullopt, false, true},
      {{"--help"}, Action::Help, std::nullopt, false, false},
      {{"-h", "--prefix", "x"}, Action::Help, "x", false, false},
      {{"--version"}, Action::Version, std::nullopt, false, false},
      {{"--version", "--help"}, Action::Help, std::nullopt, false, false},
      {{"--list"}, Action::List, std::nullopt, false, false},
      {{"--json", "--list"}, Action::List, std::nullopt, true, false},
      {{"--list", "--prefix", "/x"}, Action::List, "/x", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.prefix, c.prefix);
    EXPECT_EQ(line.json, c.json);
    EXPECT_EQ(line.choose, c.choose);
    EXPECT_EQ(line.error, "");
  }
}

TEST(CommandLine, RepairActionsAndTheirVersions) {
  const struct {
    std::vector<std::string> args;
    Action action;
    int version;
    bool json;
  } cases[] = {
      {{"--repair", "12"}, Action::Repair, 12, false},
      {{"--repair", "3.0", "--json"}, Action::Repair, 3, true},
      {{"--prefix", "/p", "--undo", "13.0"}, Action::Undo, 13, false},
      {{"--detect", "--json"}, Action::Detect, 0, true},
      {{"--history"}, Action::History, 0, false},
      {{"--help", "--repair", "9"}, Action::Help, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.version, c.version);
    EXPECT_EQ(line.json, c.json);
    EXPECT_EQ(line.error, "");
  }
}

TEST(CommandLine, FailuresNameWhatWasWrongAndWinOverHelp) {
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--help", "-x"}, "unknown option -x"},
      {{"--version", "extra"}, "unexpected argument extra"},
      {{"--prefix"}, "option --prefix needs a folder"},
      {{"--prefix="}, "option --prefix needs a folder"},
      {{"--json"}, "option --json goes with --list, --detect, --repair or --undo"},
      {{"--history", "--json"}, "option --json goes with --list, --detect, --repair or --undo"},
      {{"--repair"}, "option --repair needs a CorelDRAW version (3 to 13)"},
      {{"--undo", "14"}, "no CorelDRAW version 14 (3 to 13, such as 12 or 12.0)"},
      {{"--repair", "12.5"}, "no CorelDRAW version 12.5 (3 to 13, such as 12 or 12.0)"},
      {{"--repair", "x12"}, "no CorelDRAW version x12 (3 to 13, such as 12 or 12.0)"},
      {{"--repair", "12", "--undo", "12"}, "give one of --list, --detect, --repair, --undo and --history"},
      {{"--list", "--verbose", "--nope"}, "unknown option --verbose"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, Action::Fail);
    EXPECT_EQ(line.error, c.error);
  }
}

// ZorvinCD.exe runs inside its prefix: the same grammar without the options that choose one.
TEST(CommandLine, WindowsKnowsAllButThePrefixOptions) {
  const struct {
    std::vector<std::string> args;
    Action action;
    const char* error;
  } cases[] = {
      {{"/?"}, Action::Help, ""},
      {{"--repair", "12.0", "--json"}, Action::Repair, ""},
      {{"--history"}, Action::History, ""},
      {{"--list"}, Action::Fail, "unknown option --list"},
      {{"--prefix", "C:\\x"}, Action::Fail, "unknown option --prefix"},
      {{"--choose"}, Action::Fail, "unknown option --choose"},
      {{"--json"}, Action::Fail, "option --json goes with --detect, --repair or --undo"},
      {{"--detect", "--undo", "9"}, Action::Fail, "give one of --detect, --repair, --undo and --history"},
      {{"--undo"}, Action::Fail, "option --undo needs a CorelDRAW version (3 to 13)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const CommandLine line = ParseCommandLine(c.args, FrontEnd::Windows);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.error, c.error);
  }
  EXPECT_EQ(ParseCommandLine({"/?"}).error, "unexpected argument /?");
}

// --lang on both front ends: a known language is taken before anything else is read (so that
// the line's own errors are told in it), an unknown one is a usage error naming the three.
TEST(CommandLine, LangNamesOneOfTheThreeLanguages) {
  using L = Language;
  const struct {
    std::vector<std::string> args;
    std::optional<Language> language;
    std::string error;
  } cases[] = {
      {{"--lang", "zh_TW"}, L::TraditionalChinese, ""},
      {{"--lang=en", "--detect"}, L::English, ""},
      {{"--lang", "zh_CN", "--lang", "en"}, L::English, ""},
      {{"--repair", "12", "--lang", "zh_CN", "--json"}, L::SimplifiedChinese, ""},
      {{"--lang", "fr"}, std::nullopt, FormatText(TextId::UsageNoSuchLanguage, {"fr"})},
      {{"--lang", "zh_tw"}, std::nullopt, FormatText(TextId::UsageNoSuchLanguage, {"zh_tw"})},
      {{"--lang="}, std::nullopt, FormatText(TextId::UsageNoSuchLanguage, {""})},
      {{"--lang"}, std::nullopt, FormatText(TextId::UsageNeedsLanguage, {"--lang"})},
  };
  for (FrontEnd front : {FrontEnd::Linux, FrontEnd::Windows})
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.args));
      const CommandLine line = ParseCommandLine(c.args, front);
      EXPECT_EQ(line.error, c.error);
      if (c.error.empty()) {
        EXPECT_EQ(line.language, c.language);
      }
      EXPECT_EQ(LanguageArgument(c.args), c.language);
    }
  // A folder or version that reads "--lang" is not the option.
  EXPECT_EQ(LanguageArgument({"--prefix", "--lang", "en"}), std::nullopt);
  EXPECT_NE(UsageText(FrontEnd::Linux).find("\n  --lang LANG"), std::string::npos);
  EXPECT_NE(UsageText(FrontEnd::Windows).find("\n  --lang LANG"), std::string::npos);
}

// Each front end's help names every option it takes and none it does not; a usage error says
// where the help is.
TEST(CommandLine, HelpAndUsageErrorsOfEachFrontEnd) {
  const std::string onLinux = UsageText(FrontEnd::Linux), onWindows = UsageText(FrontEnd::Windows);
  for (const char* option : {"--detect", "--repair VERSION", "--undo VERSION", "--history", "--json", "--help", "--version"}) {
    EXPECT_NE(onLinux.find(std::string("\n  ") + option), std::string::npos) << option;
    EXPECT_NE(onWindows.find(std::string("\n  ") + option), std::string::npos) << option;
  }
  for (const char* option : {"--prefix DIR", "--choose", "--list"}) {
    EXPECT_NE(onLinux.find(std::string("\n  ") + option), std::string::npos) << option;
    EXPECT_EQ(onWindows.find(option), std::string::npos) << option;
  }
  EXPECT_TRUE(onLinux.starts_with("Usage: ZorvinCD [--prefix DIR] [--choose]\n"));
  EXPECT_TRUE(onWindows.starts_with("Usage: ZorvinCD.exe --detect [--json]\n"));
  EXPECT_NE(onLinux.find("CorelDRAW 3 to 13"), std::string::npos);
  EXPECT_EQ(UsageErrorText("unknown option -x", FrontEnd::Windows),
            "ZorvinCD: unknown option -x\nTry 'ZorvinCD.exe --help' for more information.\n");
}

}  // namespace
