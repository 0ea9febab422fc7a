#include "system/prefix/registry/server_registry.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

#include "system/prefix/registry/hive_text.h"
#include "system/prefix/registry/key_location.h"
#include "system/prefix/registry/wineserver.h"

namespace fs = std::filesystem;

namespace hive {

namespace {

// A key copied from the server with the keys below it, or the word that it is not there.
struct Copy {
  fs::path prefix;
  HKEY root;
  bool native;
  std::u32string folded;  // the key's path, folded, relative to the root
  std::shared_ptr<const HiveIndex> index;  // nullptr: the server has no such key
  std::chrono::steady_clock::time_point at;
};
std::vector<Copy> copies;
// Long enough between the reads of one run of the repair or the detection, short enough that a
// change made in CorelDRAW meanwhile is seen by the next click.
constexpr auto kCopyLasts = std::chrono::seconds(5);

void ForgetCopies(const fs::path& prefix) {
  std::erase_if(copies, [&](const Copy& c) { return c.prefix == prefix; });
}

bool Within(const std::u32string& key, const std::u32string& below) {
  return key.size() >= below.size() && key.compare(0, below.size(), below) == 0 &&
         (key.size() == below.size() || below.empty() || key[below.size()] == U'\\');
}

// A copy lasts while it is used: the reads of one run follow each other closely.
const Copy* CopyHolding(const fs::path& prefix, HKEY root, bool native, const std::u32string& folded) {
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(copies, [&](const Copy& c) { return now - c.at > kCopyLasts; });
  for (Copy& c : copies)
    if (c.prefix == prefix && c.root == root && c.native == native && Within(folded, c.folded)) {
      c.at = now;
      return &c;
    }
  return nullptr;
}

// Where `wine reg export` writes, as the server's side and ours name it: the prefix's own
// temporary folder, reached through drive C: as Wine sets it up.
struct ExportFile {
  fs::path unix;
  std::string windows;
};
std::optional<ExportFile> NewExportFile(const fs::path& prefix) {
  static std::atomic<unsigned> serial{0};
  const fs::path temp = prefix / "drive_c" / "windows" / "temp";
  std::error_code ec;
  if (!fs::is_directory(temp, ec) || !fs::equivalent(prefix / "dosdevices" / "c:", prefix / "drive_c", ec)) return std::nullopt;
  const std::string name = "zorvin-view-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".reg";
  return ExportFile{temp / name, "C:\\windows\\temp\\" + name};
}

std::optional<std::string> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::vector<std::string> RegArgs(const fs::path& prefix, const char* verb, HKEY root, const AnsiString& path,
                                 uint32_t access) {
  const std::string rootName = root == HKEY_LOCAL_MACHINE ? "HKLM" : "HKCU";
  std::vector<std::string> args{"reg", verb, rootName + "\\" + Cp936ToUtf8(path)};
  if (root == HKEY_LOCAL_MACHINE) {
    const auto machine = LoadHive(prefix / "system.reg");
    if (access & KEY_WOW64_64KEY) args.push_back("/reg:64");
    else if (machine && machine->Win64()) args.push_back("/reg:32");
  }
  return args;
}

std::optional<std::string> ExportAsHive(std::string_view exported) {
  if (exported.size() < 2 || exported.size() % 2 != 0 || exported[0] != '\xFF' || exported[1] != '\xFE') return std::nullopt;
  std::u16string wide((exported.size() - 2) / 2, u'\0');
  for (size_t i = 0; i < wide.size(); ++i)
    wide[i] = static_cast<char16_t>(static_cast<unsigned char>(exported[2 + 2 * i]) |
                                    (static_cast<unsigned char>(exported[3 + 2 * i]) << 8));
  const std::string text = Utf16ToUtf8(wide);
  std::string hive = "WINE REGISTRY Version 2\n\n";
  size_t start = 0;
  bool heading = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (heading) {
      if (line != "Windows Registry Editor Version 5.00") return std::nullopt;
      heading = false;
      continue;
    }
    if (line.starts_with('[') && line.ends_with(']')) {
      // "[HKEY_CURRENT_USER\Software\...]": the path below the root, escaped as a hive writes it.
      const std::string_view full = line.substr(1, line.size() - 2);
      const size_t cut = full.find('\\');
      if (cut == std::string_view::npos) continue;
      ((hive += "\n[") += EscapeString(Utf8ToUtf16(full.substr(cut + 1)), true)) += "] 0\n";
    } else if (!line.empty()) {
      (hive += line) += '\n';
    }
  }
  if (heading) return std::nullopt;
  return hive;
}

bool ServerHasKey(const fs::path& prefix, HKEY root, const AnsiString& path, uint32_t access) {
  return RunWine(prefix, RegArgs(prefix, "query", root, path, access));
}

std::optional<ServedKey> ServerKey(const fs::path& prefix, HKEY root, const AnsiString& path, uint32_t access) {
  const Wineservers servers = RecentWineservers(prefix);
  if (!servers.running || !servers.reachable) return std::nullopt;
  const bool native = (access & KEY_WOW64_64KEY) != 0;
  const KeyPath keyPath = SplitKeyPath(ToUtf16(path));
  const std::u32string folded = FoldKeyPath(keyPath, keyPath.size());

  const Copy* copy = CopyHolding(prefix, root, native, folded);
  if (!copy) {
    const auto file = NewExportFile(prefix);
    if (!file) return std::nullopt;
    auto args = RegArgs(prefix, "export", root, path, access);
    args.insert(args.begin() + 3, file->windows);
    args.push_back("/y");
    const bool exported = RunWine(prefix, args);
    const auto bytes = exported ? ReadAll(file->unix) : std::nullopt;
    std::error_code ec;
    fs::remove(file->unix, ec);
    std::shared_ptr<const HiveIndex> index;
    if (bytes) {
      const auto text = ExportAsHive(*bytes);
      if (!text) return std::nullopt;
      index = HiveIndex::FromBytes(*text);
    } else if (ServerHasKey(prefix, root, path, access)) {
      return std::nullopt;  // there, but it could not be copied: the file is all we have
    }
    copies.push_back({prefix, root, native, folded, index, std::chrono::steady_clock::now()});
    copy = &copies.back();
  }
  ServedKey key;
  key.copy = copy->index;
  if (key.copy) {
    key.sections = key.copy->Lookup(folded);
    key.exists = key.sections.exists;
  }
  return key;
}

bool ServerCreateKey(const fs::path& prefix, HKEY root, const AnsiString& path, uint32_t access) {
  ForgetCopies(prefix);
  auto args = RegArgs(prefix, "add", root, path, access);
  args.push_back("/f");
  return RunWine(prefix, args);
}

// `reg add` would make a missing key, and keys are only made when asked for: the key must
// exist for the server first.
bool ServerSetString(const fs::path& prefix, HKEY root, const AnsiString& path, uint32_t access, const AnsiString& name,
                     const AnsiString& text) {
  ForgetCopies(prefix);
  if (!ServerHasKey(prefix, root, path, access)) return false;
  auto args = RegArgs(prefix, "add", root, path, access);
  args.push_back("/f");
  if (name.empty()) {
    args.push_back("/ve");
  } else {
    args.push_back("/v");
    args.push_back(Cp936ToUtf8(name));
  }
  for (const char* a : {"/t", "REG_SZ", "/d"}) args.push_back(a);
  args.push_back(Cp936ToUtf8(text));
  return RunWine(prefix, args);
}

bool ServerDeleteValue(const fs::path& prefix, HKEY root, const AnsiString& path, uint32_t access,
                       const AnsiString& name) {
  ForgetCopies(prefix);
  if (!ServerHasKey(prefix, root, path, access)) return false;
  auto args = RegArgs(prefix, "delete", root, path, access);
  if (name.empty()) {
    args.push_back("/ve");
  } else {
    args.push_back("/v");
    args.push_back(Cp936ToUtf8(name));
  }
  args.push_back("/f");
  return RunWine(prefix, args);
}

}  // namespace hive
