#pragma once

#include <memory>
#include <string>

#include "platform/WindowHandle.h"

namespace platform {
class InstanceLock;
}

// The guard both programs take at start-up, so that the game and the settings tool never run at the same time.
// The lock is named after the program's full path with every one-byte '\' replaced by '+'. The destructor frees it.
class CSingleInstance {
 public:
  CSingleInstance();
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // Takes the lock of that name. When another process holds it, looks for its window and brings a visible one to
  // the front. The caller goes on when IsAcquired; otherwise it quits, telling the user only when no running
  // instance was brought forward.
  void Acquire(const char* name, const char* programPath, const char* windowClass);

  bool IsAcquired() const { return acquired_; }
  bool HasActivatedOther() const { return activatedOther_; }

 private:
  std::unique_ptr<platform::InstanceLock> lock_;
  bool acquired_ = false;
  bool activatedOther_ = false;
};

// The lock name: the name cut to 511 bytes with every one-byte '\' as '+' (trail bytes of two-byte characters
// are left alone).
std::string MakeInstanceLockName(const char* name);

// The window of a running instance of the program, by program file title and window class (either may be empty
// to match any). No window of another process can be raised here: always none.
platform::WindowHandle FindRunningInstance(const char* programPath, const std::string& windowClass);
