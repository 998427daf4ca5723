#pragma once

namespace platform::gtk {

// Starts GTK once per process; false when no display can be opened. GTK is told to leave the locale alone, so
// numbers keep their "C" form ("1.00") in everything the program writes.
bool EnsureGtkStarted();

// Lets GTK finish pending work (a destroyed dialog disappears from the screen).
void DrainGtkEvents();

}  // namespace platform::gtk
