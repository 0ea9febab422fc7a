// The text catalogue: every text a person sees or hears, by one id, written once in texts.def.
// Toolkit-free and below everything else, so that the platform layer, the logic and both front
// ends read the same words. Texts are UTF-8; the logic takes them in its own string type through
// system/texts.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

enum class TextId : uint16_t {
#define TEXT(id, name, source) id,
#include "texts/texts.def"
#undef TEXT
  Count_
};

namespace texts_detail {
struct Entry {
  std::string_view name;
  std::string_view source;
};
inline constexpr Entry kEntries[] = {
#define TEXT(id, name, source) {name, source},
#include "texts/texts.def"
#undef TEXT
};
static_assert(sizeof kEntries / sizeof kEntries[0] == static_cast<size_t>(TextId::Count_));
}  // namespace texts_detail

// The text of an id, UTF-8.
constexpr std::string_view TextOf(TextId id) { return texts_detail::kEntries[static_cast<size_t>(id)].source; }
// The same as a C string, for the tables both windows are built from (form/).
constexpr const char* TextPtr(TextId id) { return TextOf(id).data(); }
// The text with values (UTF-8) put in at {1}, {2}, …; a placeholder without a value stays.
std::string FormatText(TextId id, std::initializer_list<std::string_view> values);
// Puts values into any pattern the same way.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> values);
// The id's stable name, such as "repair.not_installed".
constexpr std::string_view TextName(TextId id) { return texts_detail::kEntries[static_cast<size_t>(id)].name; }
