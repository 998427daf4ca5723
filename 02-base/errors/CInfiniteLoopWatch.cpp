#include "02-base/errors/CInfiniteLoopWatch.h"

#include "01-platform/WindowSystem.h"
#include "02-base/errors/ErrorReport.h"

void CInfiniteLoopWatch::Poll() {
  sincePoll_ = 0;
  if (platform::PollTerminationRequest()) {
    EndLoopAtTermination();
  }
}

void CInfiniteLoopWatch::Report() {
  count_ = 0;
  ReportInfiniteLoop(fileId_, line_, 0);
}
