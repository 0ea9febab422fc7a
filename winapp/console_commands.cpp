#include "winapp/console_commands.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "frontend/version_text.h"
#include "repair/repair_command.h"
#include "system/codepage.h"

namespace {

// True when the command line holds anything after the program's name. Looked at by hand: the
// shell's splitter would load the shell library before the window on every start.
bool HasArguments(const wchar_t* line) {
  if (*line == L'"') {
    ++line;
    while (*line && *line != L'"') ++line;
    if (*line) ++line;
  } else {
    while (*line && *line != L' ' && *line != L'\t') ++line;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return *line != 0;
}

std::vector<std::string> Arguments() {
  std::vector<std::string> args;
  if (!HasArguments(GetCommandLineW())) return args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return args;
  for (int i = 1; i < count; ++i) {
    const std::wstring w(wide[i]);
    args.push_back(Utf16ToUtf8(std::u16string(w.begin(), w.end())));
  }
  LocalFree(wide);
  return args;
}

// A program of the window subsystem has no console of its own: it writes to the one it was
// started from, or to where its output was sent (a file, a pipe).
HANDLE Output(DWORD which) {
  HANDLE h = GetStdHandle(which);
  if (h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN) return h;
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return nullptr;
  h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                  nullptr);
  return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

void Write(DWORD which, const std::string& utf8) {
  const HANDLE h = Output(which);
  if (!h || utf8.empty()) return;
  DWORD mode = 0, done = 0;
  if (GetConsoleMode(h, &mode)) {
    const std::u16string text = Utf8ToUtf16(utf8);
    WriteConsoleW(h, text.c_str(), static_cast<DWORD>(text.size()), &done, nullptr);
  } else {
    WriteFile(h, utf8.data(), static_cast<DWORD>(utf8.size()), &done, nullptr);
  }
}

const char kUsage[] =
    "Usage: ZorvinCD.exe --detect [--json]\n"
    "       ZorvinCD.exe --repair VERSION [--json]\n"
    "       ZorvinCD.exe --undo VERSION [--json]\n"
    "       ZorvinCD.exe --history\n"
    "       ZorvinCD.exe --help | --version\n"
    "Without options the window opens. Exit status: 0 done, 1 refused or failed (nothing\n"
    "changed), 2 a usage error.\n";

int UsageError(const std::string& why) {
  Write(STD_ERROR_HANDLE, "ZorvinCD: " + why + "\n" + kUsage);
  return 2;
}

}  // namespace

int RunConsoleCommand(bool* handled) {
  const std::vector<std::string> args = Arguments();
  *handled = !args.empty();
  if (args.empty()) return 0;
  RepairCommand command;
  int actions = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--json") {
      command.json = true;
    } else if (arg == "--help" || arg == "-h" || arg == "/?") {
      Write(STD_OUTPUT_HANDLE, kUsage);
      return 0;
    } else if (arg == "--version") {
      // The project's version, as the Linux program prints it and the version record holds it.
      Write(STD_OUTPUT_HANDLE, VersionText(ZORVIN_VERSION));
      return 0;
    } else if (arg == "--detect" || arg == "--history") {
      command.kind = arg == "--detect" ? RepairCommand::Kind::Detect : RepairCommand::Kind::History;
      ++actions;
    } else if (arg == "--repair" || arg == "--undo") {
      command.kind = arg == "--repair" ? RepairCommand::Kind::Repair : RepairCommand::Kind::Undo;
      ++actions;
      if (i + 1 == args.size()) return UsageError("option " + arg + " needs a CorelDRAW version (3 to 13)");
      command.version = ParseVersionArgument(args[++i]);
      if (command.version == 0) return UsageError("no CorelDRAW version " + args[i] + " (3 to 13, such as 12 or 12.0)");
    } else {
      return UsageError("unknown option " + arg);
    }
  }
  if (actions != 1) return UsageError("give one of --detect, --repair, --undo and --history");
  if (command.json && command.kind == RepairCommand::Kind::History)
    return UsageError("option --json goes with --detect, --repair or --undo");
  std::string out;
  const int code = RunRepairCommand(command, out);
  Write(STD_OUTPUT_HANDLE, out);
  return code;
}
