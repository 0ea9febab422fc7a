#include "winapp/console_commands.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "frontend/command_line.h"
#include "frontend/version_text.h"
#include "repair/repair_command.h"
#include "system/codepage.h"
#include "winapp/ui_language.h"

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

}  // namespace

int RunConsoleCommand(bool* handled) {
  const std::vector<std::string> args = Arguments();
  SetLanguage(LanguageArgument(args).value_or(UserInterfaceLanguage()));
  *handled = !args.empty();
  if (args.empty()) return kExitDone;
  const CommandLine line = ParseCommandLine(args, FrontEnd::Windows);
  RepairCommand command;
  command.json = line.json;
  command.version = line.version;
  switch (line.action) {
    case CommandLine::Action::Fail:
      Write(STD_ERROR_HANDLE, UsageErrorText(line.error, FrontEnd::Windows));
      return kExitUsage;
    case CommandLine::Action::Help:
      Write(STD_OUTPUT_HANDLE, UsageText(FrontEnd::Windows));
      return kExitDone;
    case CommandLine::Action::Version:
      // The project's version, as the Linux program prints it and the version record holds it.
      Write(STD_OUTPUT_HANDLE, VersionText(ZORVIN_VERSION));
      return kExitDone;
    case CommandLine::Action::Detect: command.kind = RepairCommand::Kind::Detect; break;
    case CommandLine::Action::Repair: command.kind = RepairCommand::Kind::Repair; break;
    case CommandLine::Action::Undo: command.kind = RepairCommand::Kind::Undo; break;
    case CommandLine::Action::History: command.kind = RepairCommand::Kind::History; break;
    case CommandLine::Action::Run:
    case CommandLine::Action::List:  // the Linux program's alone
      *handled = false;
      return kExitDone;
  }
  std::string out;
  const int code = RunRepairCommand(command, out);
  Write(STD_OUTPUT_HANDLE, out);
  return code;
}
