#include "01-platform/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

bool SetCurrentThreadPriority(int windowsPriority) {
  // Each Windows step is five nice steps; idle and time-critical land on the ends of the nice range.
  const int nice = std::clamp(-windowsPriority * 5, -20, 19);
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  return setpriority(PRIO_PROCESS, tid, nice) == 0;
}

}  // namespace platform
