/*
 * Quotes UTF-8 text as a JSON string. It copies valid sequences, escapes quote, backslash and
 * control bytes, and turns each byte that starts no valid sequence into U+FFFD.
 */
#include "system/json_text.h"

#include <cstdio>
#include <string_view>

#include "system/codepage.h"

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length: 0xC3 gives 2, 0xE4 gives 3, 0xF0 gives 4, and a continuation
    // byte or 0xF8 and up gives 0.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > text.size() || !IsValidUtf8(std::string_view(text).substr(i, len))) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so the next byte is tried afresh as a lead byte.
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[7];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  out += '"';
  return out;
}
