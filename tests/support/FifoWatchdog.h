#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// FIFOs for a test that must not wait on them, and a watchdog that ends any wait after a grace time: it keeps
// opening each FIFO's two ends without blocking and closing them again, which lets a blocked open or read go on (a
// read then meets the end of the file). A test whose call waits therefore fails instead of hanging: Released()
// counts the writer ends it opened, each for a reader that had the FIFO open (a blocked open of another process among
// them). The grace is long past what any call that does not wait takes on a busy machine, so that a reader that only
// looks at the FIFO is not counted.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::chrono::milliseconds grace = std::chrono::seconds(20)) : grace_(grace) {}
  ~FifoWatchdog() {
    done_ = true;
    if (thread_.joinable()) {
      thread_.join();
    }
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // Makes a FIFO at the path; false when that fails. The watchdog starts with the first one.
  bool Make(const std::filesystem::path& path) {
    if (mkfifo(path.c_str(), 0666) != 0) {
      return false;
    }
    std::lock_guard lock(mutex_);
    paths_.push_back(path.string());
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { Watch(); });
    }
    return true;
  }

  int Released() const { return released_; }

 private:
  void Watch() {
    const auto until = std::chrono::steady_clock::now() + grace_;
    while (!done_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    while (!done_) {
      std::vector<std::string> paths;
      {
        std::lock_guard lock(mutex_);
        paths = paths_;
      }
      for (const std::string& path : paths) {
        for (const int mode : {O_WRONLY, O_RDONLY}) {
          const int fd = open(path.c_str(), mode | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) {
            // Without a reader a writer end does not open.
            released_ += mode == O_WRONLY ? 1 : 0;
            close(fd);
          }
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  std::chrono::milliseconds grace_;
  std::mutex mutex_;
  std::vector<std::string> paths_;
  std::atomic<bool> done_{false};
  std::atomic<int> released_{0};
  std::thread thread_;
};
