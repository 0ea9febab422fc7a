// The language the program speaks: Simplified Chinese (the catalogue's own words), Traditional
// Chinese as Taiwan reads it, or English. Chosen once at start from the system's settings or
// --lang, before the first text is shown; every text after that is in it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class Language : uint8_t { SimplifiedChinese, TraditionalChinese, English };
inline constexpr Language kLanguages[] = {Language::SimplifiedChinese, Language::TraditionalChinese,
                                          Language::English};

void SetLanguage(Language language);
Language CurrentLanguage();

// The language a locale or language tag names: "zh_TW.UTF-8", "zh-Hant-HK", "en_US", "de",
// "C". zh_TW, zh_HK, zh_MO and zh_Hant* are Traditional Chinese; other zh*, C and POSIX
// Simplified; any other language English. Nothing for an empty name.
std::optional<Language> LanguageOfLocale(std::string_view name);
// The first entry of a list such as gettext's LANGUAGE ("fr:zh_TW:en", ':' between entries) or
// Windows' preferred UI languages (the same with '-') that names a language the program speaks
// (zh* or en*); nothing when none does.
std::optional<Language> FirstSpokenLanguage(std::string_view list);
// gettext's order: LANGUAGE's first entry the program speaks, then the first of LC_ALL,
// LC_MESSAGES and LANG that is set; Simplified Chinese when nothing is.
Language LanguageOfSettings(std::string_view language, std::string_view lcAll, std::string_view lcMessages,
                            std::string_view lang);

// The value of --lang for each language, and back: zh_CN, zh_TW, en.
std::string_view LanguageCode(Language language);
std::optional<Language> LanguageOfCode(std::string_view code);
