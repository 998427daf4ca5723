#pragma once

#include "01-platform/SleepInhibitor.h"

namespace platform {

// The login manager's "sleep" inhibitor lock ("block" mode): org.freedesktop.login1.Manager.Inhibit on the system
// bus answers with a file descriptor, and the lock lasts while that descriptor is open.
class LogindSleepInhibitor : public ISleepInhibitor {
 public:
  LogindSleepInhibitor() = default;
  ~LogindSleepInhibitor() override { Release(); }
  LogindSleepInhibitor(const LogindSleepInhibitor&) = delete;
  LogindSleepInhibitor& operator=(const LogindSleepInhibitor&) = delete;

  bool Hold(std::string_view who, std::string_view why) override;
  void Release() override;
  bool IsHeld() const override { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform
