#include "02-base/system/CThread.h"

#include <system_error>

#include "01-platform/Clock.h"
#include "01-platform/CodePage.h"
#include "01-platform/ThreadPriority.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/SjisString.h"

namespace {

constexpr int kThreadFileId = 10244;
constexpr std::uint32_t kPollMs = 10;

// The thread object and run whose body this thread executes, so that a body left behind by a restart knows it.
thread_local const CThread* tlsThread = nullptr;
thread_local std::uint64_t tlsRun = 0;

std::atomic<int> gRunningThreads{0};

}  // namespace

CThread::~CThread() { CThread::Stop(); }

int CThread::CountRunningThreads() { return gRunningThreads.load(std::memory_order_acquire); }

void CThread::JoinUnlessSelf(std::thread& thread) {
  if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) {
    thread.join();
  }
}

bool CThread::ShouldContinue() const {
  // A body left behind by a restart from inside it belongs to a run that is no longer the latest.
  if (tlsThread == this && tlsRun != run_.load(std::memory_order_acquire)) {
    return false;
  }
  return keepRunning_.load(std::memory_order_acquire);
}

void CThread::Start(int priority) {
  Stop();
  if (thread_.joinable()) {
    // Only a body that restarts itself gets here: its thread ends on its own once the body returns.
    JoinUnlessSelf(retired_);
    retired_ = std::move(thread_);
  }
  const std::uint64_t run = run_.fetch_add(1, std::memory_order_acq_rel) + 1;
  running_.store(true, std::memory_order_release);
  keepRunning_.store(true, std::memory_order_release);
  try {
    thread_ = std::thread(&CThread::Entry, this, priority, run);
    published_.store(run, std::memory_order_release);
    published_.notify_all();
  } catch (const std::system_error& error) {
    running_.store(false, std::memory_order_release);
    keepRunning_.store(false, std::memory_order_release);
    RaiseFatalError(platform::Utf8ToCp932("スレッドの作成に失敗しました"), kThreadFileId, 51,
                    static_cast<std::uint32_t>(error.code().value()), "System Error");
  }
}

void CThread::Entry(int priority, std::uint64_t run) {
  // A refused priority is not fatal here: ordinary users may not raise a thread above normal.
  bodyRunner_.store(std::this_thread::get_id(), std::memory_order_release);
  tlsThread = this;
  tlsRun = run;
  platform::SetCurrentThreadPriority(priority);
  // A body may restart its thread at once: it runs only once Start has kept this thread's handle.
  for (std::uint64_t seen = published_.load(std::memory_order_acquire); seen < run;
       seen = published_.load(std::memory_order_acquire)) {
    published_.wait(seen, std::memory_order_acquire);
  }
  gRunningThreads.fetch_add(1, std::memory_order_acq_rel);
  Run();
  gRunningThreads.fetch_sub(1, std::memory_order_acq_rel);
  // A run that restarted itself leaves the flags to the run that replaced it.
  if (run_.load(std::memory_order_acquire) == run) {
    bodyRunner_.store(std::thread::id(), std::memory_order_release);
    keepRunning_.store(false, std::memory_order_release);
    running_.store(false, std::memory_order_release);
  }
}

int CThread::Stop() {
  RequestStop();
  if (bodyRunner_.load(std::memory_order_acquire) == std::this_thread::get_id()) {
    // The body stops itself: it cannot wait for its own end. Its thread is joined by the next Start or Stop.
    return 0;
  }
  JoinUnlessSelf(retired_);
  if (thread_.joinable()) {
    JoinUnlessSelf(thread_);
    return 0;
  }
  // A body run inline on another thread: wait until it has returned.
  while (running_.load(std::memory_order_acquire)) {
    platform::SleepMs(kPollMs);
  }
  return 0;
}

int CThread::RunInline() {
  bodyRunner_.store(std::this_thread::get_id(), std::memory_order_release);
  running_.store(true, std::memory_order_release);
  keepRunning_.store(true, std::memory_order_release);
  Run();
  keepRunning_.store(false, std::memory_order_release);
  running_.store(false, std::memory_order_release);
  bodyRunner_.store(std::thread::id(), std::memory_order_release);
  return 0;
}
