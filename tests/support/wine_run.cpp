/*
 * Finds the Wine binaries at fixed install paths and runs them as child processes. Each child gets
 * a copy of this process's environment, with four variables taken out and set to fixed values.
 * Standard output is collected through a pipe until end of file, standard error goes to /dev/null,
 * and then the child is reaped. MakeWinePrefix chains the calls: wineboot -i, then wineserver -w,
 * so the hives are on disk before it checks for system.reg and user.reg.
 */
#include "tests/support/wine_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

extern char** environ;

namespace {

// Returns the first path the caller may execute, or an empty string when none qualifies; callers
// read empty as Wine not installed.
std::string FirstExisting(std::initializer_list<const char*> paths) {
  for (const char* p : paths)
    if (access(p, X_OK) == 0) return p;
  return {};
}

}  // namespace

std::string Wine64Path() { return FirstExisting({"/usr/lib/wine/wine64", "/usr/bin/wine64", "/opt/wine-stable/bin/wine64"}); }

std::string WineserverPath() {
  return FirstExisting({"/usr/lib/wine/wineserver", "/usr/bin/wineserver", "/opt/wine-stable/bin/wineserver"});
}

WineResult RunWithPrefix(const std::filesystem::path& prefix, const std::string& program,
                         const std::vector<std::string>& args) {
  WineResult result;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string s(*e);
    // Each rfind(..., 0) is a prefix test. DISPLAY is dropped and not replaced, so the child gets
    // no display. The other three are dropped so the values appended below are the only ones.
    if (s.rfind("WINEPREFIX=", 0) == 0 || s.rfind("WINEDEBUG=", 0) == 0 || s.rfind("LC_ALL=", 0) == 0 ||
        s.rfind("DISPLAY=", 0) == 0)
      continue;
    env.push_back(s);
  }
  env.push_back("WINEPREFIX=" + prefix.string());
  env.push_back("WINEDEBUG=-all");
  env.push_back("LC_ALL=C.UTF-8");
  // An empty value after the DLL names keeps Wine from loading mscoree and mshtml.
  env.push_back("WINEDLLOVERRIDES=mscoree,mshtml=");
  std::vector<char*> envp;
  // envp and argv point into the strings of env and argvStore, which must stay alive until
  // posix_spawn returns.
  for (auto& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argvStore{program};
  argvStore.insert(argvStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argvStore) argv.push_back(s.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid;
  // posix_spawn does no PATH search, so program must be a full path. An empty path from Wine64Path
  // fails here, and the result keeps exitCode -1 and empty output.
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent closes its write end at once; otherwise the read loop would never see end of file
  // while this process still held a copy.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return result;
  }
  std::array<char, 4096> buf;
  ssize_t n;
  while ((n = read(pipeFds[0], buf.data(), buf.size())) > 0) result.output.append(buf.data(), n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal reports -1, the same as a failed spawn.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

WineResult RunWine(const std::filesystem::path& prefix, const std::vector<std::string>& args) {
  return RunWithPrefix(prefix, Wine64Path(), args);
}

// wineserver -w blocks until the prefix's server exits; its output and exit code are discarded.
void WaitForWineserver(const std::filesystem::path& prefix) { RunWithPrefix(prefix, WineserverPath(), {"-w"}); }

bool MakeWinePrefix(const std::filesystem::path& prefix) {
  if (Wine64Path().empty() || WineserverPath().empty()) return false;
  RunWine(prefix, {"wineboot", "-i"});
  WaitForWineserver(prefix);
  return std::filesystem::exists(prefix / "system.reg") && std::filesystem::exists(prefix / "user.reg");
}
