// Editing a hive the way the registry accessor does: read, set one string value (or add one
// key), write, read again. The result must be a hive we understand completely, hold the new
// value, and keep every byte of every other key. A second value set on the view that holds the
// first change, as a write group does, must write what it makes on the text the first wrote.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "system/prefix/registry/hive_edit.h"
#include "system/prefix/registry/hive_index.h"
#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/key_location.h"

namespace {

// Names drawn from a small alphabet meet the hive's own keys often; free text finds escapes.
std::u16string Name(FuzzedDataProvider& in) {
  static const char16_t* const kCommon[] = {u"Software", u"Corel", u"CorelDRAW", u"13.0", u"Setup",
                                            u"a", u"A", u"b", u"Wow6432Node", u"\u7ed8\u5f71"};
  if (in.ConsumeBool()) return kCommon[in.ConsumeIntegralInRange<size_t>(0, std::size(kCommon) - 1)];
  std::u16string s;
  const size_t n = in.ConsumeIntegralInRange<size_t>(0, 6);
  for (size_t i = 0; i < n; ++i) s += static_cast<char16_t>(in.ConsumeIntegral<uint16_t>());
  return s;
}

std::string Utf16Bytes(std::u16string_view s) {
  std::string b;
  for (char16_t c : s) b += static_cast<char>(c & 0xFF), b += static_cast<char>(c >> 8);
  return b + std::string(2, '\0');
}

// Every key block of `before` other than those of the changed key must come through byte for
// byte, where it was (before the change) or moved by the change's length (after it). Nor may
// the header change.
void CheckOtherKeysKept(const hive::HiveIndex& before, const std::string& after, const hive::HiveIndex::Found& changed) {
  const std::string_view old = before.Text();
  const ptrdiff_t shift = static_cast<ptrdiff_t>(after.size()) - static_cast<ptrdiff_t>(old.size());
  for (size_t pos = 0; pos < before.KeyCount(); ++pos) {
    if (pos >= changed.first && pos < changed.last) continue;
    const std::string_view block = before.Block(pos);
    const size_t at = block.data() - old.data();
    const auto keptAt = [&](ptrdiff_t p) {
      return p >= 0 && static_cast<size_t>(p) <= after.size() && after.compare(p, block.size(), block) == 0;
    };
    FUZZ_CHECK(keptAt(static_cast<ptrdiff_t>(at)) || keptAt(static_cast<ptrdiff_t>(at) + shift));
  }
  size_t header = old.size();  // up to the first key line in the file (a hand-made file may be unsorted)
  for (size_t pos = 0; pos < before.KeyCount(); ++pos) header = std::min(header, before.OffsetOf(pos));
  FUZZ_CHECK(after.compare(0, header, old.substr(0, header)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  hive::KeyPath path;
  const size_t depth = in.ConsumeIntegralInRange<size_t>(1, 4);
  for (size_t i = 0; i < depth; ++i) path.push_back(Name(in));
  path = hive::SplitKeyPath(hive::JoinKeyPath(path, path.size()));  // empty and split levels, as callers give them
  if (path.empty()) return 0;
  const std::u16string name = Name(in);
  const std::u16string value = Name(in);
  const bool addKeyOnly = in.ConsumeBool();
  hive::KeyPath secondPath = in.ConsumeBool() ? path : hive::KeyPath{path[0], Name(in)};
  secondPath = hive::SplitKeyPath(hive::JoinKeyPath(secondPath, secondPath.size()));
  const std::u16string secondName = Name(in);
  const std::string text = "WINE REGISTRY Version 2\n" + in.ConsumeRemainingBytesAsString();
  if (!hive::IsCompletelyUnderstood(text)) return 0;  // such a hive is never written

  const auto before = hive::HiveIndex::FromBytes(text);
  const std::u32string folded = hive::FoldKeyPath(path, path.size());
  const hive::HiveIndex::Found found = before->Find(folded);
  const hive::Stamp stamp{0x1d9f0a1b2c3d4e5ull};

  std::optional<hive::HiveIndex::BlockEdit> edit;
  if (addKeyOnly) {
    edit = hive::AddKeyEdit(*before, path, stamp);
    FUZZ_CHECK(edit.has_value() == !found.exists);
    if (!edit) return 0;
  } else {
    edit = hive::SetStringValueEdit(*before, path, name, value, stamp);
  }
  const std::string out = hive::EditedText(before, *edit);

  FUZZ_CHECK(hive::IsCompletelyUnderstood(out));
  const auto after = hive::HiveIndex::FromBytes(out);
  const hive::HiveIndex::Found now = after->Find(folded);
  FUZZ_CHECK(now.exists);
  if (!addKeyOnly) {
    const auto got = after->FindValue(now, hive::FoldForCompare(name, false));
    FUZZ_CHECK(got && got->type == 1 && got->bytes == Utf16Bytes(value));
  }
  CheckOtherKeysKept(*before, out, found);

  if (secondPath.empty()) return 0;
  const auto held = hive::HiveIndex::Edited(before, std::move(*edit));
  const std::string twice = hive::EditedText(held, hive::SetStringValueEdit(*held, secondPath, secondName, value, stamp));
  FUZZ_CHECK(twice == hive::EditedText(after, hive::SetStringValueEdit(*after, secondPath, secondName, value, stamp)));
  return 0;
}
