/*
 * Adds running threads and periodic timers into one count and prints it only when nonzero, without
 * stopping or awaiting them.
 */
#include "02-base/startup/WorkerThreadCheck.h"

#include <cstdio>

#include "01-platform/PeriodicTimers.h"
#include "02-base/system/CThread.h"

void ReportWorkerThreadsAtExit() {
  const std::size_t alive =
      static_cast<std::size_t>(CThread::CountRunningThreads()) + platform::GetPeriodicTimers().Count();
  if (alive != 0) {
    std::fprintf(stderr, "globals: worker threads alive at exit: %zu\n", alive);
  }
}
