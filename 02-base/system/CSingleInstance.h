#pragma once

#include <memory>
#include <string>

namespace platform {
class InstanceListener;
class InstanceLock;
}  // namespace platform

// The guard both programs take at start-up, so that the game and the settings tool never run at the same time.
// The lock is named after the program's full path with every one-byte '\' replaced by '+'. The destructor frees it.
class CSingleInstance {
 public:
  CSingleInstance();
  ~CSingleInstance();
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // Takes the lock of that name. When another process holds it, asks that process to show and bring forward its
  // visible window of the class (when its program file has the title of programPath); while this one holds it,
  // later starts can ask the same. The caller goes on when IsAcquired; otherwise it quits, telling the user only
  // when no running instance was brought forward.
  void Acquire(const char* name, const char* programPath, const char* windowClass);

  bool IsAcquired() const { return acquired_; }
  bool HasActivatedOther() const { return activatedOther_; }

 private:
  std::unique_ptr<platform::InstanceLock> lock_;
  // Declared after the lock, so that it closes first.
  std::unique_ptr<platform::InstanceListener> listener_;
  bool acquired_ = false;
  bool activatedOther_ = false;
};

// The lock name: the name cut to 511 bytes with every one-byte '\' as '+' (trail bytes of two-byte characters
// are left alone).
std::string MakeInstanceLockName(const char* name);
