// A small real Wine prefix in a temporary folder: hive files in Wine's own text format,
// dosdevices links and drive folders. WINEPREFIX points at it while the object lives.
#pragma once

#include <filesystem>
#include <string>

class TempPrefix {
public:
  // arch is "win64" or "win32"; the hives start empty (header only).
  explicit TempPrefix(const std::string& arch = "win64");
  ~TempPrefix();
  TempPrefix(const TempPrefix&) = delete;
  TempPrefix& operator=(const TempPrefix&) = delete;

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Hive(const std::string& file) const { return root_ / file; }

  // Appends key blocks (Wine's text, "[Key\\Path] 0\n\"Name\"=\"v\"\n") to system.reg / user.reg.
  void AddMachine(const std::string& blocks) { Append("system.reg", blocks); }
  void AddUser(const std::string& blocks) { Append("user.reg", blocks); }
  void Append(const std::string& file, const std::string& blocks);
  // Replaces a hive file with exactly these bytes.
  void WriteFile(const std::string& file, const std::string& bytes);
  std::string ReadFile(const std::string& file) const;

  // Maps dosdevices/<letter>: to target (relative or absolute); creates a folder target below
  // the prefix when `makeFolder` and the target is relative.
  void MapDrive(char letter, const std::filesystem::path& target, bool makeFolder = true);
  // drive_c, mapped as c:.
  std::filesystem::path DriveC() const { return root_ / "drive_c"; }

  // The hive header Wine writes, for arch "win64"/"win32".
  static std::string Header(const std::string& rootComment, const std::string& arch);

private:
  std::filesystem::path root_;
  std::string arch_;
  std::string oldPrefix_;
  bool hadPrefix_ = false;
};

// A file's bytes, empty when it cannot be read; and a file written with exactly these bytes.
std::string ReadBytes(const std::filesystem::path& file);
void WriteBytes(const std::filesystem::path& file, const std::string& bytes);

// A temporary folder removed with its contents when the object dies.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};
