// Helpers shared by the fuzz targets: a failed property stops the run with a message (the
// fuzzer then saves the input), and a throw-away Wine prefix for targets that touch files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#define FUZZ_CHECK(cond)                                                          \
  do {                                                                            \
    if (!(cond)) {                                                                \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                               \
    }                                                                             \
  } while (0)

namespace fuzz {

// A prefix folder under $TMPDIR, made once per process and pointed at by WINEPREFIX. It is
// removed when the fuzzer exits normally.
inline const std::filesystem::path& Prefix() {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvin-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    setenv("WINEPREFIX", pattern.c_str(), 1);
    std::filesystem::create_directories(std::filesystem::path(pattern) / "dosdevices");
    std::filesystem::create_directories(std::filesystem::path(pattern) / "drive_c");
    std::filesystem::create_directory_symlink("../drive_c", std::filesystem::path(pattern) / "dosdevices" / "c:");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Prefix(), ec);
    });
    return std::filesystem::path(pattern);
  }();
  return root;
}

// Puts bytes in place by renaming a fresh file over the old one, as Wine saves a hive: a new
// inode each time, so no cache can mistake the new content for the old.
inline void PutFile(const std::filesystem::path& file, const std::string& bytes) {
  const std::filesystem::path temp = file.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::filesystem::rename(temp, file);
}

inline std::string GetFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fuzz
