/*
 * Maps locale names, gettext-style language lists and --lang codes to the three languages, and
 * keeps the chosen one in an atomic that SetLanguage writes and CurrentLanguage reads. Every
 * locale or list entry is first cut down by Plain and then matched as whole underscore-separated
 * parts, so "zh-Hant-HK" and "zh_hant_hk" are treated alike.
 */
#include "texts/language.h"

#include <atomic>
#include <string>

namespace {

// Simplified Chinese until SetLanguage is first called.
std::atomic<Language> current{Language::SimplifiedChinese};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The name up to its code set or modifier ("zh_TW.UTF-8@x" → "zh_TW"), lower case, '-' as '_'.
std::string Plain(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (c == '.' || c == '@') break;
    out += c == '-' ? '_' : Lower(c);
  }
  return out;
}

bool StartsWithPart(std::string_view name, std::string_view part) {
  // The part must end at the name's end or at '_': "zh" matches "zh" and "zh_tw" but not "zht".
  return name.starts_with(part) && (name.size() == part.size() || name[part.size()] == '_');
}

}  // namespace

void SetLanguage(Language language) { current = language; }
Language CurrentLanguage() { return current; }

std::optional<Language> LanguageOfLocale(std::string_view name) {
  const std::string plain = Plain(name);
  if (plain.empty()) return std::nullopt;
  if (plain == "c" || plain == "posix") return Language::SimplifiedChinese;
  // Any other language, such as "de_de" or "en_us", is English.
  if (!StartsWithPart(plain, "zh")) return Language::English;
  const std::string_view rest = std::string_view(plain).substr(2);
  // Looks at what follows "zh": "zh-Hant-HK" becomes "zh_hant_hk", whose rest "_hant_hk" starts
  // with "_hant" and so is Traditional Chinese.
  for (std::string_view traditional : {"_tw", "_hk", "_mo", "_hant"})
    if (rest.starts_with(traditional)) return Language::TraditionalChinese;
  return Language::SimplifiedChinese;
}

std::optional<Language> FirstSpokenLanguage(std::string_view list) {
  while (!list.empty()) {
    const size_t end = list.find(':');
    const std::string plain = Plain(list.substr(0, end));
    // Entries naming neither language are skipped: "fr:zh_TW:en" gives Traditional Chinese from
    // its second entry.
    if (StartsWithPart(plain, "zh") || StartsWithPart(plain, "en")) return LanguageOfLocale(plain);
    // No ':' is left, so this was the last entry.
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return std::nullopt;
}

Language LanguageOfSettings(std::string_view language, std::string_view lcAll, std::string_view lcMessages,
                            std::string_view lang) {
  if (auto l = FirstSpokenLanguage(language)) return *l;
  // An unset (empty) setting yields nothing from LanguageOfLocale, so the next one is tried.
  for (std::string_view setting : {lcAll, lcMessages, lang})
    if (auto l = LanguageOfLocale(setting)) return *l;
  return Language::SimplifiedChinese;
}

std::string_view LanguageCode(Language language) {
  switch (language) {
    case Language::TraditionalChinese: return "zh_TW";
    case Language::English: return "en";
    case Language::SimplifiedChinese: break;
  }
  // Simplified Chinese breaks out of the switch and ends here, as does any value outside the enum.
  return "zh_CN";
}

std::optional<Language> LanguageOfCode(std::string_view code) {
  for (Language l : kLanguages)
    if (LanguageCode(l) == code) return l;
  return std::nullopt;
}
