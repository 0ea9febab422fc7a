// Grows the hives of a Wine-made prefix to the sizes of a long-used Windows environment:
//   zbench_make_hives PREFIX MACHINE_MB USER_MB
// The keys are appended in no particular order; loading the prefix into Wine afterwards makes
// wineserver write them back in its own tree order.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "bench/hive_generator.h"

namespace {

bool Grow(const std::string& file, size_t targetBytes, uint64_t seed, bool machine) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  std::string bytes = std::move(text).str();
  in.close();
  if (!bytes.starts_with("WINE REGISTRY Version 2\n")) return false;

  bench::HiveTextWriter writer(1796998339);
  const size_t want = targetBytes > bytes.size() ? targetBytes - bytes.size() : 0;
  if (machine) bench::GenerateMachineKeys(writer, want, seed);
  else bench::GenerateUserKeys(writer, want, seed);
  if (!bytes.ends_with("\n")) bytes += '\n';
  bytes += writer.Text();

  const std::string temp = file + ".grow";
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) return false;
  std::cerr << "  " << file << ": " << bytes.size() / 1000000.0 << " MB, " << writer.Keys() << " keys added\n";
  return std::rename(temp.c_str(), file.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zbench_make_hives PREFIX MACHINE_MB USER_MB\n";
    return 2;
  }
  const std::string prefix = argv[1];
  const size_t mb = 1000000;
  if (!Grow(prefix + "/system.reg", std::stoul(argv[2]) * mb, 0x5eed0001, true) ||
      !Grow(prefix + "/user.reg", std::stoul(argv[3]) * mb, 0x5eed0002, false)) {
    std::cerr << "cannot grow the hives of " << prefix << "\n";
    return 1;
  }
  return 0;
}
