/*
 * Answers desktop requests through the installed back end and copes with there being none.
 */
#include "platform/DesktopUi.h"

#include "platform/DesktopBackEnd.h"
#include "platform/HeadlessRun.h"

namespace platform {

bool IsDesktopUiAvailable() {
  const DesktopBackEnd* backEnd = GetDesktopBackEnd();
  // The order matters: start() comes last, so a headless run never tries to start the desktop.
  return backEnd != nullptr && !IsHeadlessRun() && backEnd->start();
}

void PumpDesktopUiEvents() {
  const DesktopBackEnd* backEnd = GetDesktopBackEnd();
  // Asks started() instead of start(), so that pumping events does not bring the desktop up by
  // itself.
  if (backEnd != nullptr && backEnd->started()) {
    backEnd->drainEvents();
  }
}

bool CaptureDesktop(PresentedFrame& frame) {
  return IsDesktopUiAvailable() && GetDesktopBackEnd()->captureDesktop(frame);
}

}  // namespace platform
