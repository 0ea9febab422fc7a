#include "system/prefix/registry/hive_edit.h"

#include <time.h>

#include <cstring>

#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/hive_values.h"

namespace hive {

namespace {

constexpr uint64_t kUnixEpochAsFiletime = 116444736000000000ull;

std::string_view LineAt(const char* p, const char* end) {
  const void* nl = std::memchr(p, '\n', end - p);
  return {p, static_cast<size_t>((nl ? static_cast<const char*>(nl) : end) - p)};
}

// Past the closing ']' of the key line whose raw path starts at p, or nullptr.
const char* KeyLineClose(const char* p, const char* end) {
  while (NextKeyUnit(p, end) != kEnd) {
  }
  return p < end && *p == ']' ? p + 1 : nullptr;
}

// Texts are built by appending to one string: that is all they need, and GCC 12 warns
// (-Wrestrict) about the library's inlined `"text" + std::string` at -O2 and above.
std::string StampSuffix(Stamp stamp) {
  std::string suffix(1, ' ');
  suffix += std::to_string((stamp.filetime - kUnixEpochAsFiletime) / 10000000);
  return suffix;
}

std::string TimeLine(Stamp stamp) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "#time=%llx", static_cast<unsigned long long>(stamp.filetime));
  return buf;
}

std::string ValueLineText(std::string_view nameToken, std::u16string_view value) {
  std::string line(nameToken);
  line += "=\"";
  line += EscapeString(value, false);
  line += "\"\n";
  return line;
}

std::string NameToken(std::u16string_view name) {
  if (name.empty()) return "@";
  std::string token(1, '"');
  token += EscapeString(name, false);
  token += '"';
  return token;
}

// The key path as the hive should spell it: the levels that exist keep their stored spelling.
std::string SpelledKeyPath(const HiveIndex& hive, const KeyPath& path) {
  std::string spelled;
  size_t level = path.size();
  for (; level > 0; --level) {
    const HiveIndex::Found found = hive.Find(FoldKeyPath(path, level));
    if (!found.exists) continue;
    const std::string_view block = hive.Block(found.HasOwnLine() ? found.first : found.last);
    const char* raw = block.data() + 1;
    const char* end = block.data() + block.size();
    const char* p = raw;
    for (size_t seps = 0;;) {
      const char* before = p;
      const int unit = NextKeyUnit(p, end);
      if (unit == kEnd || (unit == kSep && ++seps == level)) {
        p = before;
        break;
      }
    }
    spelled.assign(raw, p);
    break;
  }
  for (size_t i = level; i < path.size(); ++i) {
    if (i > 0) spelled += "\\\\";
    spelled += EscapeString(path[i], true);
  }
  return spelled;
}

// A new key block goes before the first key that sorts after it, or at the end.
HiveIndex::BlockEdit NewKeyBlock(const HiveIndex& hive, const HiveIndex::Found& found, const KeyPath& path,
                                 Stamp stamp) {
  HiveIndex::BlockEdit edit{found.first, true, "["};
  edit.text += SpelledKeyPath(hive, path);
  edit.text += ']';
  edit.text += StampSuffix(stamp);
  edit.text += '\n';
  edit.text += TimeLine(stamp);
  edit.text += '\n';
  return edit;
}

bool KeyHasValue(const HiveIndex& hive, size_t pos, std::u32string_view foldedName) {
  HiveIndex::Found one;
  one.first = pos;
  one.last = pos + 1;
  one.exists = true;
  return hive.FindValue(one, foldedName).has_value();
}

// Of several lines for one key, the one that holds the value; `found.last` when none does.
size_t LineHoldingValue(const HiveIndex& hive, const HiveIndex::Found& found, std::u32string_view foldedName) {
  for (size_t i = found.last; i-- > found.first;)
    if (KeyHasValue(hive, i, foldedName)) return i;
  return found.last;
}

// The key line at `p` with a new stamp and its newline; `p` moves past the line.
std::string StampedKeyLine(const char*& p, const char* end, Stamp stamp) {
  std::string out;
  const char* close = KeyLineClose(p + 1, end);
  out.append(p, close ? close : p + LineAt(p, end).size());
  out += StampSuffix(stamp);
  out += '\n';
  p += LineAt(p, end).size() + 1;
  return out;
}

// Past the closing ']' of a key line, found as KeyLineClose finds it but without folding the
// characters: the whole-hive check reads every key line.
const char* KeyLineCloseUnfolded(const char* p, const char* end) {
  for (;;) {
    while (end - p >= 16) {
      const Bytes16 v = Load16(p);
      const int lane = FirstLane(reinterpret_cast<Bytes16>((v == ']') | (v == '\n') | (v == '\r') | (v == '\\')));
      p += lane;
      if (lane < 16) break;
    }
    while (p < end && *p != ']' && *p != '\n' && *p != '\r' && *p != '\\') ++p;
    if (p >= end || *p != '\\') break;
    DecodeChar(p, end);
  }
  return p < end && *p == ']' ? p + 1 : nullptr;
}

}  // namespace

bool IsCompletelyUnderstood(std::string_view text) {
  if (text.find('\r') != std::string_view::npos) return false;
  const char* p = text.data();
  const char* end = p + text.size();
  if (LineAt(p, end) != "WINE REGISTRY Version 2") return false;
  p += LineAt(p, end).size() + 1;
  bool inKey = false;
  while (p < end) {
    const std::string_view line = LineAt(p, end);
    const char* next = p + line.size();
    if (line.empty() || line[0] == ';' || line[0] == '#') {
      // Comments, and the #time/#class/#link/#arch lines (Wine skips any other # line).
    } else if (line[0] == '[') {
      const char* close = KeyLineCloseUnfolded(p + 1, end);
      if (!close || close > next) return false;
      const char* q = close;
      if (q < next && *q == ' ') ++q;
      while (q < next && *q >= '0' && *q <= '9') ++q;
      if (q != next) return false;
      inKey = true;
    } else if (line[0] == '"' || line[0] == '@') {
      const char* data;
      if (!inKey || !CheckValueName(p, end, &data) || !CheckValueData(data, end, &next))
        return false;
    } else {
      return false;
    }
    p = next + 1;
  }
  return true;
}

Stamp StampNow() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return Stamp{kUnixEpochAsFiletime + static_cast<uint64_t>(now.tv_sec) * 10000000 +
               static_cast<uint64_t>(now.tv_nsec) / 100};
}

std::optional<HiveIndex::BlockEdit> AddKeyEdit(const HiveIndex& hive, const KeyPath& path, Stamp stamp) {
  const HiveIndex::Found found = hive.Find(FoldKeyPath(path, path.size()));
  if (found.exists) return std::nullopt;
  return NewKeyBlock(hive, found, path, stamp);
}

HiveIndex::BlockEdit SetStringValueEdit(const HiveIndex& hive, const KeyPath& path, std::u16string_view name,
                                        std::u16string_view value, Stamp stamp) {
  const HiveIndex::Found found = hive.Find(FoldKeyPath(path, path.size()));
  if (!found.HasOwnLine()) {
    HiveIndex::BlockEdit edit = NewKeyBlock(hive, found, path, stamp);
    edit.text += ValueLineText(NameToken(name), value);
    return edit;
  }

  const std::u32string folded = FoldForCompare(name, false);
  // Of several lines for one key, change the one that holds the value, else the last.
  size_t pos = LineHoldingValue(hive, found, folded);
  if (pos == found.last) pos = found.last - 1;
  const std::string_view block = hive.Block(pos);
  const char* p = block.data();
  const char* end = block.data() + block.size();
  std::string out = StampedKeyLine(p, end, stamp);

  bool timeWritten = false;
  bool valueWritten = false;
  size_t contentEnd = 0;  // where the block's last non-blank line ends in `out`
  while (p < end && *p == '#') {
    const std::string_view line = LineAt(p, end);
    if (line.starts_with("#time=") && !timeWritten) {
      out += TimeLine(stamp);
      out += '\n';
      timeWritten = true;
    } else {
      out.append(line) += '\n';
    }
    p += line.size() + 1;
  }
  if (!timeWritten) {
    std::string line = TimeLine(stamp);
    line += '\n';
    out.insert(out.find('\n') + 1, line);
  }
  contentEnd = out.size();

  while (p < end) {
    const char* lineEnd;
    if (*p == '"' || *p == '@') {
      lineEnd = SkipValue(p, end);
      ValueLine line;
      const char* data;
      if (ReadValueName(p, end, line, &data)) {
        const std::u32string lineName = FoldForCompare(line.name, false);
        if (lineName == folded) {
          // Overwriting keeps the name as it was spelled. A second definition of the name (a
          // hand-edited hive) is dropped: it would win over ours when the hive is loaded.
          if (!valueWritten) {
            out += ValueLineText(std::string_view(line.nameBegin, line.nameEnd - line.nameBegin), value);
            valueWritten = true;
            contentEnd = out.size();
          }
          p = lineEnd + 1;
          continue;
        }
        if (!valueWritten && lineName > folded) {
          out += ValueLineText(NameToken(name), value);
          valueWritten = true;
        }
      }
    } else {
      lineEnd = p + LineAt(p, end).size();
    }
    out.append(p, std::min(lineEnd + 1, end));
    if (lineEnd > p) contentEnd = out.size();
    p = lineEnd + 1;
  }
  if (!valueWritten) {
    if (contentEnd == out.size() && !out.empty() && out.back() != '\n') out += '\n', contentEnd = out.size();
    out.insert(contentEnd, ValueLineText(NameToken(name), value));
  }

  return HiveIndex::BlockEdit{pos, false, std::move(out)};
}

std::optional<HiveIndex::BlockEdit> RemoveValueEdit(const HiveIndex& hive, const KeyPath& path,
                                                    std::u16string_view name, Stamp stamp) {
  const HiveIndex::Found found = hive.Find(FoldKeyPath(path, path.size()));
  if (!found.HasOwnLine()) return std::nullopt;
  const std::u32string folded = FoldForCompare(name, false);
  const size_t pos = LineHoldingValue(hive, found, folded);
  if (pos == found.last) return std::nullopt;
  const std::string_view block = hive.Block(pos);
  const char* p = block.data();
  const char* end = block.data() + block.size();
  std::string out = StampedKeyLine(p, end, stamp);
  while (p < end && *p == '#') {
    const std::string_view line = LineAt(p, end);
    out += line.starts_with("#time=") ? TimeLine(stamp) : std::string(line);
    out += '\n';
    p += line.size() + 1;
  }
  while (p < end) {
    const char* lineEnd = (*p == '"' || *p == '@') ? SkipValue(p, end) : p + LineAt(p, end).size();
    ValueLine line;
    const char* data;
    const bool drop = (*p == '"' || *p == '@') && ReadValueName(p, end, line, &data) &&
                      FoldForCompare(line.name, false) == folded;
    if (!drop) out.append(p, std::min(lineEnd + 1, end));
    p = lineEnd + 1;
  }
  return HiveIndex::BlockEdit{pos, false, std::move(out)};
}

std::string EditedText(const std::shared_ptr<const HiveIndex>& hive, HiveIndex::BlockEdit edit) {
  const auto view = HiveIndex::Edited(hive, std::move(edit));
  std::string text;
  for (const std::string_view piece : view->Pieces()) text += piece;
  return text;
}

}  // namespace hive
