/*
 * Keeps the number of open program-end scopes and lets it pick the check that looks for a request
 * to end: Poll while it is zero, Report, at the later and rarer turn, while it is above.
 */
#include "02-base/errors/CInfiniteLoopWatch.h"

#include "01-platform/WindowSystem.h"
#include "02-base/errors/ErrorReport.h"

namespace {

// Scripts run on the main thread only.
int gProgramEndScopes = 0;

}  // namespace

CInfiniteLoopWatch::ProgramEndScope::ProgramEndScope() { ++gProgramEndScopes; }

CInfiniteLoopWatch::ProgramEndScope::~ProgramEndScope() { --gProgramEndScopes; }

void CInfiniteLoopWatch::Poll() {
  sincePoll_ = 0;
  if (gProgramEndScopes == 0 && platform::PollTerminationRequest()) {
    EndLoopAtTermination();
  }
}

void CInfiniteLoopWatch::Report() {
  count_ = 0;
  if (gProgramEndScopes > 0 && platform::PollTerminationRequest()) {
    EndLoopAtTermination();
  }
  ReportInfiniteLoop(fileId_, line_, 0);
}
