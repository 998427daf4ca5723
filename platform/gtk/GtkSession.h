#pragma once

#include "platform/WindowSystem.h"

namespace platform::gtk {

// Starts GTK once per process; false when no display can be opened. GTK is told to leave the locale alone, so
// numbers keep their "C" form ("1.00") in everything the program writes.
bool EnsureGtkStarted();

// True once GTK has started (nothing is started by asking).
bool IsGtkStarted();

// Lets GTK finish pending work (a destroyed dialog disappears from the screen).
void DrainGtkEvents();

// Reads the root window's pixels.
bool CaptureGtkDesktop(PresentedFrame& frame);

}  // namespace platform::gtk
