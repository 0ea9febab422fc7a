/*
 * Reads a small file whole with raw system calls, refusing anything that is not a regular file or
 * is over a byte limit. It also splits text into lines and trims one-line YAML values. TextLines
 * and YamlValue return views into their input, so the caller's text must outlive them.
 */
#include "system/prefix/core/file_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zfiles {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, size_t limit) {
  // Not blocking: opening a FIFO for reading would otherwise wait for a writer forever.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // The size is checked before any read, so an oversized file is refused unread: with a limit of
  // 65536, a file of 70000 bytes returns nothing.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<unsigned long long>(st.st_size) > limit) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    // The file may grow while we read it: the limit holds for what is read, too.
    if (n < 0 || bytes.size() + static_cast<size_t>(n) > limit) {
      // Since n < 0 is tested first, a failed read always enters this branch; an interrupted read
      // is retried, and any other error gives nothing.
      if (n < 0 && errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // A final '\n' empties the text and ends the loop without an empty last line: "a\nb\n" gives
    // {"a","b"}, and "a\n\nb" gives {"a","","b"}.
    const size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view YamlValue(std::string_view value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  // Quotes are dropped only when both ends match: 'x' gives x, but 'x" is kept, and a lone quote
  // of size 1 stays as it is.
  if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace zfiles
