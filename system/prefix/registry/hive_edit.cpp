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

std::string StampSuffix(Stamp stamp) {
  return " " + std::to_string((stamp.filetime - kUnixEpochAsFiletime) / 10000000);
}

std::string TimeLine(Stamp stamp) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "#time=%llx", static_cast<unsigned long long>(stamp.filetime));
  return buf;
}

std::string ValueLineText(std::string_view nameToken, std::u16string_view value) {
  return std::string(nameToken) + "=\"" + EscapeString(value, false) + "\"\n";
}

std::string NameToken(std::u16string_view name) {
  return name.empty() ? std::string("@") : "\"" + EscapeString(name, false) + "\"";
}

// The key path as the hive should spell it: the levels that exist keep their stored spelling.
std::string SpelledKeyPath(const HiveIndex& hive, const KeyPath& path) {
  const char* end = hive.Text().data() + hive.Text().size();
  for (size_t level = path.size(); level > 0; --level) {
    const HiveIndex::Found found = hive.Find(FoldKeyPath(path, level));
    if (!found.exists) continue;
    const char* raw = hive.Block(found.HasOwnLine() ? found.first : found.last).data() + 1;
    const char* p = raw;
    for (size_t seps = 0;;) {
      const char* before = p;
      const int unit = NextKeyUnit(p, end);
      if (unit == kEnd || (unit == kSep && ++seps == level)) {
        p = before;
        break;
      }
    }
    std::string spelled(raw, p);
    for (size_t i = level; i < path.size(); ++i) spelled += "\\\\" + EscapeString(path[i], true);
    return spelled;
  }
  std::string spelled;
  for (size_t i = 0; i < path.size(); ++i) spelled += (i ? "\\\\" : "") + EscapeString(path[i], true);
  return spelled;
}

// A new key block goes before the first key that sorts after it, or at the end.
std::string InsertBlock(const HiveIndex& hive, const HiveIndex::Found& found, const std::string& block) {
  std::string text(hive.Text());
  if (found.first < hive.KeyCount()) {
    text.insert(hive.OffsetOf(found.first), block + "\n");
  } else {
    if (!text.empty() && text.back() != '\n') text += '\n';
    text += "\n" + block;
  }
  return text;
}

std::string NewKeyBlock(const HiveIndex& hive, const KeyPath& path, Stamp stamp) {
  return "[" + SpelledKeyPath(hive, path) + "]" + StampSuffix(stamp) + "\n" + TimeLine(stamp) + "\n";
}

bool KeyHasValue(const HiveIndex& hive, size_t pos, std::u32string_view foldedName) {
  HiveIndex::Found one;
  one.first = pos;
  one.last = pos + 1;
  one.exists = true;
  return hive.FindValue(one, foldedName).has_value();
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
      const char* close = KeyLineClose(p + 1, end);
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

std::optional<std::string> AddKey(const HiveIndex& hive, const KeyPath& path, Stamp stamp) {
  const HiveIndex::Found found = hive.Find(FoldKeyPath(path, path.size()));
  if (found.exists) return std::nullopt;
  return InsertBlock(hive, found, NewKeyBlock(hive, path, stamp));
}

std::string SetStringValue(const HiveIndex& hive, const KeyPath& path, std::u16string_view name,
                           std::u16string_view value, Stamp stamp) {
  const HiveIndex::Found found = hive.Find(FoldKeyPath(path, path.size()));
  if (!found.HasOwnLine())
    return InsertBlock(hive, found, NewKeyBlock(hive, path, stamp) + ValueLineText(NameToken(name), value));

  const std::u32string folded = FoldForCompare(name, false);
  // Of several lines for one key, change the one that holds the value, else the last.
  size_t pos = found.last - 1;
  for (size_t i = found.last; i-- > found.first;)
    if (KeyHasValue(hive, i, folded)) {
      pos = i;
      break;
    }
  const std::string_view block = hive.Block(pos);
  const char* p = block.data();
  const char* end = block.data() + block.size();
  const char* fileEnd = hive.Text().data() + hive.Text().size();

  std::string out;
  const char* close = KeyLineClose(p + 1, fileEnd);
  out.append(p, close ? close : p + LineAt(p, end).size());
  out += StampSuffix(stamp) + "\n";
  p += LineAt(p, end).size() + 1;

  bool timeWritten = false;
  bool valueWritten = false;
  size_t contentEnd = 0;  // where the block's last non-blank line ends in `out`
  while (p < end && *p == '#') {
    const std::string_view line = LineAt(p, end);
    if (line.starts_with("#time=") && !timeWritten) {
      out += TimeLine(stamp) + "\n";
      timeWritten = true;
    } else {
      out.append(line) += '\n';
    }
    p += line.size() + 1;
  }
  if (!timeWritten) out.insert(out.find('\n') + 1, TimeLine(stamp) + "\n");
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

  std::string text;
  text.reserve(hive.Text().size() + out.size());
  text.append(hive.Text().substr(0, block.data() - hive.Text().data()));
  text += out;
  text.append(end, fileEnd);
  return text;
}

}  // namespace hive
