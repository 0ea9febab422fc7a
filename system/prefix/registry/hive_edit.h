// Changes to a hive's text, made the way Wine would save them: only the changed key's block
// is rewritten (new timestamps, the value replaced or put in its sorted place), every other
// byte stays as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "system/prefix/registry/hive_index.h"
#include "system/prefix/registry/key_location.h"

namespace hive {

// True when every line is one Wine writes or knowingly skips. A hive we do not understand
// completely is never rewritten: what we cannot read we could not keep.
bool IsCompletelyUnderstood(std::string_view text);

// A key's modification time as a FILETIME (100 ns since 1601).
struct Stamp {
  uint64_t filetime = 0;
};
Stamp StampNow();

// The change that sets the REG_SZ value `name` (empty: the default value) to `value` in the
// key at `path`: its block rewritten, or a block added when the key has no line of its own.
HiveIndex::BlockEdit SetStringValueEdit(const HiveIndex& hive, const KeyPath& path, std::u16string_view name,
                                        std::u16string_view value, Stamp stamp);

// The change that removes the value `name` from the key at `path`, its block rewritten without
// it; nothing when the key does not hold it.
std::optional<HiveIndex::BlockEdit> RemoveValueEdit(const HiveIndex& hive, const KeyPath& path,
                                                    std::u16string_view name, Stamp stamp);

// The change that adds the key; nothing when the key exists already.
std::optional<HiveIndex::BlockEdit> AddKeyEdit(const HiveIndex& hive, const KeyPath& path, Stamp stamp);

// The whole text of the hive with the change made, as it would be written.
std::string EditedText(const std::shared_ptr<const HiveIndex>& hive, HiveIndex::BlockEdit edit);

}  // namespace hive
