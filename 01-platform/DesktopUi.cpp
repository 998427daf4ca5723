/*
 * Guards the toolkit's entry points behind the installed table and the state of the run.
 */
#include "01-platform/DesktopUi.h"

#include "01-platform/DesktopBackEnd.h"
#include "01-platform/DisplayConnection.h"
#include "01-platform/HeadlessRun.h"

namespace platform {

bool IsDesktopUiAvailable() {
  const DesktopBackEnd* backEnd = GetDesktopBackEnd();
  // The order matters: start() comes last, so a headless run or a lost display never starts the
  // toolkit.
  return backEnd != nullptr && !IsHeadlessRun() && !IsDisplayConnectionLost() && backEnd->start();
}

void PumpDesktopUiEvents() {
  const DesktopBackEnd* backEnd = GetDesktopBackEnd();
  if (backEnd != nullptr && backEnd->started()) {
    backEnd->drainEvents();
  }
}

bool CaptureDesktop(PresentedFrame& frame) {
  return IsDesktopUiAvailable() && GetDesktopBackEnd()->captureDesktop(frame);
}

}  // namespace platform
