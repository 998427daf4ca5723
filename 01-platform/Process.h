#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// Starting other programs. A program is always started from an argument vector (argv[0] is the program, looked up
// in PATH when it holds no '/'), with the caller's environment and working folder: never through a shell or a
// composed command line, so no text of the arguments can change what runs. Texts are UTF-8.

using ProcessId = int;

class IProcessLauncher {
 public:
  virtual ~IProcessLauncher() = default;
  // Starts the program; nothing when it could not be started (not found, not executable, no resources).
  virtual std::optional<ProcessId> Start(const std::vector<std::string>& argv) = 0;
  // Waits until the process ends and returns its exit status (128 + the signal when a signal ended it; -1 when
  // the process cannot be waited for).
  virtual int Wait(ProcessId pid) = 0;
  // The process goes on alone; it is reaped when it ends, so it never lingers as a zombie.
  virtual void Detach(ProcessId pid) = 0;
};

std::optional<ProcessId> StartProcess(const std::vector<std::string>& argv);
int WaitForProcess(ProcessId pid);
void DetachProcess(ProcessId pid);

// Ends a process at once (SIGKILL). Tests use it to stand for a crash.
void KillProcess(ProcessId pid);

// Installs a launcher (tests record what would run); nullptr restores the real one. Returns the previous one.
IProcessLauncher* SetProcessLauncher(IProcessLauncher* launcher);

}  // namespace platform
