/*
 * Implements the benchmark helpers on Linux's POSIX and /proc interfaces. Start merges the
 * caller's overrides into the current environment and launches the child with posix_spawnp, with
 * stdin and stderr on /dev/null and stdout on /dev/null or a pipe. Wait drains that pipe before
 * reaping the child, and Run is the two in order. The figure readers parse a process's /proc
 * files. Row and Info write tab-separated lines to stdout while Note writes to stderr, so the
 * table stays apart from progress text.
 */
#include "bench/bench_util.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace bench {

// CLOCK_MONOTONIC does not jump when the wall clock is set, so the difference of two calls is an
// elapsed time.
double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The vector is taken by value so sorting touches only this copy; an even count averages the
// middle two, e.g. {4,1,3,2} sorts to {1,2,3,4} and gives (2+3)/2 = 2.5, and an empty vector gives
// 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Child Start(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool captureStdout) {
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    // The name keeps its '=', so an override "PATH=…" does not also drop "PATHEXT=…"; an entry
    // without '=' gives npos + 1 = 0, an empty name that every override starts with.
    const std::string name = entry.substr(0, entry.find('=') + 1);
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& x) { return x.starts_with(name); });
    if (!replaced) envText.push_back(entry);
  }
  envText.insert(envText.end(), env.begin(), env.end());
  std::vector<char*> envp;
  // envp and argp point into envText and args, which stay alive until posix_spawnp has returned.
  for (auto& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& a : args) argp.push_back(a.data());
  argp.push_back(nullptr);

  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (captureStdout) {
    // O_CLOEXEC keeps both pipe ends from surviving exec in the child; the dup2 onto descriptor 1
    // makes a copy without that flag, so the child keeps only its stdout.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  Child child;
  const int rc = posix_spawnp(&child.pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write end at once; otherwise read in Wait would never see end of file
  // after the child exits.
  if (captureStdout) close(pipeFds[1]);
  if (rc != 0) {
    if (captureStdout) close(pipeFds[0]);
    throw std::runtime_error("cannot start " + argv[0]);
  }
  // Without capture this stays -1, which Wait takes as nothing to read.
  child.stdoutFd = pipeFds[0];
  return child;
}

// Reads until end of file before waitpid, so a child writing more than the pipe holds can finish;
// EINTR retries the read, another error stops it, and a null output discards the text.
int Wait(Child& child, std::string* output) {
  if (child.stdoutFd >= 0) {
    char buf[65536];
    ssize_t n;
    while ((n = read(child.stdoutFd, buf, sizeof buf)) != 0) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      if (output) output->append(buf, static_cast<size_t>(n));
    }
    close(child.stdoutFd);
    child.stdoutFd = -1;
  }
  int status = 0;
  // waitpid is retried on EINTR; any other failure returns -1 and leaves pid unchanged.
  while (waitpid(child.pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  child.pid = -1;
  // A child ended by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

int Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string* output) {
  Child child = Start(argv, env, output != nullptr);
  return Wait(child, output);
}

std::string Sibling(const std::string& name) {
  // Resolves /proc/self/exe, so the folder is the running binary's whatever the current directory.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

std::optional<long> StatusKb(const std::string& pid, const char* field) {
  std::ifstream in("/proc/" + pid + "/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(in, line))
    if (line.starts_with(key)) return std::stol(line.substr(key.size()));
  return std::nullopt;
}

std::optional<double> CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name, in parentheses, may hold spaces; the fields after it do not.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  // Skipping ") " starts the stream at field 3, so i counts fields from there and the two kept are
  // fields 14 and 15, in clock ticks.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
  // e.g. 250 ticks at 100 ticks per second give 2.5 seconds.
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<double> CpuSecondsOfLiveThreads(pid_t pid) {
  std::error_code ec;
  double ns = 0;
  bool any = false;
  // Threads that have exited are no longer listed, so their time is missing; an unreadable folder
  // or no readable schedstat leaves any false and gives nullopt.
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double onCpu = 0;
    if (in >> onCpu) {
      ns += onCpu;
      any = true;
    }
  }
  if (!any) return std::nullopt;
  return ns / 1e9;
}

void Row(const std::string& figure, const std::string& value, const std::string& bar, bool holds) {
  // std::endl flushes each row, so rows already printed reach the driver even if the process dies
  // later.
  std::cout << "ROW\t" << figure << '\t' << value << '\t' << bar << '\t' << (holds ? "yes" : "NO") << std::endl;
}

void Info(const std::string& figure, const std::string& value) {
  std::cout << "ROW\t" << figure << '\t' << value << "\t-\t-" << std::endl;
}

// The precision comes from decimals, e.g. Fixed(2.345, 1) gives "2.3".
std::string Fixed(double value, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  return buf;
}

void Note(const std::string& text) { std::cerr << "  " << text << std::endl; }

}  // namespace bench
