#pragma once

#include <string>
#include <vector>

#include "01-platform/WindowHandle.h"

class CPath;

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
// The services installed now, so that one part of the shell can fill in its entries and keep the others.
const ShellServices& GetShellServices();

platform::WindowHandle GetMainWindowHandle();

// Sets the error-shown flag, then invalidates the main window so that it repaints behind a terminating box.
void InvalidateMainWindow();

// The build tag for support codes: the current game description's, or "?" when none is current.
std::string GetCurrentBuildTag();

// Kernel path settings, true until the settings file is read.
extern bool IsUseMMX;
extern bool IsUseSSE;

// Starting programs. A command line is split into arguments by one rule (SplitCommandLine) and the program is
// started from them, never through a shell. Texts are Shift-JIS.

// The first word, or the text inside a leading pair of double quotes, is the program; the rest is split at blanks
// outside double quotes, the quotes themselves dropped. An unclosed quote runs to the end.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

// Starts the program of the command line; with wait, waits until it ends. 0 when it started, 1 when it could not.
int RunProgram(const std::string& commandLine, bool wait);

// Opens the argument (a web address) with the user's preferred program (xdg-open); the program name, which names
// the Windows program registered for the job, is not needed. 0 when started, 1 otherwise.
int RunRegisteredProgram(const std::string& programName, const std::string& argument);

// Opens the file (an engine path) with the user's preferred program for its type (xdg-open). The options, meant
// for a Windows program found through the file-type registry, have no place on that command line. 0 when started,
// 1 when it could not be (also for a path that names nothing here).
int OpenWithAssociatedProgram(const std::string& file, const std::string& options);

// Shows the folder in the user's file manager (xdg-open). 0 when started, 1 otherwise.
int OpenFolderInExplorer(const CPath& folder);
