#pragma once

// Installs the sub-screens the in-game screen pushes over itself (save, load, back log, config) and the back log's
// measuring, which the play's back-log store asks when it adds an entry.
void InstallSubScreens();
