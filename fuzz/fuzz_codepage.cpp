// Code page 936 and Unicode conversions over any bytes, invalid sequences included: no crash,
// UTF-8 out is always valid, and what converted without loss converts back to the same bytes.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "system/codepage.h"

namespace {

bool HasReplacement(std::u16string_view s) { return s.find(u'\uFFFD') != std::u16string_view::npos; }

std::u16string AsUtf16(std::string_view bytes) {
  std::u16string s;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    s += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // As CP936.
  const std::string utf8 = Cp936ToUtf8(bytes);
  FUZZ_CHECK(IsValidUtf8(utf8));
  const std::u16string utf16 = Cp936ToUtf16(bytes);
  FUZZ_CHECK(Utf8ToUtf16(utf8) == utf16);
  if (!HasReplacement(utf16)) FUZZ_CHECK(Utf16ToCp936(utf16) == bytes);

  // As UTF-8: what the check calls valid converts without loss and back.
  const std::u16string fromUtf8 = Utf8ToUtf16(bytes);
  FUZZ_CHECK(IsValidUtf8(Utf16ToUtf8(fromUtf8)));
  if (IsValidUtf8(bytes)) FUZZ_CHECK(Utf16ToUtf8(fromUtf8) == bytes);
  const AnsiString ansi = A(bytes);
  FUZZ_CHECK(IsValidUtf8(Cp936ToUtf8(ansi)));

  // As UTF-16, lone surrogates included.
  const std::u16string units = AsUtf16(bytes);
  FUZZ_CHECK(IsValidUtf8(Utf16ToUtf8(units)));
  const AnsiString back = Utf16ToCp936(units);
  if (!HasReplacement(Cp936ToUtf16(back)) && back.find('?') == std::string::npos) FUZZ_CHECK(Cp936ToUtf16(back) == units);
  return 0;
}
