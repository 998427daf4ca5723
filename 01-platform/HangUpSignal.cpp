#include "01-platform/HangUpSignal.h"

#include <signal.h>

namespace platform {

namespace {

volatile sig_atomic_t gHangUps = 0;

void OnHangUp(int) { gHangUps = 1; }

}  // namespace

void CatchHangUpSignal() {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
      current.sa_handler != SIG_DFL) {
    return;
  }
  struct sigaction ours {};
  ours.sa_handler = OnHangUp;
  // As SDL's handler of SIGTERM: a call the signal meets goes on rather than failing (a file being read or written).
  ours.sa_flags = SA_RESTART;
  sigemptyset(&ours.sa_mask);
  sigaction(SIGHUP, &ours, nullptr);
}

void ReleaseHangUpSignal() {
  struct sigaction current {};
  if (sigaction(SIGHUP, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
      current.sa_handler == OnHangUp) {
    signal(SIGHUP, SIG_DFL);
  }
}

bool TakeHangUpSignal() {
  if (gHangUps == 0) {
    return false;
  }
  gHangUps = 0;
  return true;
}

}  // namespace platform
