// The text catalogue: every entry named once, readable in the logic's code page and back in
// every language, its placeholders numbered without a gap and the same in every language; the
// one formatter puts values where the text says, in any order, and never mistakes half a
// Chinese character for a placeholder; the language comes from the settings as gettext reads them.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "system/texts.h"

namespace {

// The placeholders a text holds.
std::set<int> Placeholders(const std::string& text) {
  std::set<int> used;
  for (size_t at = text.find('{'); at != std::string::npos; at = text.find('{', at + 1))
    if (at + 2 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9' && text[at + 2] == '}')
      used.insert(text[at + 1] - '0');
  return used;
}

TEST(TextCatalogue, EveryEntryIsNamedOnceAndSurvivesTheCodePageInEveryLanguage) {
  std::set<std::string> names;
  const std::regex nameForm("[a-z0-9_]+(\\.[a-z0-9_]+)+");
  for (int i = 0; i < static_cast<int>(TextId::Count_); ++i) {
    const auto id = static_cast<TextId>(i);
    const std::string name(TextName(id)), source(SourceOf(id));
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::regex_match(name, nameForm));
    EXPECT_TRUE(names.insert(name).second) << "named twice";
    // Placeholders {1}…{n}, each number up to the highest used.
    const std::set<int> used = Placeholders(source);
    EXPECT_EQ(used.empty() ? 0 : *used.rbegin(), static_cast<int>(used.size()));
    for (Language language : kLanguages) {
      SCOPED_TRACE(LanguageCode(language));
      SetLanguage(language);
      const std::string text(TextOf(id));
      EXPECT_EQ(text, TextIn(language, id));
      EXPECT_FALSE(text.empty());
      EXPECT_TRUE(IsValidUtf8(text));
      // Through the logic's string type and back, byte for byte.
      EXPECT_EQ(Cp936ToUtf8(Txt(id)), text);
      EXPECT_EQ(Placeholders(text), used);
    }
  }
  SetLanguage(Language::SimplifiedChinese);
  EXPECT_EQ(TextOf(TextId::ProgramTitle), "绘影通之CorelDRAW篇");
}

TEST(TextLanguage, TheSettingsChooseAsGettextReadsThem) {
  using L = Language;
  const struct {
    const char *language, *lcAll, *lcMessages, *lang;
    L expected;
  } cases[] = {
      {"", "", "", "", L::SimplifiedChinese},
      {"", "", "", "C", L::SimplifiedChinese},
      {"", "", "", "POSIX", L::SimplifiedChinese},
      {"", "", "", "C.UTF-8", L::SimplifiedChinese},
      {"", "", "", "zh_CN.UTF-8", L::SimplifiedChinese},
      {"", "", "", "zh_SG", L::SimplifiedChinese},
      {"", "", "", "zh", L::SimplifiedChinese},
      {"", "", "", "zh_TW.UTF-8", L::TraditionalChinese},
      {"", "", "", "zh_HK.Big5HKSCS", L::TraditionalChinese},
      {"", "", "", "zh_MO", L::TraditionalChinese},
      {"", "", "", "zh_Hant_TW", L::TraditionalChinese},
      {"", "", "", "zh-Hant", L::TraditionalChinese},
      {"", "", "", "en_US.UTF-8", L::English},
      {"", "", "", "de_DE.UTF-8", L::English},
      {"", "", "", "zu_ZA", L::English},  // begins with z, is not Chinese
      // LC_ALL over LC_MESSAGES over LANG.
      {"", "zh_TW.UTF-8", "en_US.UTF-8", "de_DE", L::TraditionalChinese},
      {"", "", "en_US.UTF-8", "zh_TW", L::English},
      {"", "C.UTF-8", "", "de_DE", L::SimplifiedChinese},
      // LANGUAGE first: its first entry the program speaks.
      {"zh_TW", "", "", "de_DE", L::TraditionalChinese},
      {"fr:de:zh_HK:en", "", "", "C", L::TraditionalChinese},
      {"fr:en_GB", "zh_CN.UTF-8", "", "", L::English},
      {"fr:de", "", "", "zh_TW.UTF-8", L::TraditionalChinese},
      {"::", "", "", "en_US", L::English},
      // Windows' names of the user's UI languages.
      {"zh-TW:en-US", "", "", "", L::TraditionalChinese},
      {"ja-JP:zh-CN", "", "", "", L::SimplifiedChinese},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LanguageOfSettings(c.language, c.lcAll, c.lcMessages, c.lang), c.expected)
        << c.language << " | " << c.lcAll << " | " << c.lcMessages << " | " << c.lang;
  for (Language language : kLanguages) EXPECT_EQ(LanguageOfCode(LanguageCode(language)), language);
  for (const char* unknown : {"", "zh", "zh_HK", "EN", "en_US", "fr"}) EXPECT_FALSE(LanguageOfCode(unknown)) << unknown;
}

TEST(TextCatalogue, TheFormatterPutsValuesWhereTheTextSays) {
  const struct {
    std::string pattern;
    std::vector<std::string> values;
    std::string out;
  } cases[] = {
      {"{1} to {2}", {"3", "13"}, "3 to 13"},
      {"{2}, then {1}", {"a", "b"}, "b, then a"},
      {"{1}{1}", {"x"}, "xx"},
      {"{3} stays", {"a"}, "{3} stays"},
      {"{} {x} {10}", {"a"}, "{} {x} {10}"},
      {"values are not read again: {1}", {"{2}"}, "values are not read again: {2}"},
  };
  for (const auto& c : cases) {
    std::vector<std::string_view> v(c.values.begin(), c.values.end());
    const std::string out = c.values.size() == 1 ? FillPlaceholders(c.pattern, {v[0]})
                                                 : FillPlaceholders(c.pattern, {v[0], v[1]});
    EXPECT_EQ(out, c.out) << c.pattern;
    const AnsiString cp = c.values.size() == 1 ? FillPlaceholders936(c.pattern, {c.values[0]})
                                               : FillPlaceholders936(c.pattern, {c.values[0], c.values[1]});
    EXPECT_EQ(cp, c.out) << c.pattern;
  }
  // 亄 is 81 7B in code page 936: its trail byte is "{", and "亄1}" holds no placeholder.
  EXPECT_EQ(FillPlaceholders936(A("亄1} {1}"), {"v"}), A("亄1} v"));
  EXPECT_EQ(Txt(TextId::RepairNotInstalled, {"12.0"}), A("　　您的电脑中没有安装 CorelDRAW 12.0，所以也不用修复！\r\r非常感谢您使用本软件！！"));
}

}  // namespace
