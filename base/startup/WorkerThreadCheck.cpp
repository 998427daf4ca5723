/*
 * Adds the running threads to the periodic timers and writes one line to stderr unless the sum is
 * zero.
 */
#include "base/startup/WorkerThreadCheck.h"

#include <cstdio>

#include "base/system/CThread.h"
#include "platform/PeriodicTimers.h"

void ReportWorkerThreadsAtExit() {
  const std::size_t alive =
      static_cast<std::size_t>(CThread::CountRunningThreads()) + platform::GetPeriodicTimers().Count();
  if (alive != 0) {
    std::fprintf(stderr, "globals: worker threads alive at exit: %zu\n", alive);
  }
}
