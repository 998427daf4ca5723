#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A lock shared between processes, named by a Shift-JIS text, that stands for a named mutex: a lock file in
// $XDG_RUNTIME_DIR/moonquill (else the user's cache folder) held with flock. Whoever takes it first holds it until
// it releases it or ends; the system frees it when the holder dies, whatever the way.
class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Result { kAcquired, kHeldElsewhere, kFailed };
  // Releases a lock held from an earlier call, then tries to take the lock of that name without waiting.
  Result Acquire(std::string_view name);
  void Release();
  bool IsHeld() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// The lock file's name for a lock name: the name in UTF-8 with '/' as '+' (both are separators in the names the
// engine gives), plus ".lock"; a name too long for a file name, or not convertible, becomes a hash of its bytes.
std::string InstanceLockFileName(std::string_view name);
// The same rule for another file beside the lock: the suffix in place of ".lock", hashed when the name with its
// suffix would pass maxLength bytes.
std::string InstanceFileName(std::string_view name, std::string_view suffix, std::size_t maxLength);

// The folder of the lock files (created when missing); nothing when no folder can be made.
std::optional<std::string> InstanceLockFolder();

}  // namespace platform
