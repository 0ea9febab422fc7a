/*
 * Keeps a record file in the user's cache folder of hive files already found to be in tree order,
 * one text line per file. Each line names the file by device, inode, size, modification and change
 * times with nanoseconds, and a hash of sampled bytes. KnownInTreeOrder builds that line for an
 * open file and looks for an exact match. RememberInTreeOrder appends the line and keeps only the
 * newest kKept. It then writes the record to a temporary file and renames it over the old one.
 */
#include "system/prefix/registry/hive_order_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/prefix/prefix.h"
#include "system/prefix/core/atomic_replace.h"
#include "system/prefix/core/file_text.h"

namespace hive {

namespace {

namespace fs = std::filesystem;

// The files of the last few hives: a prefix has two, a user rarely more than a few prefixes.
constexpr size_t kKept = 16;

// XDG_CACHE_HOME counts only when absolute; otherwise the home folder's .cache is used. An empty
// path means no record is read or written.
fs::path RecordFile() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return fs::path(cache) / "ZorvinCD" / "hive-order";
  const std::optional<fs::path> home = HomeFolder();
  if (home && home->is_absolute()) return *home / ".cache" / "ZorvinCD" / "hive-order";
  return {};
}

// FNV-1a over 32 bytes at each of 32 places spread over the file.
uint64_t Samples(int fd, const struct stat& st) {
  // Reads at size * i / 32: a 3200-byte file is sampled at 0, 100, …, 3100. A short read near the
  // end hashes only the bytes it got; a failed read hashes none.
  constexpr int kPlaces = 32, kBytes = 32;
  uint64_t hash = 0xcbf29ce484222325ull;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  for (int i = 0; i < kPlaces; ++i) {
    unsigned char buf[kBytes];
    const ssize_t n = ::pread(fd, buf, kBytes, static_cast<off_t>(size * i / kPlaces));
    for (ssize_t k = 0; k < n; ++k) hash = (hash ^ buf[k]) * 0x100000001b3ull;
  }
  return hash;
}

std::string Line(int fd, const struct stat& st) {
  char buf[200];
  std::snprintf(buf, sizeof buf, "%llu %llu %lld %lld.%09ld %lld.%09ld %016llx", static_cast<unsigned long long>(st.st_dev),
                static_cast<unsigned long long>(st.st_ino), static_cast<long long>(st.st_size),
                static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec, static_cast<long long>(st.st_ctim.tv_sec),
                st.st_ctim.tv_nsec, static_cast<unsigned long long>(Samples(fd, st)));
  return buf;
}

// A missing or unreadable record reads as empty text, giving no lines; blank lines are dropped.
std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  const std::string text = zfiles::ReadWholeFile(file, zfiles::kStateFileLimit).value_or(std::string());
  for (const std::string_view line : zfiles::TextLines(text))
    if (!line.empty()) lines.emplace_back(line);
  return lines;
}

}  // namespace

bool KnownInTreeOrder(int fd, const struct stat& st) {
  const fs::path record = RecordFile();
  if (record.empty()) return false;
  const std::vector<std::string> known = Lines(record);
  // With no record lines there is nothing to match, so the 32 sample reads are skipped.
  if (known.empty()) return false;
  const std::string line = Line(fd, st);
  for (const std::string& k : known)
    if (k == line) return true;
  return false;
}

void RememberInTreeOrder(int fd, const struct stat& st) {
  const fs::path record = RecordFile();
  if (record.empty()) return;
  std::error_code ec;
  fs::create_directories(record.parent_path(), ec);
  std::vector<std::string> lines = Lines(record);
  lines.push_back(Line(fd, st));
  // Oldest lines go first: with 17 lines, the first is dropped. A line already present is added
  // again, not moved.
  if (lines.size() > kKept) lines.erase(lines.begin(), lines.end() - kKept);
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  // Not flushed to disk: a record lost in a crash only costs the next start one pass.
  const fs::path temp = record.string() + "." + std::to_string(::getpid());
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (out < 0) return;
  const bool written = zfiles::WriteAll(out, {text}) == 0;
  if (::close(out) != 0 || !written) {
    fs::remove(temp, ec);
    return;
  }
  // The rename replaces the record in one step; if it fails, the temporary file is removed.
  fs::rename(temp, record, ec);
  if (ec) fs::remove(temp, ec);
}

}  // namespace hive
