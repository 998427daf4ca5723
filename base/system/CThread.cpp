#include "base/system/CThread.h"

#include <system_error>

#include "base/errors/ErrorReport.h"
#include "base/text/SjisString.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/ThreadPriority.h"

namespace {

constexpr int kFileId = 10244;
constexpr std::uint32_t kPollMs = 10;

}  // namespace

CThread::~CThread() { CThread::Stop(); }

void CThread::Start(int priority) {
  Stop();
  if (thread_.joinable()) {
    // Only a body that restarts itself gets here; its old thread ends on its own.
    thread_.detach();
  }
  running_.store(true, std::memory_order_release);
  keepRunning_.store(true, std::memory_order_release);
  try {
    thread_ = std::thread(&CThread::Entry, this, priority);
  } catch (const std::system_error& error) {
    running_.store(false, std::memory_order_release);
    keepRunning_.store(false, std::memory_order_release);
    RaiseFatalError(platform::Utf8ToCp932("スレッドの作成に失敗しました"), kFileId, 51,
                    static_cast<std::uint32_t>(error.code().value()), "System Error");
  }
}

void CThread::Entry(int priority) {
  // A refused priority is not fatal here: ordinary users may not raise a thread above normal.
  bodyRunner_.store(std::this_thread::get_id(), std::memory_order_release);
  platform::SetCurrentThreadPriority(priority);
  Run();
  bodyRunner_.store(std::thread::id(), std::memory_order_release);
  keepRunning_.store(false, std::memory_order_release);
  running_.store(false, std::memory_order_release);
}

int CThread::Stop() {
  RequestStop();
  if (bodyRunner_.load(std::memory_order_acquire) == std::this_thread::get_id()) {
    // The body stops itself: it cannot wait for its own end. Its thread is joined by the next Start or Stop.
    return 0;
  }
  if (thread_.joinable()) {
    thread_.join();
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
