#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Periodic callbacks in place of the multimedia timer: one thread runs every due callback in turn, the earliest
// due first. A callback that falls behind runs once per missed period; one 1000 periods or more behind runs once and
// starts over from now. Timers are counted on the program clock (Clock.h).
//
// In stepped mode (tests) there is no thread: RunDue runs what is due at the clock's present time on the caller's
// thread, so a test that advances its clock decides exactly when callbacks run.
class PeriodicTimers {
 public:
  using TimerId = std::uint32_t;
  using Callback = std::function<void(TimerId)>;

  PeriodicTimers() = default;
  ~PeriodicTimers();
  PeriodicTimers(const PeriodicTimers&) = delete;
  PeriodicTimers& operator=(const PeriodicTimers&) = delete;

  // First run one period from now. 0 (no timer) for a period of 0 or an empty callback.
  TimerId Start(std::uint32_t periodMs, Callback callback);
  // False for an unknown id. Once Kill returns the callback will not start again; called from another thread it
  // also waits until a run in progress has ended, called from inside the callback it returns at once.
  bool Kill(TimerId id);
  std::size_t Count();

  void SetStepped(bool stepped);
  // Runs every callback due now, in turn; also what the thread does each time it wakes.
  void RunDue();

 private:
  struct Timer {
    TimerId id = 0;
    std::uint32_t periodMs = 0;
    std::uint32_t dueMs = 0;
    std::shared_ptr<Callback> callback;
  };

  void ThreadLoop();
  // Index of the earliest timer due at now, or -1.
  int FindDue(std::uint32_t now) const;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Timer> timers_;
  TimerId nextId_ = 1;
  TimerId running_ = 0;
  std::thread::id runner_;
  bool stepped_ = false;
  bool quit_ = false;
  std::thread thread_;
};

// The program's one timer service (never destroyed, so a timer may outlive the end of main).
PeriodicTimers& GetPeriodicTimers();

}  // namespace platform
