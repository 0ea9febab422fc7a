#include "system/prefix/core/start_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// The strings as the null-ended array of pointers that exec takes; they must outlive it.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The environment a program is started with: the one given, else ours.
struct Environment {
  explicit Environment(std::optional<std::vector<std::string>>& env) {
    if (env) pointers = Pointers(*env);
  }
  char** Get() { return pointers.empty() ? environ : pointers.data(); }
  std::vector<char*> pointers;
};

// Waits for a child of ours; its status, or nothing when it could not be waited for.
std::optional<int> Reap(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return std::nullopt;
  return status;
}

}  // namespace

bool RunQuietly(std::vector<std::string> argv, std::optional<std::vector<std::string>> env) {
  if (argv.empty()) return false;
  const std::vector<char*> args = Pointers(argv);
  Environment envp(env);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.Get());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  const std::optional<int> status = Reap(pid);
  return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}

// A child forks the program and ends at once; the program reports a failed exec through a pipe
// that the exec closes. Between fork and exec only async-signal-safe calls are made: the
// program may have other threads.
bool StartDetached(std::vector<std::string> argv, Detached how, std::optional<std::vector<std::string>> env) {
  if (argv.empty()) return false;
  const std::vector<char*> args = Pointers(argv);
  Environment envp(env);
  const bool onItsOwn = how == Detached::OnItsOwn;
  const int devNull = onItsOwn ? ::open("/dev/null", O_RDWR | O_CLOEXEC) : -1;
  if (onItsOwn && devNull < 0) return false;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    if (devNull >= 0) ::close(devNull);
    return false;
  }

  const pid_t child = ::fork();
  if (child == 0) {
    if (onItsOwn) ::setsid();
    const pid_t program = ::fork();
    if (program == 0) {
      if (onItsOwn) {
        ::dup2(devNull, 0);
        ::dup2(devNull, 1);
        ::dup2(devNull, 2);
      }
      // Every descriptor above the standard streams is closed but the report's, which the
      // exec closes.
      const int failed = ::fcntl(report[1], F_DUPFD_CLOEXEC, 3);
      if (failed < 0) ::_exit(127);
      ::close_range(3, failed - 1, 0);
      ::close_range(failed + 1, ~0U, 0);
      struct sigaction dfl {};
      dfl.sa_handler = SIG_DFL;
      for (int sig = 1; sig < NSIG; ++sig) ::sigaction(sig, &dfl, nullptr);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      ::execve(args[0], args.data(), envp.Get());
      const int error = errno;
      ssize_t ignored = ::write(failed, &error, sizeof error);
      (void)ignored;
      ::_exit(127);
    }
    ::_exit(program < 0 ? 1 : 0);
  }
  ::close(report[1]);
  if (devNull >= 0) ::close(devNull);
  if (child < 0) {
    ::close(report[0]);
    return false;
  }
  // Nothing comes through the pipe once the program runs, only its end.
  int error = 0;
  ssize_t got;
  do got = ::read(report[0], &error, sizeof error);
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  const std::optional<int> status = Reap(child);
  if (got == sizeof error) return false;
  if (!status) return errno == ECHILD;  // children reaped by the system: the program did start
  return WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}
