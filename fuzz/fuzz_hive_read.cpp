// Any bytes as a hive file: indexing, key lookups (links followed), value parsing and the
// completeness check must not crash, read out of bounds or spin. Each key line with a plain
// path must be found, and a write into a hive that is not completely understood must leave
// the file exactly as it was.
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "system/registry.h"
#include "system/prefix/registry/hive_edit.h"
#include "system/prefix/registry/hive_index.h"
#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/key_location.h"

namespace {

// The path of a key line when it is spelled plainly (letters, digits, a few marks, `\\`
// between non-empty components), else nothing: only then is the expected lookup obvious.
std::optional<std::string> PlainKeyPath(std::string_view block) {
  std::string path;
  size_t i = 1;
  bool componentEmpty = true;
  for (; i < block.size() && block[i] != ']'; ++i) {
    const char c = block[i];
    if (c == '\\') {
      if (i + 1 >= block.size() || block[i + 1] != '\\' || componentEmpty) return std::nullopt;
      path += '\\';
      ++i;
      componentEmpty = true;
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' ||
               c == '-' || c == '_') {
      path += c;
      componentEmpty = false;
    } else {
      return std::nullopt;
    }
  }
  if (i >= block.size() || componentEmpty) return std::nullopt;
  return path;
}

void ReadEverything(const hive::HiveIndex& index) {
  static const std::u16string kNames[] = {u"", u"Installed", u"LastWorkspaceUsed", u"SymbolicLinkValue"};
  for (size_t pos = 0; pos < index.KeyCount(); ++pos) {
    const std::string_view block = index.Block(pos);
    FUZZ_CHECK(!block.empty() && block[0] == '[');
    hive::HiveIndex::IsLink(block);
    const auto plain = PlainKeyPath(block);
    if (!plain) continue;
    const hive::KeyPath path = hive::SplitKeyPath(hive::ToUtf16(*plain));
    const hive::HiveIndex::Found found = index.Find(hive::FoldKeyPath(path, path.size()));
    FUZZ_CHECK(found.exists && found.HasOwnLine());
    for (const auto& name : kNames) index.FindValue(found, hive::FoldForCompare(name, false));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto index = hive::HiveIndex::FromBytes(bytes);
  FUZZ_CHECK(index);
  ReadEverything(*index);
  // Searched as a file known to be in Wine's order, a hive that is in it reads the same.
  bool inOrder = index->KeyCount() > 0;
  for (size_t pos = 1; inOrder && pos < index->KeyCount(); ++pos) inOrder = index->OffsetOf(pos) > index->OffsetOf(pos - 1);
  if (inOrder) {
    const auto searched = hive::HiveIndex::FromBytes(bytes, true);
    FUZZ_CHECK(searched->Win64() == index->Win64() && searched->RootPath() == index->RootPath());
    for (size_t pos = 0; pos < index->KeyCount(); ++pos) {
      // Each key line's own path and the paths above it.
      const std::string_view block = index->Block(pos);
      const char* p = block.data() + 1;
      const char* end = block.data() + block.size();
      std::u32string folded;
      for (int unit; (unit = hive::NextKeyUnit(p, end)) != hive::kEnd;) {
        if (unit == hive::kSep) {
          const auto a = index->Lookup(folded), b = searched->Lookup(folded);
          FUZZ_CHECK(a.exists == b.exists && a.blocks == b.blocks);
        }
        folded += static_cast<char32_t>(unit);
      }
      for (const std::u32string& q : {folded, folded + U"x", folded.substr(0, folded.size() / 2)}) {
        const auto a = index->Lookup(q), b = searched->Lookup(q);
        FUZZ_CHECK(a.exists == b.exists && a.blocks == b.blocks);
      }
    }
  }
  const bool understood = hive::IsCompletelyUnderstood(bytes);
  // The check reads strings without building them; it stops where the parser stops.
  const char* stop = nullptr;
  hive::UnescapeString(bytes.data(), bytes.data() + bytes.size(), &stop);
  FUZZ_CHECK(hive::SkipEscapedString(bytes.data(), bytes.data() + bytes.size()) == stop);

  // The same bytes as both hives of a prefix, read and written through the registry accessor.
  const auto& prefix = fuzz::Prefix();
  fuzz::PutFile(prefix / "system.reg", bytes);
  fuzz::PutFile(prefix / "user.reg", bytes);
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    TRegistry reg;
    reg.RootKey(root);
    for (const char* key : {"Software\\Corel\\CorelDRAW\\13.0\\Setup", "Software", "A\\B"}) {
      if (!reg.OpenKey(key, false)) continue;
      try {
        reg.ReadString("Installed");
      } catch (const ERegistryException&) {
      }
    }
  }
  TRegistry reg;
  reg.RootKey(HKEY_CURRENT_USER);
  bool written = false;
  if (reg.OpenKey("Software\\Corel", false)) {
    try {
      reg.WriteString("Installed", "Yes");
      written = true;
    } catch (const ERegistryException&) {
    }
  }
  // A link key may have sent the write to the other hive; look at both.
  for (const char* file : {"system.reg", "user.reg"}) {
    const std::string after = fuzz::GetFile(prefix / file);
    if (!understood) FUZZ_CHECK(after == bytes);
    else FUZZ_CHECK(after == bytes || hive::IsCompletelyUnderstood(after));
  }
  FUZZ_CHECK(understood || !written);
  if (written) FUZZ_CHECK(reg.ReadString("Installed") == "Yes");
  return 0;
}
