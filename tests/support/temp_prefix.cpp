/*
 * Builds throwaway folders for tests. TempDir and TempPrefix each make a uniquely named folder
 * under the system temp directory and remove it with everything inside when they die, first giving
 * write rights back so read-only entries cannot block the removal. TempPrefix also points
 * WINEPREFIX at its folder for its lifetime, then restores the old value or unsets it. It seeds
 * the folder with two hive files holding only a header, and a c: link in dosdevices. Tests then
 * add key blocks to a hive or replace it outright.
 */
#include "tests/support/temp_prefix.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

fs::path MakeTemp() {
  std::string pattern = (fs::temp_directory_path() / "zorvin-XXXXXX").string();
  // mkdtemp replaces the trailing X's in place inside pattern's buffer, so the string returned is
  // the name of the folder it created.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

void RemoveAllWritable(const fs::path& p) {
  // Tests make files and folders read-only; give write rights back before removing.
  std::error_code ec;
  // Errors land in ec instead of being thrown, so this cleanup never throws from a destructor.
  for (auto it = fs::recursive_directory_iterator(p, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Symlinks are skipped because permissions follows them, and a drive may be mapped to an
    // absolute target outside the folder.
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  // The iterator visits only entries below p, so the root folder gets its rights here.
  chmod(p.c_str(), 0700);
  fs::remove_all(p, ec);
}

}  // namespace

TempDir::TempDir() : path_(MakeTemp()) {}
TempDir::~TempDir() { RemoveAllWritable(path_); }

std::string TempPrefix::Header(const std::string& rootComment, const std::string& arch) {
  return "WINE REGISTRY Version 2\n;; All keys relative to " + rootComment + "\n\n#arch=" + arch + "\n";
}

TempPrefix::TempPrefix(const std::string& arch) : root_(MakeTemp()), arch_(arch) {
  if (const char* old = getenv("WINEPREFIX")) {
    hadPrefix_ = true;
    oldPrefix_ = old;
  }
  setenv("WINEPREFIX", root_.c_str(), 1);
  WriteFile("system.reg", Header("\\\\Machine", arch));
  WriteFile("user.reg", Header("\\\\User\\\\S-1-5-21-0-0-0-1000", arch));
  fs::create_directories(root_ / "dosdevices");
  // With makeFolder on, the relative target is created as root_/dosdevices/../drive_c, which is
  // root_/drive_c, the same path DriveC() returns.
  MapDrive('c', "../drive_c");
}

TempPrefix::~TempPrefix() {
  if (hadPrefix_) setenv("WINEPREFIX", oldPrefix_.c_str(), 1);
  else unsetenv("WINEPREFIX");
  RemoveAllWritable(root_);
}

void TempPrefix::Append(const std::string& file, const std::string& blocks) {
  std::ofstream out(root_ / file, std::ios::binary | std::ios::app);
  // The leading newline keeps a block from running into the last line already in the file. The
  // trailing newline is added when missing, so the next append starts clean too.
  out << "\n" << blocks;
  if (!blocks.empty() && blocks.back() != '\n') out << "\n";
}

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void TempPrefix::WriteFile(const std::string& file, const std::string& bytes) { WriteBytes(root_ / file, bytes); }

std::string TempPrefix::ReadFile(const std::string& file) const { return ReadBytes(root_ / file); }

void TempPrefix::MapDrive(char letter, const fs::path& target, bool makeFolder) {
  fs::path link = root_ / "dosdevices" / (std::string(1, letter) + ":");
  std::error_code ec;
  // Removing any old link first lets a drive letter be remapped; the error when no link exists yet
  // is ignored.
  fs::remove(link, ec);
  fs::create_directory_symlink(target, link);
  // A relative target is resolved from dosdevices, as the symlink itself resolves it.
  if (makeFolder && target.is_relative()) fs::create_directories(root_ / "dosdevices" / target);
}
