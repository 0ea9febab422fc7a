// The command line as a table: what each line asks for, and the lines that fail, for the Linux
// program and ZorvinCD.exe.
#include <gtest/gtest.h>

#include <string_view>

#include "frontend/command_line.h"
#include "tests/support/speaking.h"
#include "texts/texts.h"

namespace {

using Action = CommandLine::Action;

// Each row holds the arguments and the action, prefix, json and choose flags they must give. Some
// rows worth noting: a later --prefix replaces an earlier one; the word after --prefix is always
// the folder, even when it looks like an option; --help wins over --version; and help still
// records a given prefix.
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
    // None of these lines is a usage error, so the error text stays empty.
    EXPECT_EQ(line.error, "");
  }
}

// A version may be written as a whole number or with ".0": "12" and "3.0" give 12 and 3. Actions
// without a version, such as --detect and --history, leave version at 0. --help still keeps a
// version given after it, 9 here.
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

// Every row must end in Action::Fail with exactly this English error. An unknown option fails even
// after --help. Among several bad options, the first in the line is named, so --verbose is
// reported and --nope is not. --json needs a data action. Two actions given together are refused.
TEST(CommandLine, FailuresNameWhatWasWrongAndWinOverHelp) {
  // The error texts compared below are English, so an English Speaking is held for the whole test.
  const Speaking english(Language::English);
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
  // On the Windows front end, /? asks for help, and the options that pick a prefix (--prefix,
  // --choose, --list) are unknown. The lists inside its messages also leave out --list.
  const Speaking english(Language::English);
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
  // Without a front end given, the Linux grammar applies, and there /? is just a stray argument.
  EXPECT_EQ(ParseCommandLine({"/?"}).error, "unexpected argument /?");
}

// --lang on both front ends: a known language is taken before anything else is read (so that
// the line's own errors are told in it), an unknown one is a usage error naming the three.
TEST(CommandLine, LangNamesOneOfTheThreeLanguages) {
  using L = Language;
  // Language codes are case sensitive, so zh_tw is refused. When --lang appears twice, the last
  // one wins. --lang is taken wherever it stands, even after other options. "--lang=" names an
  // empty language, while a bare --lang at the end is reported as missing its value.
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
      // The language is compared only on lines that parse without error; the expected error text
      // is the same on both front ends.
      if (c.error.empty()) {
        EXPECT_EQ(line.language, c.language);
      }
      // LanguageArgument scans the raw arguments on its own. It must agree with the full parse,
      // giving nullopt for an unknown or missing code.
      EXPECT_EQ(LanguageArgument(c.args), c.language);
    }
  // A folder or version that reads "--lang" is not the option.
  EXPECT_EQ(LanguageArgument({"--prefix", "--lang", "en"}), std::nullopt);
  // Both help texts list --lang at the start of an indented line.
  EXPECT_NE(UsageText(FrontEnd::Linux).find("\n  --lang "), std::string::npos);
  EXPECT_NE(UsageText(FrontEnd::Windows).find("\n  --lang "), std::string::npos);
}

// The columns a terminal gives a line: two for each wide (CJK) character.
size_t Columns(std::string_view line) {
  // Counts columns by decoding UTF-8 by hand, one code point at a time.
  size_t columns = 0;
  for (size_t i = 0; i < line.size();) {
    const auto c = static_cast<unsigned char>(line[i]);
    // The lead byte gives the sequence length: below 0x80 is one byte, below 0xE0 two, below 0xF0
    // three, and anything else four. The mask 0x7F >> length keeps that lead byte's payload bits,
    // which are 0x1F, 0x0F or 0x07.
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? c : c & (0x7F >> length);
    // Each continuation byte adds six bits, and the length check stops at a cut-off sequence.
    // Example: 语 is E8 AF AD, length 3. 0xE8 & 0x0F = 8, then 8 << 6 | 0x2F = 0x22F, then 0x22F <<
    // 6 | 0x2D = 0x8BED. That falls in 0x2E80 to 0xA4CF, so it counts as two columns.
    for (size_t k = 1; k < length && i + k < line.size(); ++k) point = point << 6 | (line[i + k] & 0x3F);
    // Only these ranges count as two columns; any other character, such as "…", counts as one.
    const bool wide = (point >= 0x1100 && point <= 0x115F) || (point >= 0x2E80 && point <= 0xA4CF) ||
                      (point >= 0xAC00 && point <= 0xD7A3) || (point >= 0xF900 && point <= 0xFAFF) ||
                      (point >= 0xFE30 && point <= 0xFE4F) || (point >= 0xFF00 && point <= 0xFF60) ||
                      (point >= 0xFFE0 && point <= 0xFFE6) || (point >= 0x20000 && point <= 0x3FFFD);
    columns += wide ? 2 : 1;
    i += length;
  }
  return columns;
}

// Each front end's help names every option it takes and none it does not, and its Chinese fits a
// terminal of 80 columns; a usage error says where the help is. In the program's own language and
// in English.
TEST(CommandLine, HelpAndUsageErrorsOfEachFrontEnd) {
  // Each row gives the words one language uses in the help's placeholders and headings, and the
  // exact usage error the Windows front end prints for an unknown option.
  const struct {
    Language language;
    const char *folder, *version, *languageWord, *usage, *range, *errorOnWindows;
  } cases[] = {
      {Language::SimplifiedChinese, "目录", "版本", "语言", "用法：", "CorelDRAW 3 到 13",
       "ZorvinCD: 未知选项 -x\n运行“ZorvinCD.exe --help”查看更多信息。\n"},
      {Language::English, "DIR", "VERSION", "LANG", "Usage: ", "CorelDRAW 3 to 13",
       "ZorvinCD: unknown option -x\nTry 'ZorvinCD.exe --help' for more information.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(LanguageCode(c.language));
    const Speaking speaking(c.language);
    const std::string onLinux = UsageText(FrontEnd::Linux), onWindows = UsageText(FrontEnd::Windows);
    const std::string repair = std::string("--repair ") + c.version, undo = std::string("--undo ") + c.version;
    // These options are common to both front ends. Each must begin a line indented by two spaces
    // in both help texts.
    for (const std::string& option : {std::string("--detect"), repair, undo, std::string("--history"), std::string("--json"),
                                     std::string("--lang ") + c.languageWord, std::string("--help"), std::string("--version")}) {
      EXPECT_NE(onLinux.find("\n  " + option), std::string::npos) << option;
      EXPECT_NE(onWindows.find("\n  " + option), std::string::npos) << option;
    }
    // These options choose a prefix. Linux help lists them, while Windows help must not contain
    // them anywhere, not even inside other text.
    for (const std::string& option : {std::string("--prefix ") + c.folder, std::string("--choose"), std::string("--list")}) {
      EXPECT_NE(onLinux.find("\n  " + option), std::string::npos) << option;
      EXPECT_EQ(onWindows.find(option), std::string::npos) << option;
    }
    // The first line of each help text is fixed: the Linux synopsis for choosing a prefix, and the
    // Windows synopsis for --detect.
    EXPECT_TRUE(onLinux.starts_with(c.usage + std::string("ZorvinCD [--prefix ") + c.folder + "] [--choose]\n")) << onLinux;
    EXPECT_TRUE(onWindows.starts_with(c.usage + std::string("ZorvinCD.exe --detect [--json]\n"))) << onWindows;
    EXPECT_NE(onLinux.find(c.range), std::string::npos);
    const std::string unknown = FormatText(TextId::UsageUnknownOption, {"-x"});
    // A usage error is followed by a pointer to the help, which names ZorvinCD.exe on Windows and
    // is written in the current language.
    EXPECT_EQ(UsageErrorText(unknown, FrontEnd::Windows), c.errorOnWindows);
  }
  // Every line within 80 columns; Chinese lines count two columns a character.
  for (const Language language : kLanguages) {
    const Speaking speaking(language);
    for (const std::string& help : {UsageText(FrontEnd::Linux), UsageText(FrontEnd::Windows)})
      for (size_t start = 0, end; start < help.size(); start = end + 1) {
        // The last line may have no newline after it. In that case it runs to the end of the text
        // and is still measured.
        end = help.find('\n', start);
        if (end == std::string::npos) end = help.size();
        const std::string_view line = std::string_view(help).substr(start, end - start);
        EXPECT_LE(Columns(line), 80u) << LanguageCode(language) << ": " << line;
      }
  }
}

}  // namespace
