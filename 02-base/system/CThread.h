#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

// Base of a worker thread. The body (Run) loops while ShouldContinue is true and returns when it turns false; the
// owner and the worker share only the two flags. A subclass stops its thread in its own destructor, before its
// members go away; the base destructor stops it too as a last resort.
class CThread {
 public:
  CThread() = default;
  virtual ~CThread();
  CThread(const CThread&) = delete;
  CThread& operator=(const CThread&) = delete;

  // Stops a thread still running, then starts Run on a new thread with a Windows thread priority (best effort).
  // A thread that cannot be created ends the program with the "System Error" box. Called from inside the body it
  // restarts: the calling body sees ShouldContinue false from then on and ends, the new run keeps running.
  virtual void Start(int priority);
  // Asks the body to end and waits until it has; the thread is joined. Returns 0.
  virtual int Stop();
  // Runs the body on the caller's thread with both flags set, then clears them. Returns 0.
  virtual int RunInline();
  virtual bool IsRunning() const { return running_.load(std::memory_order_acquire); }
  // False also for a body that restarted its thread: the new run is the one to continue.
  virtual bool ShouldContinue() const;
  // Asks the body to end without waiting.
  virtual void RequestStop() { keepRunning_.store(false, std::memory_order_release); }

  // Bodies running on threads of their own, across all thread objects of the process.
  static int CountRunningThreads();

 protected:
  virtual void Run() = 0;

 private:
  void Entry(int priority, std::uint64_t run);

  // Joins the thread unless it is the caller's own.
  static void JoinUnlessSelf(std::thread& thread);

  std::atomic<bool> running_{false};
  std::atomic<bool> keepRunning_{false};
  std::thread thread_;
  // The thread executing the body (its own or the caller's of RunInline), so that a body that stops itself does
  // not wait for its own end.
  std::atomic<std::thread::id> bodyRunner_{};
  // Counts the runs that Start began: only the latest one clears the flags when its body returns.
  std::atomic<std::uint64_t> run_{0};
  // The last run whose thread handle Start has kept: a new thread waits for it before running the body.
  std::atomic<std::uint64_t> published_{0};
  // The run that a body restarting itself left behind: it ends on its own and is joined by the next Start or Stop.
  std::thread retired_;
};
