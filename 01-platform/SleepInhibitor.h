#pragma once

#include <string_view>

namespace platform {

// Keeps the computer from being suspended while held: on the desktop a "sleep" inhibitor lock of the login
// manager (logind), asked for over the system bus. Without a system bus or a login manager nothing can be held
// and the computer sleeps as its own settings say. Main thread only.
class ISleepInhibitor {
 public:
  virtual ~ISleepInhibitor() = default;
  // Takes the inhibitor, naming the program and the reason (Shift-JIS); true when it is held. Holding twice is
  // holding once.
  virtual bool Hold(std::string_view who, std::string_view why) = 0;
  virtual void Release() = 0;
  virtual bool IsHeld() const = 0;
};

// The inhibitor of the run: the one a test installed, else the login manager's while the desktop is available,
// else one that only records.
ISleepInhibitor& GetSleepInhibitor();
// Installs an inhibitor (nullptr returns to the platform's own) and returns the previous one.
ISleepInhibitor* SetSleepInhibitor(ISleepInhibitor* inhibitor);

// The recording inhibitor of headless runs and tests.
class HeadlessSleepInhibitor : public ISleepInhibitor {
 public:
  bool Hold(std::string_view, std::string_view) override {
    held_ = true;
    return true;
  }
  void Release() override { held_ = false; }
  bool IsHeld() const override { return held_; }

 private:
  bool held_ = false;
};

// Installs a recording inhibitor for the lifetime of the object and restores the previous one.
class ScopedHeadlessSleepInhibitor : public HeadlessSleepInhibitor {
 public:
  ScopedHeadlessSleepInhibitor() : previous_(SetSleepInhibitor(this)) {}
  ~ScopedHeadlessSleepInhibitor() override { SetSleepInhibitor(previous_); }
  ScopedHeadlessSleepInhibitor(const ScopedHeadlessSleepInhibitor&) = delete;
  ScopedHeadlessSleepInhibitor& operator=(const ScopedHeadlessSleepInhibitor&) = delete;

 private:
  ISleepInhibitor* previous_;
};

}  // namespace platform
