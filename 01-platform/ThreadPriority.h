#pragma once

namespace platform {

// The engine keeps the Windows thread priorities as its own constants.
enum : int {
  THREAD_PRIORITY_IDLE = -15,
  THREAD_PRIORITY_LOWEST = -2,
  THREAD_PRIORITY_BELOW_NORMAL = -1,
  THREAD_PRIORITY_NORMAL = 0,
  THREAD_PRIORITY_ABOVE_NORMAL = 1,
  THREAD_PRIORITY_HIGHEST = 2,
  THREAD_PRIORITY_TIME_CRITICAL = 15,
};

// Gives the calling thread the nice value that stands for a Windows priority. Best effort: an ordinary user may
// lower a thread's priority but not raise it, so false (refused) is no reason to stop.
bool SetCurrentThreadPriority(int windowsPriority);

}  // namespace platform
