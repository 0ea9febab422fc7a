// Runs a program with arguments as a vector (never a shell): waiting for it, or started to run
// beside the test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

extern char** environ;

// True when the program (looked up on PATH) ran and exited with 0.
inline bool RunSucceeds(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts the program (looked up on PATH) with `env` entries ("NAME=value") replacing or adding
// to this process's environment (an empty value removes the variable, a later entry for a
// name replaces an earlier one), its standard output and
// error going to the files named (discarded by default); its pid, or -1.
inline pid_t StartProgram(std::vector<std::string> args, const std::vector<std::string>& env,
                          const std::string& out = "/dev/null", const std::string& err = "/dev/null") {
  // A later entry for a name replaces an earlier one.
  std::vector<std::string> environment;
  for (size_t i = 0; i < env.size(); ++i) {
    const std::string name = env[i].substr(0, env[i].find('=') + 1);
    const bool replaced = std::any_of(env.begin() + long(i) + 1, env.end(), [&](const std::string& s) { return s.starts_with(name); });
    if (!replaced && env[i].back() != '=') environment.push_back(env[i]);
  }
  for (char** e = environ; *e; ++e) {
    const std::string inherited = *e, name = inherited.substr(0, inherited.find('=') + 1);
    if (std::none_of(env.begin(), env.end(), [&](const std::string& s) { return s.starts_with(name); }))
      environment.push_back(inherited);
  }
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

// Runs the program as StartProgram does, its standard output into `out`; true when it exited
// with 0 within `limitMs` (it is killed after that).
inline bool RunWithOutput(std::vector<std::string> args, const std::vector<std::string>& env, const std::string& out,
                          int limitMs = 10000) {
  const pid_t pid = StartProgram(std::move(args), env, out);
  if (pid <= 0) return false;
  int status = 0;
  for (int waited = 0;; waited += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (waited >= limitMs) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return false;
    }
    usleep(10000);
  }
}
