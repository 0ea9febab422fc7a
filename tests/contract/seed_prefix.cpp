// The contract cases on the prefix backend run in one small prefix made for the whole program.
#include <gtest/gtest.h>

#include <cstdio>

#include "system/registry.h"
#include "tests/contract/seed.h"
#include "tests/support/temp_prefix.h"

namespace {

TempPrefix* prefix = nullptr;

class PrefixEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    prefix = new TempPrefix("win64");
    prefix->MapDrive('z', "/", false);  // as Wine maps it: the program's own file has a name there
  }
  void TearDown() override {
    delete prefix;
    prefix = nullptr;
  }
};

[[maybe_unused]] const auto* environment = ::testing::AddGlobalTestEnvironment(new PrefixEnvironment);

std::string Escaped(const std::string& path) {
  std::string out;
  for (char c : path) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

}  // namespace

void SeedValue(uint32_t root, const std::string& path, const std::string& name, uint32_t type, const std::string& bytes) {
  std::string block = "\n[" + Escaped(path) + "] 0\n\"" + name + "\"=hex(" + std::to_string(type) + "):";
  char hex[4];
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(bytes[i]));
    block += (i ? "," : "") + std::string(hex);
  }
  block += "\n";
  if (root == HKEY_LOCAL_MACHINE) prefix->AddMachine(block);
  else prefix->AddUser(block);
}

// The prefix backend treats a file without write bits as read-only even for root.
bool ReadOnlyFilesRefuseWrites(const std::string&) { return true; }
