#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

// Runs the call in a child process of the test and gives its result (0 to 255), or nothing when it did not end
// within the limit (it is killed then) or did not end normally. A call that waits for good, or reads without end,
// fails the test instead of hanging it. The limit is there for such a call alone: a call that ends, however busy the
// machine, ends long before it.
inline std::optional<int> CallInChild(const std::function<int()>& call,
                                      std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  const pid_t child = fork();
  if (child < 0) {
    return std::nullopt;
  }
  if (child == 0) {
    _exit(call() & 0xFF);
  }
  const auto until = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= until) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!WIFEXITED(status)) {
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}
