#pragma once

#include "01-platform/WindowSystem.h"

namespace platform {

// The desktop side of boxes, dialogs, menus and the clipboard (GTK 3). Each of those services has a headless
// backend too; the desktop one serves while this answers true.

// True when desktop dialogs can be shown: the run is not headless, the toolkit started and its display is there.
bool IsDesktopUiAvailable();

// Lets the toolkit do its pending work: answering other programs' clipboard requests, taking closed dialogs off
// the screen. Cheap when the toolkit never started; the main loop calls it every pass.
void PumpDesktopUiEvents();

// The whole screen as the desktop shows it now (menus and dialogs included). False without a desktop.
bool CaptureDesktop(PresentedFrame& frame);

}  // namespace platform
