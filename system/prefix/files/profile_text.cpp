#include "system/prefix/files/profile_text.h"

#include "system/prefix/files/casefold.h"

namespace zfiles {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// In CP936 a lead byte and its trail byte form one character; the trail byte may look like
// ']' or an ASCII letter and must not be taken for one. UTF-8 needs no such care: its
// multi-byte characters never contain ASCII bytes.
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Names match without ASCII case only, as Wine matches them (fullwidth or Greek letters must
// match exactly).
bool SameName(std::string_view a, std::string_view b, bool dbcs) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (dbcs && IsLeadByte(a[i]) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

// Trailing blanks dropped, but not a blank that is the second half of a double-byte character:
// "[x\x81 ]" names the section "x\x81 ", which must still read back as a section once written.
std::string_view TrimDbcs(std::string_view s) {
  s = TrimLeft(s);
  size_t keep = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsLeadByte(s[i]) && i + 1 < s.size()) keep = ++i + 1;
    else if (!IsBlank(s[i])) keep = i + 1;
  }
  return s.substr(0, keep);
}

// Position of the last ']' that is a character of its own, or npos.
size_t LastCloseBracket(std::string_view s, bool dbcs) {
  size_t found = std::string_view::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    if (dbcs && IsLeadByte(s[i]) && i + 1 < s.size()) ++i;
    else if (s[i] == ']') found = i;
  }
  return found;
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const auto b0 = static_cast<unsigned char>(bytes[2 * i]);
    const auto b1 = static_cast<unsigned char>(bytes[2 * i + 1]);
    out[i] = static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
  }
  // An odd last byte is not dropped: Windows reads it as a character of its own (its other
  // half taken as zero), so it stays in the file.
  if (bytes.size() % 2) out += static_cast<char16_t>(static_cast<unsigned char>(bytes.back()));
  return out;
}

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// UTF-8 as Windows reads a file that says it is UTF-8: every broken sequence becomes one U+FFFD,
// so the file is written back as valid UTF-8. A lead byte with the start of a sequence counts
// as one; a lead byte whose second byte cannot follow it (an overlong form, a surrogate, past
// U+10FFFF) takes that byte with it; any other stray byte counts alone.
std::string ReadUtf8(std::string_view b) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(b.size());
  size_t i = 0;
  while (i < b.size()) {
    const auto c = static_cast<unsigned char>(b[i]);
    size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // what may follow the lead byte
    if (c < 0x80) len = 1;
    else if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    if (len == 1) {
      out += b[i++];
      continue;
    }
    if (len == 0 || i + 1 >= b.size() || !IsContinuation(b[i + 1])) {
      out += kReplacement;
      ++i;
      continue;
    }
    const auto second = static_cast<unsigned char>(b[i + 1]);
    if (second < lo || second > hi) {
      out += kReplacement;
      i += 2;
      continue;
    }
    size_t got = 2;
    while (got < len && i + got < b.size() && IsContinuation(b[i + got])) ++got;
    if (got < len) out += kReplacement;
    else out.append(b.substr(i, len));
    i += got;
  }
  return out;
}

std::string BytesFromUtf16(std::u16string_view s, bool bigEndian) {
  std::string out;
  out.reserve(s.size() * 2);
  for (char16_t c : s) {
    const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// The file's text in the working encoding.
std::string DecodeFile(std::string_view bytes, ProfileEncoding& encoding) {
  if (bytes.starts_with(kUtf8Bom)) {
    encoding = ProfileEncoding::Utf8;
    return ReadUtf8(bytes.substr(kUtf8Bom.size()));
  }
  if (bytes.starts_with(kUtf16LeBom)) {
    encoding = ProfileEncoding::Utf16Le;
    return Utf16ToUtf8(Utf16FromBytes(bytes.substr(2), false));
  }
  if (bytes.starts_with(kUtf16BeBom)) {
    encoding = ProfileEncoding::Utf16Be;
    return Utf16ToUtf8(Utf16FromBytes(bytes.substr(2), true));
  }
  encoding = ProfileEncoding::Ansi;
  return std::string(bytes);
}

bool IsDbcs(const ProfileDocument& doc) { return doc.Encoding == ProfileEncoding::Ansi; }

// A program text (CP936) in the document's working encoding, and back.
std::string ToWorking(const ProfileDocument& doc, const AnsiString& s) { return IsDbcs(doc) ? s : Cp936ToUtf8(s); }
AnsiString FromWorking(const ProfileDocument& doc, const std::string& s) {
  return IsDbcs(doc) ? s : Utf16ToCp936(Utf8ToUtf16(s));
}

ProfileSection* FindSection(ProfileDocument& doc, std::string_view name) {
  for (auto& s : doc.Sections)
    if (SameName(s.Name, name, IsDbcs(doc))) return &s;
  return nullptr;
}

ProfileEntry* FindEntry(ProfileSection& s, std::string_view key, bool dbcs) {
  for (auto& e : s.Entries)
    if (SameName(e.Key, key, dbcs)) return &e;
  return nullptr;
}

}  // namespace

ProfileDocument ParseProfile(std::string_view fileBytes) {
  ProfileDocument doc;
  const std::string text = DecodeFile(fileBytes, doc.Encoding);
  const bool dbcs = IsDbcs(doc);
  doc.Sections.push_back(ProfileSection{"", false, {}});

  size_t pos = 0;
  while (pos < text.size()) {
    // CR, LF and CRLF all end a line; the empty lines between them are dropped anyway.
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    // Wine reads a line only up to a NUL.
    if (size_t nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    line = Trim(line);
    if (line.empty()) continue;

    if (line.front() == '[') {
      const size_t close = LastCloseBracket(line, dbcs);
      if (close != std::string_view::npos) {
        // Whatever follows the bracket is dropped, as Wine does.
        const std::string_view name = line.substr(1, close - 1);
        doc.Sections.push_back(ProfileSection{std::string(dbcs ? TrimDbcs(name) : Trim(name)), true, {}});
        continue;
      }
    }
    ProfileEntry entry;
    if (size_t eq = line.find('='); eq != std::string_view::npos) {
      entry.Key = Trim(line.substr(0, eq));
      entry.Value = std::string(Trim(line.substr(eq + 1)));
    } else {
      entry.Key = line;
    }
    doc.Sections.back().Entries.push_back(std::move(entry));
  }
  return doc;
}

std::string SerializeProfile(const ProfileDocument& doc) {
  std::string text;
  for (const auto& s : doc.Sections) {
    if (s.HasHeader) text += "[" + s.Name + "]\r\n";
    for (const auto& e : s.Entries) {
      text += e.Key;
      if (e.Value) text += "=" + *e.Value;
      text += "\r\n";
    }
  }
  switch (doc.Encoding) {
    case ProfileEncoding::Ansi:
      return text;
    case ProfileEncoding::Utf8:
      return std::string(kUtf8Bom) + text;
    case ProfileEncoding::Utf16Le:
      return std::string(kUtf16LeBom) + BytesFromUtf16(Utf8ToUtf16(text), false);
    case ProfileEncoding::Utf16Be:
      return std::string(kUtf16BeBom) + BytesFromUtf16(Utf8ToUtf16(text), true);
  }
  return text;
}

bool SetProfileString(ProfileDocument& doc, const AnsiString& section, const AnsiString& key, const AnsiString& value) {
  const std::string sec = ToWorking(doc, section), k = ToWorking(doc, key), v = ToWorking(doc, value);
  // Leading blanks of what the caller gives are dropped, trailing ones kept, as Wine stores them.
  const std::string newValue(TrimLeft(v));
  ProfileSection* s = FindSection(doc, Trim(sec));
  if (!s) {
    doc.Sections.push_back(ProfileSection{std::string(TrimLeft(sec)), true, {}});
    s = &doc.Sections.back();
  }
  if (ProfileEntry* e = FindEntry(*s, Trim(k), IsDbcs(doc))) {
    if (e->Value == newValue) return false;
    e->Value = newValue;  // the stored spelling of the key stays
    return true;
  }
  s->Entries.push_back(ProfileEntry{std::string(TrimLeft(k)), newValue});
  return true;
}

std::optional<AnsiString> GetProfileString(const ProfileDocument& doc, const AnsiString& section, const AnsiString& key) {
  const std::string sec = ToWorking(doc, section), k = ToWorking(doc, key);
  const bool dbcs = IsDbcs(doc);
  for (const auto& s : doc.Sections) {
    if (!SameName(s.Name, Trim(sec), dbcs)) continue;
    for (const auto& e : s.Entries) {
      if (!SameName(e.Key, Trim(k), dbcs)) continue;
      if (!e.Value) return std::nullopt;  // a line without '=' holds no value
      std::string_view v = *e.Value;
      if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
      return FromWorking(doc, std::string(v));
    }
    return std::nullopt;  // only the first matching section counts
  }
  return std::nullopt;
}

}  // namespace zfiles
