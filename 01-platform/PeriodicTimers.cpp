/*
 * Runs repeating callbacks on one shared thread, or on the caller's thread in stepped mode. Start
 * adds a timer and creates the thread when it is first needed; ThreadLoop then alternates between
 * RunDue and a sleep on wake_ until the next due time. One mutex guards the timer list and the
 * mode flags, but it is released while a callback runs, so a callback may start and kill timers.
 * Kill uses running_, runner_ and idle_ to wait for a run in progress.
 */
#include "01-platform/PeriodicTimers.h"

#include <algorithm>
#include <chrono>

#include "01-platform/Clock.h"

namespace platform {

namespace {

constexpr std::uint32_t kMostRunsBehind = 1000;

// The 32-bit clock wraps, so times compare by signed difference: due 0xFFFFFFF0 and now 0x10 are
// 32 ms apart, hence due. This holds while both lie less than 2^31 ms apart.
bool IsDue(std::uint32_t due, std::uint32_t now) { return static_cast<std::int32_t>(now - due) >= 0; }

}  // namespace

PeriodicTimers::~PeriodicTimers() {
  {
    // Set under the mutex so that the thread cannot test quit_ and then miss the notification
    // before it waits.
    std::lock_guard<std::mutex> guard(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) {
    thread_.join();
  }
}

PeriodicTimers::TimerId PeriodicTimers::Start(std::uint32_t periodMs, Callback callback) {
  if (periodMs == 0 || !callback) {
    return 0;
  }
  std::lock_guard<std::mutex> guard(mutex_);
  Timer timer;
  timer.id = nextId_++;
  if (nextId_ == 0) {
    nextId_ = 1;
  }
  timer.periodMs = periodMs;
  timer.dueMs = MonotonicMs() + periodMs;
  timer.callback = std::make_shared<Callback>(std::move(callback));
  timers_.push_back(std::move(timer));
  if (!stepped_ && !thread_.joinable()) {
    thread_ = std::thread(&PeriodicTimers::ThreadLoop, this);
  }
  wake_.notify_all();
  return timers_.back().id;
}

bool PeriodicTimers::Kill(TimerId id) {
  std::unique_lock<std::mutex> lock(mutex_);
  const auto found = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
  if (found == timers_.end()) {
    return false;
  }
  timers_.erase(found);
  // On the runner's own thread this wait would block the very callback it waits for.
  if (runner_ != std::this_thread::get_id()) {
    idle_.wait(lock, [&] { return running_ != id; });
  }
  return true;
}

std::size_t PeriodicTimers::Count() {
  std::lock_guard<std::mutex> guard(mutex_);
  return timers_.size();
}

void PeriodicTimers::SetStepped(bool stepped) {
  std::lock_guard<std::mutex> guard(mutex_);
  stepped_ = stepped;
  wake_.notify_all();
  if (!stepped_ && !timers_.empty() && !thread_.joinable()) {
    thread_ = std::thread(&PeriodicTimers::ThreadLoop, this);
  }
}

int PeriodicTimers::FindDue(std::uint32_t now) const {
  int best = -1;
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    if (!IsDue(timers_[i].dueMs, now)) {
      continue;
    }
    // Earliest due first; equal times in the order the timers were started.
    if (best < 0 || static_cast<std::int32_t>(timers_[i].dueMs - timers_[best].dueMs) < 0) {
      best = static_cast<int>(i);
    }
  }
  return best;
}

void PeriodicTimers::RunDue() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    const std::uint32_t now = MonotonicMs();
    const int index = FindDue(now);
    if (index < 0) {
      return;
    }
    Timer& timer = timers_[static_cast<std::size_t>(index)];
    const TimerId id = timer.id;
    // With period 10 and due 1000, at 10999 the next due time is 1010 and missed runs follow one
    // by one; at 11000 it becomes 11010. The 64-bit product keeps long periods from overflowing.
    const bool farBehind = std::uint64_t{now - timer.dueMs} >= std::uint64_t{kMostRunsBehind} * timer.periodMs;
    timer.dueMs = farBehind ? now + timer.periodMs : timer.dueMs + timer.periodMs;
    // This copy keeps the callable alive if its timer is killed during the run. The timer
    // reference is not valid past the unlock, as timers_ may change.
    const std::shared_ptr<Callback> callback = timer.callback;
    running_ = id;
    runner_ = std::this_thread::get_id();
    lock.unlock();
    (*callback)(id);
    lock.lock();
    running_ = 0;
    runner_ = {};
    idle_.notify_all();
  }
}

void PeriodicTimers::ThreadLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!quit_) {
    if (stepped_) {
      // Tests drive the timers; the thread waits until real mode returns.
      wake_.wait(lock, [&] { return quit_ || !stepped_; });
      continue;
    }
    lock.unlock();
    RunDue();
    lock.lock();
    // Both flags may have changed while the mutex was free.
    if (quit_ || stepped_) {
      continue;
    }
    // Sleep until the earliest due time; a new timer or a mode change wakes the thread sooner.
    if (timers_.empty()) {
      wake_.wait(lock);
      continue;
    }
    std::uint32_t wait = UINT32_MAX;
    const std::uint32_t now = MonotonicMs();
    for (const Timer& timer : timers_) {
      const std::int32_t left = static_cast<std::int32_t>(timer.dueMs - now);
      wait = std::min<std::uint32_t>(wait, left > 0 ? static_cast<std::uint32_t>(left) : 0);
    }
    if (wait > 0) {
      wake_.wait_for(lock, std::chrono::milliseconds(wait));
    }
  }
}

PeriodicTimers& GetPeriodicTimers() {
  static PeriodicTimers* const timers = new PeriodicTimers();
  return *timers;
}

}  // namespace platform
