// The text catalogue: every text a person sees or hears, by one id, written once in texts.def
// and translated in po/*.po. Toolkit-free and below everything else, so that the platform
// layer, the logic and both front ends read the same words. Texts are UTF-8, in the language
// chosen (texts/language.h); the logic takes them in its own string type through system/texts.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/language.h"

// The catalogue's TEXT is not Windows' TEXT: that one is put back after each use.
#pragma push_macro("TEXT")
#undef TEXT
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
#pragma pop_macro("TEXT")
static_assert(sizeof kEntries / sizeof kEntries[0] == static_cast<size_t>(TextId::Count_));
}  // namespace texts_detail

// The text of an id in the language spoken, UTF-8 (and ending in a NUL).
std::string_view TextOf(TextId id);
// The same in a given language.
std::string_view TextIn(Language language, TextId id);
// The same as a C string.
inline const char* TextPtr(TextId id) { return TextOf(id).data(); }
// The Simplified Chinese source, as the catalogue writes it.
constexpr std::string_view SourceOf(TextId id) { return texts_detail::kEntries[static_cast<size_t>(id)].source; }
// The text with values (UTF-8) put in at {1}, {2}, …; a placeholder without a value stays.
std::string FormatText(TextId id, std::initializer_list<std::string_view> values);
// Puts values into any pattern the same way.
std::string FillPlaceholders(std::string_view pattern, std::initializer_list<std::string_view> values);
// The id's stable name, such as "repair.not_installed".
constexpr std::string_view TextName(TextId id) { return texts_detail::kEntries[static_cast<size_t>(id)].name; }

// A text of the tables both windows are built from (form/): a catalogue text, read in the
// language spoken when it is used, or a fixed mark such as a separator's "-". Reads as a C
// string, null when there is none.
class Words {
 public:
  constexpr Words() = default;
  constexpr Words(std::nullptr_t) {}
  constexpr Words(TextId id) : id_(id), isText_(true) {}
  constexpr Words(const char* fixed) : fixed_(fixed) {}
  operator const char*() const { return isText_ ? TextPtr(id_) : fixed_; }
  const char* c_str() const { return *this; }
  // The catalogue's id, when it is one.
  constexpr bool IsText() const { return isText_; }
  constexpr TextId Id() const { return id_; }

 private:
  const char* fixed_ = nullptr;
  TextId id_{};
  bool isText_ = false;
};
