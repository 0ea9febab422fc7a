// Everything about a folder tree that a program could change: each entry's kind, mode, link
// target and bytes. Two snapshots are equal only when nothing was created, changed or removed.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

inline std::map<std::string, std::string> SnapshotTree(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  struct stat st;
  if (::lstat(root.c_str(), &st) != 0) return entries;
  entries[""] = std::to_string(st.st_mode) + (S_ISREG(st.st_mode) ? ":" + std::to_string(st.st_size) : "");
  if (!S_ISDIR(st.st_mode)) return entries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (::lstat(p.c_str(), &st) != 0) continue;
    std::string what = std::to_string(st.st_mode);
    if (S_ISLNK(st.st_mode)) what += " -> " + fs::read_symlink(p, ec).string();
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(p, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      what += ":" + bytes.str();
    }
    entries[p.lexically_relative(root).string()] = what;
  }
  return entries;
}
