/*
 * Looks up catalogue texts in the build-time translation tables, falling back to the Simplified
 * Chinese source where a table holds null, and puts values into numbered placeholders.
 */
#include "texts/texts.h"

#include "texts/translations.h"

std::string_view TextIn(Language language, TextId id) {
  const size_t i = static_cast<size_t>(id);
  const char* translated = nullptr;
  // Simplified Chinese reads no table, so translated stays null and the source is returned.
  if (language == Language::TraditionalChinese) translated = texts_detail::kTraditionalChinese[i];
  if (language == Language::English) translated = texts_detail::kEnglish[i];
  return translated ? std::string_view(translated) : texts_detail::kEntries[i].source;
}

std::string_view TextOf(TextId id) { return TextIn(CurrentLanguage(), id); }

std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // Only single-digit placeholders {1} to {9} are recognised; "{0}" and "{10}" are copied as
    // they stand.
    if (c == '{' && i + 2 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' && pattern[i + 2] == '}') {
      const size_t n = static_cast<size_t>(pattern[i + 1] - '1');
      // A placeholder beyond the values given stays: "{1}/{2}" with the one value "a" gives
      // "a/{2}".
      if (n < values.size()) {
        out += values.begin()[n];
        i += 2;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string FormatText(TextId id, std::initializer_list<std::string_view> values) {
  return FillPlaceholders(TextOf(id), values);
}
