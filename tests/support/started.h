// Programs a test runs beside itself: one started with some environment of its own and ended
// with the object, and an X server of the test's own.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

// A program started with `env` added to this one's environment (its output discarded, or into
// the files named); ended when the object goes.
class Started {
public:
  Started(std::vector<std::string> argv, const std::vector<std::string>& env, const std::string& out = "/dev/null",
          const std::string& err = "/dev/null")
      : pid_(StartProgram(argv, env, out, err)) {}
  ~Started() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status;
    waitpid(pid_, &status, 0);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  // Whether it was started and has not ended yet.
  bool Running() {
    int status;
    if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) Reaped(status);
    return pid_ > 0;
  }
  // The exit status once it has ended by itself (128 + the signal when one ended it); -1 before.
  int Code() const { return code_; }
  pid_t Pid() const { return pid_; }
  // True once the program has ended, waiting up to `limitMs` for it.
  bool Ended(int limitMs) {
    for (int waited = 0; pid_ > 0; waited += 20) {
      int status;
      if (waitpid(pid_, &status, WNOHANG) == pid_) Reaped(status);
      else if (waited >= limitMs) return false;
      else usleep(20000);
    }
    return true;
  }

private:
  void Reaped(int status) {
    pid_ = -1;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  pid_t pid_ = -1;
  int code_ = -1;
};

// The first line a program writes into the pipe whose write end it was given by number:
// `argv` holds "{fd}" where that number goes. Empty when it wrote nothing.
inline std::string StartAndReadLine(std::unique_ptr<Started>& program, std::vector<std::string> argv,
                                    const std::vector<std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  for (std::string& a : argv)
    if (const auto at = a.find("{fd}"); at != std::string::npos) a.replace(at, 4, std::to_string(fds[1]));
  program = std::make_unique<Started>(std::move(argv), env);
  close(fds[1]);
  std::string line;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  close(fds[0]);
  return line;
}

// An X server of the test's own (Xvfb, no window manager); its display name once it is ready.
class XServer {
public:
  explicit XServer(const std::string& screen = "1024x768x24") {
    const std::string number = StartAndReadLine(
        server_, {"/usr/bin/Xvfb", "-displayfd", "{fd}", "-screen", "0", screen, "-nolisten", "tcp"}, {});
    if (!number.empty()) name_ = ":" + number;
  }
  const std::string& Name() const { return name_; }

private:
  std::unique_ptr<Started> server_;
  std::string name_;
};
