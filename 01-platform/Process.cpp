/*
 * Starts, waits for, detaches and kills child processes. Start, wait and detach go to the
 * installed launcher if there is one, else to the POSIX calls here. The launcher is looked up anew
 * on each call, so a process id should go back to the launcher that gave it out. The launcher is
 * not owned and must outlive its installation.
 */
#include "01-platform/Process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform {

namespace {

std::atomic<IProcessLauncher*> gLauncher{nullptr};

std::optional<ProcessId> SpawnReal(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) {
    return std::nullopt;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) {
    args.push_back(const_cast<char*>(arg.c_str()));
  }
  // The spawn call finds the end of the arguments by this null. The other pointers refer to the
  // caller's strings, which stay in place until the call returns.
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
    return std::nullopt;
  }
  return pid;
}

int WaitReal(ProcessId pid) {
  int status = 0;
  pid_t result;
  // A signal handled by this program can interrupt the wait although the child still runs, so it
  // is retried.
  do {
    result = waitpid(pid, &status, 0);
  } while (result < 0 && errno == EINTR);
  if (result < 0) {
    return -1;
  }
  if (WIFEXITED(status)) {
    return WEXITSTATUS(status);
  }
  if (WIFSIGNALED(status)) {
    // A child ended by SIGKILL (9) gives 137, as shells report it.
    return 128 + WTERMSIG(status);
  }
  return -1;
}

}  // namespace

std::optional<ProcessId> StartProcess(const std::vector<std::string>& argv) {
  if (IProcessLauncher* launcher = gLauncher.load(std::memory_order_acquire)) {
    return launcher->Start(argv);
  }
  return SpawnReal(argv);
}

int WaitForProcess(ProcessId pid) {
  if (IProcessLauncher* launcher = gLauncher.load(std::memory_order_acquire)) {
    return launcher->Wait(pid);
  }
  return WaitReal(pid);
}

void DetachProcess(ProcessId pid) {
  if (IProcessLauncher* launcher = gLauncher.load(std::memory_order_acquire)) {
    launcher->Detach(pid);
    return;
  }
  // A waiting thread per started program reaps it; such programs are started a few times per run at most. Without
  // a thread the child is left to be reaped when the program ends.
  try {
    std::thread([pid] { WaitReal(pid); }).detach();
  } catch (const std::system_error&) {
  }
}

void KillProcess(ProcessId pid) {
  // kill treats 0 and negative ids as process groups; 0 would hit the caller's own group. A killed
  // child still has to be waited for or detached.
  if (pid > 0) {
    kill(pid, SIGKILL);
  }
}

IProcessLauncher* SetProcessLauncher(IProcessLauncher* launcher) {
  return gLauncher.exchange(launcher, std::memory_order_acq_rel);
}

}  // namespace platform
