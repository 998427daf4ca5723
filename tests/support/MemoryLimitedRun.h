#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"

// How a program run under a memory ceiling ended, what it printed (output and error output together) and the most
// memory it held at once.
struct LimitedRun {
  bool exited = false;  // ended by itself; otherwise killed (by the ceiling, a signal or the time-out)
  int status = -1;      // its exit status when it exited
  bool timedOut = false;
  // Its largest resident set in KiB, as last seen while it ran (the kernel's high-water mark of its own memory; the
  // accounting a child gets when it ends starts from what the test itself held when it forked).
  long peakKb = 0;
  std::string output;
};

// The high-water mark of a running process's resident memory (VmHWM, KiB), 0 when it cannot be read.
inline long ResidentHighWaterKb(pid_t pid) {
  const std::string status = ReadWhole("/proc/" + std::to_string(pid) + "/status");
  const std::size_t at = status.find("VmHWM:");
  return at == std::string::npos ? 0 : std::strtol(status.c_str() + at + 6, nullptr, 10);
}

// Runs a program with extra environment variables, its address space held to limitMb (in the sanitizer build, whose
// shadow memory takes terabytes of addresses, the sanitizer's own ceiling on resident memory and on one allocation
// stands in), killed after the time-out. A runaway allocation ends it instead of the machine's memory.
inline LimitedRun RunWithMemoryLimit(const std::vector<std::string>& argv,
                                     const std::map<std::string, std::string>& environment, std::size_t limitMb,
                                     std::chrono::seconds timeout) {
  // Sanitizer options given add to those of the test's own environment.
  std::map<std::string, std::string> merged = EnvironmentWith(environment);
  std::string& asan = merged["ASAN_OPTIONS"];
  if (const char* inherited = std::getenv("ASAN_OPTIONS");
      inherited != nullptr && *inherited != 0 && environment.contains("ASAN_OPTIONS")) {
    asan = std::string(inherited) + ":" + asan;
  }
#if defined(__SANITIZE_ADDRESS__)
  asan += (asan.empty() ? "" : ":") + std::string("hard_rss_limit_mb=") + std::to_string(limitMb) +
          ":max_allocation_size_mb=" + std::to_string(limitMb);
#endif
  if (asan.empty()) {
    merged.erase("ASAN_OPTIONS");
  }
  std::vector<std::string> envText = EnvironmentTexts(merged);
  std::vector<char*> envp = ExecArray(envText);
  std::vector<std::string> args = argv;
  std::vector<char*> argp = ExecArray(args);
  char outputName[] = "/tmp/mq-limited-run-XXXXXX";
  const int output = mkstemp(outputName);
  LimitedRun run;
  if (output < 0) {
    return run;
  }
  const rlim_t bytes = static_cast<rlim_t>(limitMb) << 20;
  // Closed in the child by its exec: until then /proc shows the test's own memory in the child.
  int execed[2];
  if (pipe2(execed, O_CLOEXEC) != 0) {
    close(output);
    std::remove(outputName);
    return run;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec.
    setpgid(0, 0);
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
#endif
    dup2(output, 1);
    dup2(output, 2);
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  (void)bytes;
  close(execed[1]);
  char ignored = 0;
  while (pid > 0 && read(execed[0], &ignored, 1) < 0 && errno == EINTR) {
  }
  close(execed[0]);
  if (pid > 0) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      run.peakKb = std::max(run.peakKb, ResidentHighWaterKb(pid));
      int status = 0;
      const pid_t done = waitpid(pid, &status, WNOHANG);
      if (done == pid) {
        run.exited = WIFEXITED(status);
        run.status = run.exited ? WEXITSTATUS(status) : -1;
        break;
      }
      if (done < 0) {
        break;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        kill(-pid, SIGKILL);
        waitpid(pid, &status, 0);
        run.timedOut = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  close(output);
  run.output = ReadWhole(outputName);
  std::remove(outputName);
  return run;
}
