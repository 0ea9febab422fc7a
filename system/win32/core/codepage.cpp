// Conversions through the system's own tables: code page 936 whatever the system's ANSI code
// page is, so that the program's texts reach the W functions intact on every Windows.
#include <windows.h>

#include "system/codepage.h"

namespace {

constexpr UINT kChinese = 936;

std::u16string ToUtf16(UINT codePage, std::string_view in, DWORD flags = 0) {
  if (in.empty()) return {};
  const int n = MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n > 0 ? n : 0), u'\0');
  if (n > 0)
    MultiByteToWideChar(codePage, flags, in.data(), static_cast<int>(in.size()), reinterpret_cast<wchar_t*>(out.data()), n);
  return out;
}

// Characters the code page lacks become '?'. Best-fit mapping stays off: it would turn a
// character without a form into a different real one (a fraction slash into '/', say), and a
// path must never come to name another file than the one it said.
std::string FromUtf16(UINT codePage, std::u16string_view in) {
  if (in.empty()) return {};
  const DWORD flags = codePage == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const auto* src = reinterpret_cast<const wchar_t*>(in.data());
  const int n = WideCharToMultiByte(codePage, flags, src, static_cast<int>(in.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(codePage, flags, src, static_cast<int>(in.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// The system's table reads bytes that begin no GBK character as characters of their own (0xFF
// as U+F8F5, a lead byte without its trail as '?'). The program's rule, on every backend, is
// one replacement character per such byte; so the text is cut into whole characters here and
// only those go to the table.
std::u16string FromCp936(std::string_view in) {
  const auto lead = [](unsigned char c) { return c >= 0x81 && c <= 0xFE; };
  const auto trail = [](unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; };
  std::u16string out;
  size_t runStart = 0;
  const auto flush = [&](size_t end) {
    const std::string_view run = in.substr(runStart, end - runStart);
    if (run.empty()) return;
    const std::u16string converted = ToUtf16(kChinese, run, MB_ERR_INVALID_CHARS);
    if (!converted.empty()) {
      out += converted;
      return;
    }
    // A pair the table does not know: each such character alone becomes a replacement.
    for (size_t i = 0; i < run.size();) {
      const size_t n = lead(run[i]) ? 2 : 1;
      const std::u16string one = ToUtf16(kChinese, run.substr(i, n), MB_ERR_INVALID_CHARS);
      out += one.empty() ? std::u16string(u"\uFFFD") : one;
      i += n;
    }
  };
  size_t i = 0;
  while (i < in.size()) {
    const unsigned char c = in[i];
    if (lead(c) && i + 1 < in.size() && trail(in[i + 1])) {
      i += 2;
    } else if (lead(c) || c == 0xFF) {
      flush(i);
      out += u'\uFFFD';
      runStart = ++i;
    } else {
      ++i;
    }
  }
  flush(in.size());
  return out;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

AnsiString A(std::string_view utf8) {
  if (IsAscii(utf8)) return AnsiString(utf8);
  return FromUtf16(kChinese, ToUtf16(CP_UTF8, utf8));
}

std::string Cp936ToUtf8(std::string_view cp936) {
  if (IsAscii(cp936)) return std::string(cp936);
  return FromUtf16(CP_UTF8, FromCp936(cp936));
}

std::u16string Cp936ToUtf16(std::string_view cp936) { return FromCp936(cp936); }

AnsiString Utf16ToCp936(std::u16string_view utf16) { return FromUtf16(kChinese, utf16); }

std::string Utf16ToUtf8(std::u16string_view utf16) { return FromUtf16(CP_UTF8, utf16); }

std::u16string Utf8ToUtf16(std::string_view utf8) { return ToUtf16(CP_UTF8, utf8); }
