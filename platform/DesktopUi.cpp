#include "platform/DesktopUi.h"

#include "platform/HeadlessRun.h"
#include "platform/gtk/GtkSession.h"

namespace platform {

bool IsDesktopUiAvailable() { return !IsHeadlessRun() && gtk::EnsureGtkStarted(); }

void PumpDesktopUiEvents() {
  if (gtk::IsGtkStarted()) {
    gtk::DrainGtkEvents();
  }
}

bool CaptureDesktop(PresentedFrame& frame) { return IsDesktopUiAvailable() && gtk::CaptureGtkDesktop(frame); }

}  // namespace platform
