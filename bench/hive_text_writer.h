// Writes key blocks in the text format of Wine's hive files (key line with its Unix time,
// #time line, then values), escaping names and data the way Wine does, so that the generated
// hives look like the ones a long-used Windows environment leaves behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

class HiveTextWriter {
public:
  explicit HiveTextWriter(uint64_t unixTime) : unixTime_(unixTime) {}

  // Starts a key block; the path's components are UTF-8 and separated by '\'.
  void Key(std::string_view path);
  void String(std::string_view name, std::string_view utf8);  // empty name: the default value
  void ExpandString(std::string_view name, std::string_view utf8);
  void MultiString(std::string_view name, const std::vector<std::string>& utf8);
  void Dword(std::string_view name, uint32_t value);
  void Binary(std::string_view name, const std::vector<uint8_t>& bytes);

  const std::string& Text() const { return text_; }
  size_t Size() const { return text_.size(); }
  size_t Keys() const { return keys_; }

private:
  void Name(std::string_view name);
  void HexData(std::string_view prefix, const std::vector<uint8_t>& bytes);

  uint64_t unixTime_;
  uint64_t tick_ = 0;
  size_t keys_ = 0;
  std::string text_;
};

// Wine's escaping of a UTF-8 text for a hive: `\\`, `\"` (or `\[` `\]` in key paths), C escapes
// for control characters and `\x` hex for everything above ASCII.
std::string EscapeForHive(std::string_view utf8, bool keyPath);

}  // namespace bench
