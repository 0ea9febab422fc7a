// Putting the contract cases' starting state in place, the way each backend's world is set up:
// on the prefix into the hive files of a small prefix, on Windows through the registry itself.
#pragma once

#include <cstdint>
#include <string>

// Sets a value of any type in the native (64-bit) view: `path` below `root` (HKEY_…), hive spelling
// with single backslashes, ASCII.
void SeedValue(uint32_t root, const std::string& path, const std::string& name, uint32_t type, const std::string& bytes);

// True when the system refuses to write a file whose read-only attribute is set. Windows always
// does; Wine run by root does not (root passes the file's missing write bits), so a case that
// needs the refusal is measured, not assumed.
bool ReadOnlyFilesRefuseWrites(const std::string& readOnlyFile);
