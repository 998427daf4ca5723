#pragma once

#include <string>

#include "platform/WindowHandle.h"

// What the foundation library needs of the application shell, which fills these in when it starts. The foundation
// never depends on the shell itself.
struct ShellServices {
  // The current application's main window, or null when none is current.
  platform::WindowHandle (*getMainWindowHandle)() = nullptr;
  // Repaints the window's whole client area without erasing; null means every window.
  void (*invalidateWindow)(platform::WindowHandle window) = nullptr;
  // Build tag of the current game description, or null when no description is current.
  const char* (*getBuildTag)() = nullptr;
};

// Installs the shell's services (an empty record removes them).
void InstallShellServices(const ShellServices& services);

platform::WindowHandle GetMainWindowHandle();

// Sets the error-shown flag, then invalidates the main window so that it repaints behind a terminating box.
void InvalidateMainWindow();

// The build tag for support codes: the current game description's, or "?" when none is current.
std::string GetCurrentBuildTag();

// Kernel path settings, true until the settings file is read.
extern bool IsUseMMX;
extern bool IsUseSSE;
