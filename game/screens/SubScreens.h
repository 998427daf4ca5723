#pragma once

// Installs the sub-screens the in-game screen pushes over itself: the save and load screens and the config screen.
// The back-log screen is not among them yet (the in-game screen then returns as if it had closed at once).
void InstallSubScreens();
