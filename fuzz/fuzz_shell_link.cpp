// The shell link writer over odd texts: any target, arguments and working directory give a
// well-formed link whose three texts a reader of the published layout gets back.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "system/prefix/shell/lnk_format.h"
#include "tests/shell/lnk_reader.h"

namespace {

// The program hands the link C strings, so a text ends at its first NUL.
AnsiString CText(FuzzedDataProvider& in, size_t max) {
  std::string s = in.ConsumeRandomLengthString(max);
  return s.substr(0, s.find('\0'));
}

// What a text becomes after the UTF-16 string block: CP936 through Unicode, at most 0xFFFE units.
AnsiString ThroughUnicode(const AnsiString& s) {
  std::u16string u = Cp936ToUtf16(s);
  if (u.size() > 0xFFFE) u.resize(0xFFFE);
  return Utf16ToCp936(u);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  ShellLinkFields link;
  link.path = CText(in, 300);
  if (in.ConsumeBool()) link.arguments = CText(in, 300);
  if (in.ConsumeBool()) link.workingDir = CText(in, 300);
  link.driveType = in.ConsumeIntegral<uint32_t>();
  link.driveSerial = in.ConsumeIntegral<uint32_t>();
  // Now and then a text longer than a string block can count.
  if (in.remaining_bytes() > 0 && in.ConsumeIntegral<uint8_t>() == 0x5A && link.arguments) link.arguments->append(0x10000 + in.ConsumeIntegral<uint8_t>(), 'x');

  const auto parsed = ParseLink(BuildShellLinkFile(link));
  FUZZ_CHECK(parsed);
  const bool hasTarget = !link.path.empty() && TargetDriveLetter(link.path) != 0;
  FUZZ_CHECK(((parsed->flags & 0x02) != 0) == hasTarget);
  if (hasTarget) {
    FUZZ_CHECK(parsed->target == link.path);
    FUZZ_CHECK(parsed->driveType == link.driveType && parsed->driveSerial == link.driveSerial);
  }
  FUZZ_CHECK(parsed->arguments.has_value() == link.arguments.has_value());
  FUZZ_CHECK(parsed->workingDir.has_value() == link.workingDir.has_value());
  if (link.arguments) FUZZ_CHECK(*parsed->arguments == ThroughUnicode(*link.arguments));
  if (link.workingDir) FUZZ_CHECK(*parsed->workingDir == ThroughUnicode(*link.workingDir));
  return 0;
}
