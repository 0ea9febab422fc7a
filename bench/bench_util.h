// Small helpers the benchmark programs share: a monotonic clock, medians, starting a program
// with an argument vector (never a shell), reading a process's memory figures, and printing
// one row of the results table.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Monotonic time in milliseconds.
double NowMs();

double Median(std::vector<double> values);

// A program started with argv[0] looked up on PATH unless it holds a '/'. `env` entries
// ("NAME=value") replace or add to the current environment. Output goes to /dev/null unless
// `captureStdout` is set.
struct Child {
  pid_t pid = -1;
  int stdoutFd = -1;
};
Child Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
            bool captureStdout = false);
// Waits for the child; returns its exit code (or 128 + signal) and its captured output.
int Wait(Child& child, std::string* output = nullptr);
// Start + Wait.
int Run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
        std::string* output = nullptr);

// The path of another program of this folder of build results.
std::string Sibling(const std::string& name);

// A "VmHWM:"-style figure of /proc/<pid>/status in kB ("self" for this process).
std::optional<long> StatusKb(const std::string& pid, const char* field);

// The processor time a process has used so far, all its threads, user and system, in seconds.
std::optional<double> CpuSeconds(pid_t pid);
// The same to the nanosecond, from the scheduler's figures of the threads alive now.
std::optional<double> CpuSecondsOfLiveThreads(pid_t pid);

// One row of the results table on stdout: figure, measured value, bar, whether it holds.
// The driver script collects these rows into the one table it prints.
void Row(const std::string& figure, const std::string& value, const std::string& bar, bool holds);
// An informational row that has no bar of its own.
void Info(const std::string& figure, const std::string& value);

std::string Fixed(double value, int decimals);

// Progress notes go to stderr so that stdout stays the table.
void Note(const std::string& text);

}  // namespace bench
