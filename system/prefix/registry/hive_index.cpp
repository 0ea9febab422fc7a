/*
 * Indexes a Wine hive's text by the byte offset of each key line (a line starting with '['), so
 * keys can be found by binary search in tree order, and gives a key's blocks and values. Text
 * comes from a read-only mapping (Map) or from owned bytes (FromBytes). A lazy index postpones
 * Build until first needed, and Lookup can search its bytes directly. Edited makes a view that
 * lays patches over one shared base without copying it, and Pieces yields the text as it would be
 * written. One mutex guards a process-wide cache checked against device, inode, size and mtime,
 * and a held map that LoadHive consults before it.
 */
#include "system/prefix/registry/hive_index.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>

#include "system/prefix/registry/hive_edit.h"
#include "system/prefix/registry/hive_order_record.h"
#include "system/prefix/registry/hive_text.h"

namespace hive {

namespace {

// The header line with this prefix gives rootPath_ from the rest of the line, unescaped.
constexpr std::string_view kRootComment = ";; All keys relative to ";

// The line at p without its newline; it runs to `end` when no newline follows.
std::string_view LineAt(const char* p, const char* end) {
  const void* nl = std::memchr(p, '\n', end - p);
  return {p, static_cast<size_t>((nl ? static_cast<const char*>(nl) : end) - p)};
}

}  // namespace

// Null when the file cannot be opened, is not a regular file, is 4 GiB or larger (offsets are
// uint32_t), cannot be mapped, or fails to read. An empty file is indexed with no mapping and size
// 0.
std::shared_ptr<const HiveIndex> HiveIndex::Map(const std::filesystem::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<uint64_t>(st.st_size) >= std::numeric_limits<uint32_t>::max()) {
    close(fd);
    return nullptr;
  }
  std::shared_ptr<HiveIndex> index(new HiveIndex);
  if (st.st_size > 0) {
    // Mapped lazily: lookups read only a few pages. The scan below reads the file through a
    // buffer instead, so that a hive of tens of megabytes never becomes resident here.
    void* m = mmap(nullptr, st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (m == MAP_FAILED) {
      close(fd);
      return nullptr;
    }
    index->mapping_ = m;
    index->data_ = static_cast<const char*>(m);
    index->size_ = st.st_size;
  }
  // The header is the text before the first key line, or the whole file when it has none.
  index->ReadHeader(index->NextKeyLine(0));
  // A file found in tree order before needs no pass now: look-ups search it. Any other is
  // passed over once, which also tells whether it is in order.
  if (KnownInTreeOrder(fd, st)) {
    index->lazy_ = true;
    close(fd);
    return index;
  }
  const bool scanned = index->ScanKeyLines(fd);
  if (scanned) {
    index->Build();
    // Only a sorted hive with at least one key is remembered, so an empty or unsorted file is
    // scanned again on each Map.
    if (index->sorted_ && index->KeyCount() > 0) RememberInTreeOrder(fd, st);
  }
  close(fd);
  if (!scanned) return nullptr;
  return index;
}

// Each pass works on whole lines only: a chunk ends at its last newline, and the rest is carried
// to the next read. Returns false on any read error but EINTR, which is retried.
bool HiveIndex::ScanKeyLines(int fd) {
  // A small buffer that stays in the processor's cache; it grows only for a longer line.
  std::vector<char> buf(256 << 10);
  std::string prev, pair;  // the previous chunk's last key line, for the order check
  size_t have = 0;
  uint64_t base = 0;  // file offset of buf[0], always the start of a line
  for (;;) {
    // A line longer than the buffer doubles it, e.g. 256 KiB full with no newline becomes 512 KiB.
    if (have == buf.size()) buf.resize(buf.size() * 2);
    const ssize_t n = pread(fd, buf.data() + have, buf.size() - have, static_cast<off_t>(base + have));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    const bool eof = n == 0;
    have += static_cast<size_t>(n);
    const char* b = buf.data();
    const char* stop = b + have;
    if (!eof) {
      const void* nl = memrchr(b, '\n', have);
      // At end of file the last line is taken whole even without a newline.
      if (!nl) continue;
      stop = static_cast<const char*>(nl) + 1;
    }
    const char* last = nullptr;  // the previous key line in this chunk
    for (const char* p = b; p < stop;) {
      const void* hit = std::memchr(p, '[', stop - p);
      if (!hit) break;
      p = static_cast<const char*>(hit);
      // '[' counts only at the start of a line.
      if (p == b || p[-1] == '\n') {
        if (sorted_ && last) {
          sorted_ = CompareRawKeys(last + 1, p + 1, stop) <= 0;
        } else if (sorted_ && !prev.empty()) {
          const void* nl = std::memchr(p, '\n', stop - p);
          pair.assign(prev);
          pair.append(p + 1, nl ? static_cast<const char*>(nl) + 1 : stop);
          // The key from the previous chunk is checked against this chunk's first key by joining
          // both raw paths in one string.
          sorted_ = CompareRawKeys(pair.data(), pair.data() + prev.size(), pair.data() + pair.size()) <= 0;
        }
        last = p;
        offsets_.push_back(static_cast<uint32_t>(base + (p - b)));
      }
      ++p;
    }
    if (eof) break;
    if (last) {
      const void* nl = std::memchr(last, '\n', stop - last);
      // The raw path after '[' through its newline, kept because the buffer is about to be
      // overwritten.
      prev.assign(last + 1, nl ? static_cast<const char*>(nl) + 1 : stop);
    }
    const size_t consumed = static_cast<size_t>(stop - b);
    // The partial line moves to the front; base advances by the same amount so buf[0] stays a line
    // start.
    std::memmove(buf.data(), stop, have - consumed);
    base += consumed;
    have -= consumed;
  }
  scanned_ = true;
  return true;
}

// With knownInOrder, Build waits for the first lookup, as for a lazy mapped file.
std::shared_ptr<const HiveIndex> HiveIndex::FromBytes(std::string bytes, bool knownInOrder) {
  if (bytes.size() >= std::numeric_limits<uint32_t>::max()) return nullptr;
  std::shared_ptr<HiveIndex> index(new HiveIndex);
  index->owned_ = std::move(bytes);
  index->data_ = index->owned_.data();
  index->size_ = index->owned_.size();
  index->ReadHeader(index->NextKeyLine(0));
  index->lazy_ = knownInOrder;
  if (!knownInOrder) index->Build();
  return index;
}

HiveIndex::~HiveIndex() {
  if (mapping_) munmap(mapping_, size_);
}

// When several lines match, the last one wins.
void HiveIndex::ReadHeader(size_t headerEnd) {
  // The lines before the first key.
  const char* end = data_ + headerEnd;
  for (const char* p = data_; p < end;) {
    const std::string_view line = LineAt(p, end);
    if (line.starts_with("#arch=")) win64_ = line.substr(6).starts_with("win64");
    if (line.starts_with(kRootComment)) {
      const std::string_view root = line.substr(kRootComment.size());
      rootPath_ = UnescapeString(root.data(), root.data() + root.size());
    }
    p += line.size() + 1;
  }
}

// The first key line at or after `offset`, or size_. The search starts one byte early so a line
// beginning exactly at `offset` counts: with "ab\n[x]" and offset 3 it finds the newline at 2 and
// returns 3. The `end - 1` bound means a newline that ends the file starts no line.
size_t HiveIndex::NextKeyLine(size_t offset) const {
  if (offset >= size_) return size_;
  if (offset == 0) {
    if (size_ > 0 && data_[0] == '[') return 0;
    offset = 1;
  }
  // A key line is one that starts with '['.
  const char* end = data_ + size_;
  for (const char* p = data_ + offset - 1; end - p > 1;) {
    const void* nl = std::memchr(p, '\n', end - 1 - p);
    if (!nl) break;
    p = static_cast<const char*>(nl) + 1;
    if (*p == '[') return p - data_;
  }
  return size_;
}

// call_once builds a lazy index once even when threads ask together; it is cast to non-const
// because the build is deferred behind const methods.
void HiveIndex::Indexed() const {
  if (lazy_) std::call_once(indexOnce_, [this] { const_cast<HiveIndex*>(this)->Build(); });
}

// A view counts its base's keys plus its inserted blocks; replacements add none.
size_t HiveIndex::KeyCount() const {
  if (base_) return base_->KeyCount() + inserts_;
  Indexed();
  return offsets_.size();
}

// A lazy index binary-searches byte offsets, not key positions: each probe snaps to the next key
// line, so offsets_ need not exist.
HiveIndex::Sections HiveIndex::Lookup(std::u32string_view folded) const {
  Sections key;
  if (!lazy_ || folded.empty()) {
    const Found found = Find(folded);
    key.exists = found.exists;
    for (size_t pos = found.first; pos < found.last; ++pos) key.blocks.push_back(Block(pos));
    return key;
  }
  // The file is in tree order: a binary search over its bytes for the first key line that
  // does not sort before the key. `best` is the first such line known, at or past `hi`.
  const char* end = data_ + size_;
  const auto compare = [&](size_t at) { return CompareQueryToRaw(folded, data_ + at + 1, end); };
  size_t lo = 0, hi = size_, best = size_;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const size_t line = NextKeyLine(mid);
    // No key line between mid and hi: the answer lies to the left.
    if (line >= hi) {
      hi = mid;
    } else if (compare(line) == KeyOrder::Greater) {
      lo = line + 1;
    } else {
      best = line;
      hi = mid;
    }
  }
  KeyOrder order = KeyOrder::Less;
  size_t at = best;
  // Every following line that compares Equal is another block of the same key; each block runs to
  // the next key line.
  while (at < size_ && (order = compare(at)) == KeyOrder::Equal) {
    const size_t next = NextKeyLine(at + 1);
    key.blocks.emplace_back(data_ + at, next - at);
    at = next;
  }
  // A key without a line of its own still exists when the first line past it compares as
  // KeyOrder::Ancestor.
  key.exists = !key.blocks.empty() || (at < size_ && order == KeyOrder::Ancestor);
  return key;
}

// After ScanKeyLines the offsets and order are already known and the loop is skipped; only order_
// is left to build.
void HiveIndex::Build() {
  const char* end = data_ + size_;
  if (!scanned_) offsets_.reserve(size_ / 128);
  // Key lines are the lines that start with '['; value data never does. Wine writes keys in
  // tree order: check that while the previous key line is still in the cache.
  bool sorted = sorted_;
  for (const char* p = data_; !scanned_ && p < end;) {
    const void* hit = std::memchr(p, '[', end - p);
    if (!hit) break;
    p = static_cast<const char*>(hit);
    if (p == data_ || p[-1] == '\n') {
      // One unordered pair is enough to need the sort below.
      if (sorted && !offsets_.empty() && CompareRawKeys(data_ + offsets_.back() + 1, p + 1, end) > 0)
        sorted = false;
      offsets_.push_back(static_cast<uint32_t>(p - data_));
    }
    ++p;
  }

  sorted_ = sorted;
  // Any other order (a hand-made file) is sorted here once.
  if (!sorted) {
    order_.resize(offsets_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      return CompareRawKeys(data_ + offsets_[a] + 1, data_ + offsets_[b] + 1, end) < 0;
    });
  }
}

// Positions are in key order. A lower-bound search finds the first block not sorting before the
// key, then the run of Equal blocks; the root exists with an empty range at 0.
HiveIndex::Found HiveIndex::Find(std::u32string_view folded) const {
  Indexed();
  Found found;
  if (folded.empty()) {  // the root itself
    found.exists = true;
    return found;
  }
  const size_t count = KeyCount();
  const auto compare = [&](size_t pos) {
    const std::string_view block = Block(pos);
    return CompareQueryToRaw(folded, block.data() + 1, block.data() + block.size());
  };
  size_t lo = 0, hi = count;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (compare(mid) == KeyOrder::Greater) lo = mid + 1;
    else hi = mid;
  }
  found.first = found.last = lo;
  KeyOrder order = KeyOrder::Less;
  while (found.last < count && (order = compare(found.last)) == KeyOrder::Equal) ++found.last;
  found.exists = found.HasOwnLine() || (found.last < count && order == KeyOrder::Ancestor);
  return found;
}

// A position past the last key gives size_, so Pieces puts a block inserted there at the end of
// the file.
size_t HiveIndex::OffsetOf(size_t pos) const {
  Indexed();
  return pos < offsets_.size() ? offsets_[FileIndex(pos)] : size_;
}

// A block runs to the next key line in the file, which in an unsorted hive need not be the next
// key in order.
std::string_view HiveIndex::Block(size_t pos) const {
  if (base_) {
    size_t basePos;
    const Patch* patch = Resolve(pos, &basePos);
    return patch ? std::string_view(patch->block) : base_->Block(basePos);
  }
  Indexed();
  const size_t fi = FileIndex(pos);
  const size_t begin = offsets_[fi];
  const size_t stop = fi + 1 < offsets_.size() ? offsets_[fi + 1] : size_;
  return {data_ + begin, stop - begin};
}

// patches_ is ordered by base position, and each insert before a position shifts it by one. With
// an insert at base 2 and a replacement at base 5: position 2 is the insert, 3 is base block 2, 6
// is the replacement.
const HiveIndex::Patch* HiveIndex::Resolve(size_t pos, size_t* basePos) const {
  // Edits held at once are few: a walk over them is quicker than keeping a table.
  size_t inserts = 0;
  for (const Patch& patch : patches_) {
    const size_t at = patch.basePos + inserts;
    if (at == pos) return &patch;
    if (at > pos) break;
    if (patch.insert) ++inserts;
  }
  *basePos = pos - inserts;
  return nullptr;
}

// The new view shares the outermost base, so views never stack more than one level deep; the given
// hive is left unchanged. Editing a block that is already a replacement patch just swaps its text.
std::shared_ptr<const HiveIndex> HiveIndex::Edited(std::shared_ptr<const HiveIndex> hive, BlockEdit edit) {
  std::shared_ptr<HiveIndex> view(new HiveIndex);
  view->base_ = hive->base_ ? hive->base_ : hive;
  view->patches_ = hive->patches_;
  view->inserts_ = hive->inserts_;
  view->win64_ = hive->win64_;
  view->rootPath_ = hive->rootPath_;
  std::vector<Patch>& patches = view->patches_;
  const size_t baseCount = view->base_->KeyCount();

  size_t basePos = baseCount;
  // A position past the end is left at baseCount and appended after every patch.
  const Patch* at = edit.pos < hive->KeyCount() ? view->Resolve(edit.pos, &basePos) : nullptr;
  if (at && !edit.insert) {
    patches[at - patches.data()].block = std::move(edit.text);
    return view;
  }
  // Where the new patch goes: before the patch at the position, else after every patch of an
  // earlier or the same base position (a base block that is not replaced has none after it).
  size_t index = at ? static_cast<size_t>(at - patches.data()) : patches.size();
  for (size_t i = 0; !at && i < patches.size(); ++i)
    if (patches[i].basePos > basePos) {
      index = i;
      break;
    }
  // An insert at a patched position takes that patch's base position, so it comes before it.
  patches.insert(patches.begin() + index, Patch{at ? at->basePos : basePos, edit.insert, std::move(edit.text)});
  if (edit.insert) ++view->inserts_;
  return view;
}

// A hive without patches is its own text, in one piece.
std::vector<std::string_view> HiveIndex::Pieces() const {
  if (!base_) return {Text()};
  const std::string_view text = base_->Text();
  // The patches where they go in the file: a hive that was not in tree order keeps its order.
  std::vector<const Patch*> placed;
  for (const Patch& patch : patches_) placed.push_back(&patch);
  // Sorted by offset in the file so that a hive not in tree order keeps its layout.
  std::stable_sort(placed.begin(), placed.end(), [&](const Patch* a, const Patch* b) {
    return base_->OffsetOf(a->basePos) < base_->OffsetOf(b->basePos);
  });
  std::vector<std::string_view> pieces;
  const auto put = [&](std::string_view piece) {
    if (!piece.empty()) pieces.push_back(piece);
  };
  size_t done = 0;
  for (const Patch* patch : placed) {
    const size_t offset = base_->OffsetOf(patch->basePos);
    put(text.substr(done, offset - done));
    done = offset;
    if (!patch->insert) {
      put(patch->block);
      // A replacement skips the bytes of the base block it stands for.
      done += base_->Block(patch->basePos).size();
    } else if (patch->basePos < base_->KeyCount()) {
      // A block inserted before an existing key is followed by a blank line.
      put(patch->block);
      put("\n");
    } else {
      const bool lineOpen = !pieces.empty() && pieces.back().back() != '\n';
      // At the end, a blank line goes before the new block, with an extra newline when the file's
      // last line is open.
      put(lineOpen ? "\n\n" : "\n");
      put(patch->block);
    }
  }
  put(text.substr(done));
  return pieces;
}

// True when a '#' line right after the key line reads "#link", ignoring trailing spaces and
// carriage returns.
bool HiveIndex::IsLink(std::string_view block) {
  const char* end = block.data() + block.size();
  const char* p = block.data() + LineAt(block.data(), end).size() + 1;
  while (p < end && *p == '#') {
    const std::string_view line = LineAt(p, end);
    std::string_view trimmed = line;
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\r')) trimmed.remove_suffix(1);
    if (trimmed == "#link") return true;
    p += line.size() + 1;
  }
  return false;
}

std::optional<ValueData> HiveIndex::FindValue(const Found& key, std::u32string_view foldedName) const {
  Sections sections{key.exists, {}};
  for (size_t pos = key.first; pos < key.last; ++pos) sections.blocks.push_back(Block(pos));
  return FindValue(sections, foldedName);
}

// The key line of each block is skipped. The last definition of the name across all blocks is the
// one returned, and data that does not parse gives an empty value.
std::optional<ValueData> HiveIndex::FindValue(const Sections& key, std::u32string_view foldedName) {
  std::optional<ValueData> result;
  for (const std::string_view block : key.blocks) {
    const char* end = block.data() + block.size();
    const char* p = block.data() + LineAt(block.data(), end).size() + 1;
    while (p < end) {
      const char* next;
      if (*p == '"' || *p == '@') {
        ValueLine line;
        const char* data;
        const bool named = ReadValueName(p, end, line, &data);
        if (named && FoldForCompare(line.name, false) == foldedName) {
          ValueData value;
          if (!ParseValueData(data, end, value, &next)) value = ValueData{};  // kept as empty REG_NONE
          result = std::move(value);
        }
        // SkipValue gives the end of the value whether or not it parsed, so a value spread over
        // several lines is passed as one.
        next = SkipValue(p, end);
      } else {
        next = p + LineAt(p, end).size();
      }
      p = next + 1;
    }
  }
  return result;
}

// understood_ caches the check: -1 not yet done, 1 or 0 after. A view answers for its base's text.
bool HiveIndex::Understood() const {
  if (base_) return base_->Understood();
  if (understood_ < 0) understood_ = IsCompletelyUnderstood(Text()) ? 1 : 0;
  return understood_ == 1;
}

namespace {

// The file's identity and times when it was indexed; any difference means the index is stale.
struct CacheEntry {
  dev_t dev;
  ino_t ino;
  off_t size;
  timespec mtime;
  std::shared_ptr<const HiveIndex> index;
};
std::mutex cacheMutex;
std::map<std::filesystem::path, CacheEntry> cache;
// A held index is returned whatever the file now holds, until ReleaseHive.
std::map<std::filesystem::path, std::shared_ptr<const HiveIndex>> held;

}  // namespace

// Stamps the index with the file's current stat, so LoadHive returns it while the file stays
// unchanged. A null index or missing file drops the entry.
void StoreHive(const std::filesystem::path& file, std::shared_ptr<const HiveIndex> index) {
  struct stat st;
  std::lock_guard lock(cacheMutex);
  if (!index || stat(file.c_str(), &st) != 0) {
    cache.erase(file);
    return;
  }
  cache[file] = CacheEntry{st.st_dev, st.st_ino, st.st_size, st.st_mtim, std::move(index)};
}

void HoldHive(const std::filesystem::path& file, std::shared_ptr<const HiveIndex> index) {
  std::lock_guard lock(cacheMutex);
  held[file] = std::move(index);
}

void ReleaseHive(const std::filesystem::path& file) {
  std::lock_guard lock(cacheMutex);
  held.erase(file);
}

// The mutex stays locked while Map runs, so concurrent loads of any hive wait for it.
std::shared_ptr<const HiveIndex> LoadHive(const std::filesystem::path& file) {
  struct stat st;
  std::lock_guard lock(cacheMutex);
  if (const auto h = held.find(file); h != held.end()) return h->second;
  if (stat(file.c_str(), &st) != 0) {
    cache.erase(file);
    return nullptr;
  }
  auto it = cache.find(file);
  if (it != cache.end() && it->second.dev == st.st_dev && it->second.ino == st.st_ino &&
      it->second.size == st.st_size && it->second.mtime.tv_sec == st.st_mtim.tv_sec &&
      it->second.mtime.tv_nsec == st.st_mtim.tv_nsec)
    return it->second.index;
  auto index = HiveIndex::Map(file);
  if (!index) {
    cache.erase(file);
    return nullptr;
  }
  cache[file] = CacheEntry{st.st_dev, st.st_ino, st.st_size, st.st_mtim, index};
  return index;
}

}  // namespace hive
