// Conversions through iconv. Invalid input never throws: what cannot be converted becomes '?'
// (or U+FFFD towards Unicode), byte by byte, so a damaged name still gives a usable text.
#include "system/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// One converter per direction, opened lazily. iconv_t is not thread-safe, hence the lock.
class Converter {
public:
  Converter(const char* to, const char* from) : to_(to), from_(from) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; an unconvertible input unit is skipped and `replacement` appended instead.
  // `unit` is the input step used to skip over a bad sequence.
  std::string Run(std::string_view in, std::string_view replacement, size_t unit) {
    std::lock_guard lock(mutex_);
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      cd_ = iconv_open(to_, from_);
      if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(in);
    }
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(in.size() * 2 + 8);
    std::vector<char> buf(4096);
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    while (left > 0) {
      char* dst = buf.data();
      size_t room = buf.size();
      size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buf.data(), dst - buf.data());
      if (r == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip one unit of input and mark the gap.
        size_t skip = std::min(unit, left);
        src += skip;
        left -= skip;
        out.append(replacement);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    char* dst = buf.data();
    size_t room = buf.size();
    iconv(cd_, nullptr, nullptr, &dst, &room);
    out.append(buf.data(), dst - buf.data());
    return out;
  }

private:
  const char* to_;
  const char* from_;
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
  std::mutex mutex_;
};

// Windows' code page 936 is GBK; glibc knows it by that name too.
Converter& Utf8ToGbk() { static Converter c("CP936", "UTF-8"); return c; }
Converter& GbkToUtf8() { static Converter c("UTF-8", "CP936"); return c; }
Converter& GbkToUtf16() { static Converter c("UTF-16LE", "CP936"); return c; }
Converter& Utf16ToGbk() { static Converter c("CP936", "UTF-16LE"); return c; }
Converter& Utf16ToU8() { static Converter c("UTF-8", "UTF-16LE"); return c; }
Converter& U8ToUtf16() { static Converter c("UTF-16LE", "UTF-8"); return c; }

std::u16string FromLeBytes(const std::string& bytes) {
  std::u16string s(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  return s;
}

std::string ToLeBytes(std::u16string_view s) {
  std::string bytes(s.size() * 2, '\0');
  for (size_t i = 0; i < s.size(); ++i) {
    bytes[2 * i] = static_cast<char>(s[i] & 0xff);
    bytes[2 * i + 1] = static_cast<char>(s[i] >> 8);
  }
  return bytes;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

const std::string kReplacementUtf16 = ToLeBytes(u"\uFFFD");

}  // namespace

AnsiString A(std::string_view utf8) {
  if (IsAscii(utf8)) return AnsiString(utf8);
  return Utf8ToGbk().Run(utf8, "?", 1);
}

std::string Cp936ToUtf8(std::string_view cp936) {
  if (IsAscii(cp936)) return std::string(cp936);
  return GbkToUtf8().Run(cp936, "\xEF\xBF\xBD", 1);
}

std::u16string Cp936ToUtf16(std::string_view cp936) {
  return FromLeBytes(GbkToUtf16().Run(cp936, kReplacementUtf16, 1));
}

AnsiString Utf16ToCp936(std::u16string_view utf16) {
  bool ascii = true;
  for (char16_t c : utf16) ascii = ascii && c < 0x80;
  if (ascii) return AnsiString(utf16.begin(), utf16.end());
  return Utf16ToGbk().Run(ToLeBytes(utf16), "?", 2);
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  return Utf16ToU8().Run(ToLeBytes(utf16), "\xEF\xBF\xBD", 2);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  return FromLeBytes(U8ToUtf16().Run(utf8, kReplacementUtf16, 1));
}
