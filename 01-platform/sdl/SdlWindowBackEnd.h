#pragma once

namespace platform {

// Makes SDL2 the desktop's game window, input, presentation and sound device, and ALSA's mixer the system's volume
// controls (the programs that open a window call this at start-up; a headless run still gets the headless ones).
void InstallSdlWindowBackEnd();

}  // namespace platform
