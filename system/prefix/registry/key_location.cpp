/*
 * Maps a root and key path onto a hive file and a path inside it. Locate picks the file with
 * HiveFileOf, applies Redirect32 for the 32-bit view of a win64 machine hive, then walks the path
 * level by level through the loaded hive. When a level is a link key, LinkTarget turns its
 * SymbolicLinkValue into a place in one of the two hives, and the walk starts over there. Levels
 * are matched by their folded forms, so FoldKeyPath gives the text that hive look-ups are keyed
 * on.
 */
#include "system/prefix/registry/key_location.h"

#include "system/prefix/registry/hive_index.h"
#include "system/prefix/registry/hive_text.h"

namespace hive {

namespace {

bool SameName(std::u16string_view a, std::u16string_view b) {
  return FoldForCompare(a, false) == FoldForCompare(b, false);
}

// A 32-bit program's HKLM\Software\X is Software\Wow6432Node\X, and Software\Classes\X is
// Software\Classes\Wow6432Node\X; a path that already names the node is left alone.
KeyPath Redirect32(KeyPath path) {
  // Software alone becomes Software\Wow6432Node. Software\Classes gains the node at index 2 unless
  // its third level already is the node. Any path not starting with Software comes back unchanged.
  if (path.empty() || !SameName(path[0], u"Software")) return path;
  if (path.size() >= 2 && SameName(path[1], u"Wow6432Node")) return path;
  if (path.size() >= 2 && SameName(path[1], u"Classes")) {
    if (path.size() < 3 || !SameName(path[2], u"Wow6432Node")) path.insert(path.begin() + 2, u"Wow6432Node");
    return path;
  }
  path.insert(path.begin() + 1, u"Wow6432Node");
  return path;
}

bool StartsWithPath(const KeyPath& path, const KeyPath& head) {
  if (path.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i)
    if (!SameName(path[i], head[i])) return false;
  return true;
}

// A link's target, such as \Registry\Machine\Software\Classes\Wow6432Node, as a place in one
// of the prefix's two hives.
std::optional<KeyPlace> LinkTarget(const std::filesystem::path& prefix, const HiveIndex::Sections& link) {
  const auto value = HiveIndex::FindValue(link, FoldForCompare(u"SymbolicLinkValue", false));
  if (!value) return std::nullopt;
  std::u16string text;
  // The link value is read as UTF-16LE byte pairs, so an odd last byte is dropped.
  for (size_t i = 0; i + 1 < value->bytes.size(); i += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(value->bytes[i]) |
                                  static_cast<unsigned char>(value->bytes[i + 1]) << 8);
  const KeyPath target = SplitKeyPath(text);
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    const std::filesystem::path file = *HiveFileOf(prefix, root);
    const auto other = LoadHive(file);
    std::u16string rootPath = other ? other->RootPath() : u"";
    // A machine hive without a root path is taken as REGISTRY\Machine. A user hive without one
    // gets an empty head and is skipped by the size check below.
    if (rootPath.empty() && root == HKEY_LOCAL_MACHINE) rootPath = u"REGISTRY\\Machine";
    KeyPath head = SplitKeyPath(rootPath);
    if (!head.empty() && !SameName(head[0], u"REGISTRY")) head.insert(head.begin(), u"REGISTRY");
    if (head.size() < 2 || !StartsWithPath(target, head)) continue;
    // Example: the target \Registry\Machine\Software\Classes\Wow6432Node splits into five levels,
    // since the leading empty one is dropped. The head REGISTRY\Machine matches, so the place is
    // Software\Classes\Wow6432Node in system.reg, not yet known to exist.
    return KeyPlace{file, KeyPath(target.begin() + head.size(), target.end()), false};
  }
  return std::nullopt;
}

}  // namespace

KeyPath SplitKeyPath(std::u16string_view text) {
  // A key name ends at its first NUL, as the Windows API reads one. (Past it the hive's
  // spelling could not tell a NUL in a name from the break between two levels.)
  text = text.substr(0, text.find(u'\0'));
  KeyPath path;
  size_t start = 0;
  // The test is <= so that the level after the last backslash is taken. "A\\B\" gives A and B, and
  // an empty text gives no levels.
  while (start <= text.size()) {
    size_t stop = text.find(u'\\', start);
    if (stop == std::u16string_view::npos) stop = text.size();
    if (stop > start) path.emplace_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return path;
}

std::u16string JoinKeyPath(const KeyPath& path, size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count && i < path.size(); ++i) {
    if (i) text += u'\\';
    text += path[i];
  }
  return text;
}

std::u32string FoldKeyPath(const KeyPath& path, size_t count) {
  return FoldForCompare(JoinKeyPath(path, count), true);
}

std::optional<std::filesystem::path> HiveFileOf(const std::filesystem::path& prefix, HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return prefix / "system.reg";
  if (root == HKEY_CURRENT_USER) return prefix / "user.reg";
  return std::nullopt;
}

std::optional<KeyPlace> Locate(const std::filesystem::path& prefix, HKEY root, const KeyPath& path,
                               bool nativeView) {
  const auto rootFile = HiveFileOf(prefix, root);
  if (!rootFile) return std::nullopt;
  KeyPlace place{*rootFile, path, false};
  auto hive = LoadHive(place.file);
  // With no loadable hive, the place is returned as not existing.
  if (!hive) return place;
  if (root == HKEY_LOCAL_MACHINE && !nativeView && hive->Win64()) place.path = Redirect32(place.path);

  // Each level may be a link; a chain longer than this is a loop.
  for (int hops = 0; hops < 16; ++hops) {
    bool relinked = false;
    // Each leading part of the path is looked up, shortest first, so a link at any level is met
    // before the levels below it. A missing level means the key is not there.
    for (size_t level = 1; level <= place.path.size(); ++level) {
      const HiveIndex::Sections found = hive->Lookup(FoldKeyPath(place.path, level));
      if (!found.exists) return place;
      if (!found.blocks.empty() && HiveIndex::IsLink(found.blocks.back())) {
        auto target = LinkTarget(prefix, found);
        if (!target) return place;
        // The levels past the link are appended to its target. The walk then restarts on the
        // target's file, since the target may hold links of its own.
        target->path.insert(target->path.end(), place.path.begin() + level, place.path.end());
        place = std::move(*target);
        hive = LoadHive(place.file);
        if (!hive) return place;
        relinked = true;
        break;
      }
    }
    // An empty path gets here at once: the root itself exists.
    if (!relinked) {
      place.exists = true;
      return place;
    }
  }
  // After 16 links the key is treated as absent.
  return place;
}

}  // namespace hive
