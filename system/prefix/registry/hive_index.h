// One hive file's text with a sorted index of its key lines. Hives of tens of megabytes are
// normal, so nothing is parsed up front: one pass finds the key lines, keys are found by
// binary search in Wine's tree order, and values are parsed when asked for. A file already
// known to be in that order (hive_order_record.h) is not even passed over: a look-up searches
// the file itself, and the index of its key lines is made only when positions are asked for.
//
// An index may also be a view of another with some key blocks replaced or added: the edits a
// write group holds. Look-ups see them; nothing of the hive is copied until it is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "system/prefix/registry/hive_values.h"

namespace hive {

class HiveIndex {
public:
  // The file mapped read-only; nullptr when it is missing or unreadable.
  static std::shared_ptr<const HiveIndex> Map(const std::filesystem::path& file);
  // An index over bytes held in memory. `knownInOrder`: look-ups search the bytes as those of
  // a file known to be in tree order (for checks that the search finds what the index does).
  static std::shared_ptr<const HiveIndex> FromBytes(std::string bytes, bool knownInOrder = false);
  ~HiveIndex();
  HiveIndex(const HiveIndex&) = delete;
  HiveIndex& operator=(const HiveIndex&) = delete;

  // The text of the file (not of an edited view: that is written from its Pieces()).
  std::string_view Text() const { return {data_, size_}; }
  // True when the header says `#arch=win64`.
  bool Win64() const { return win64_; }
  // The header's root, such as REGISTRY\Machine or REGISTRY\User\S-1-5-21-0-0-0-1000.
  const std::u16string& RootPath() const { return rootPath_; }

  // A key's own sections, in the order they apply (the last definition of a value wins), and
  // whether it exists (also without a line of its own, when a key below it has one). In a file
  // known to be in tree order it is found without the index of all its key lines.
  struct Sections {
    bool exists = false;
    std::vector<std::string_view> blocks;
  };
  Sections Lookup(std::u32string_view folded) const;
  static std::optional<ValueData> FindValue(const Sections& key, std::u32string_view foldedName);
  // Whether a key block marks a link key (`#link` among its leading lines).
  static bool IsLink(std::string_view block);

  // Where a key is. Its own lines are the sorted positions [first, last); it exists also
  // without one when a key below it has a line. `first` is where a new line of it belongs.
  struct Found {
    size_t first = 0, last = 0;
    bool exists = false;
    bool HasOwnLine() const { return last > first; }
  };
  // `folded`: the key path as FoldForCompare gives it, empty components removed.
  Found Find(std::u32string_view folded) const;

  size_t KeyCount() const;
  // The block of the key line at a sorted position: from its '[' to the next key line.
  std::string_view Block(size_t pos) const;
  // The file offset of the key line at a sorted position, or the file size past the end.
  size_t OffsetOf(size_t pos) const;
  // True when every line of the hive is understood, so that it may be written back; checked
  // once per file (an edited view is understood when its file is: the edits are our own).
  bool Understood() const;

  // A change of one key block, at a sorted position of this index: the block there replaced by
  // `text`, or `text` (a whole key block, ending in a newline) added before the key there, or
  // at the end when `pos` is KeyCount(). An added block is set off by a blank line, as Wine
  // writes them.
  struct BlockEdit {
    size_t pos = 0;
    bool insert = false;
    std::string text;
  };
  // A view of `hive` with the edit made.
  static std::shared_ptr<const HiveIndex> Edited(std::shared_ptr<const HiveIndex> hive, BlockEdit edit);
  // The text of the hive or view, in order, as pieces to be written one after another.
  std::vector<std::string_view> Pieces() const;

  // The value of the key found, by folded name; the last definition wins, as Wine loads it.
  std::optional<ValueData> FindValue(const Found& key, std::u32string_view foldedName) const;

private:
  HiveIndex() = default;
  void Build();
  void ReadHeader(size_t headerEnd);
  // The index of the key lines, made at the first call when the file was not passed over.
  void Indexed() const;
  // The first key line at or after a file offset, or the file size.
  size_t NextKeyLine(size_t offset) const;
  bool lazy_ = false;
  mutable std::once_flag indexOnce_;
  // An edited view: its file's index, and its edits in view order (by base position; those
  // added before a key come before the one that replaces it).
  struct Patch {
    size_t basePos = 0;
    bool insert = false;
    std::string block;
  };
  std::shared_ptr<const HiveIndex> base_;
  std::vector<Patch> patches_;
  size_t inserts_ = 0;
  // A sorted position of a view: the patch there, or nullptr and the base position.
  const Patch* Resolve(size_t pos, size_t* basePos) const;

  bool ScanKeyLines(int fd);
  bool scanned_ = false;
  bool sorted_ = true;
  size_t FileIndex(size_t pos) const { return order_.empty() ? pos : order_[pos]; }

  const char* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;
  std::string owned_;
  std::vector<uint32_t> offsets_;  // of each key line's '[', in file order
  std::vector<uint32_t> order_;    // file indexes in tree order; empty when the file is sorted
  bool win64_ = false;
  std::u16string rootPath_;
  mutable int understood_ = -1;  // not yet checked
};

// The hive through a process-wide cache that reloads it when the file changed on disk.
std::shared_ptr<const HiveIndex> LoadHive(const std::filesystem::path& file);
// Puts the index of text just written as `file` into that cache, so that the next look-up
// need not read the file again.
void StoreHive(const std::filesystem::path& file, std::shared_ptr<const HiveIndex> index);
// Text edited but not yet written, which look-ups of `file` see in place of the file until it
// is released.
void HoldHive(const std::filesystem::path& file, std::shared_ptr<const HiveIndex> index);
void ReleaseHive(const std::filesystem::path& file);

}  // namespace hive
