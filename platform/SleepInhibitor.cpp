#include "platform/SleepInhibitor.h"

#include "platform/HeadlessRun.h"
#include "platform/dbus/LogindSleepInhibitor.h"

namespace platform {

namespace {

ISleepInhibitor* gInstalled = nullptr;

}  // namespace

ISleepInhibitor& GetSleepInhibitor() {
  if (gInstalled != nullptr) {
    return *gInstalled;
  }
  static HeadlessSleepInhibitor headless;
  static LogindSleepInhibitor logind;
  if (IsHeadlessRun()) {
    return headless;
  }
  return logind;
}

ISleepInhibitor* SetSleepInhibitor(ISleepInhibitor* inhibitor) {
  ISleepInhibitor* previous = gInstalled;
  gInstalled = inhibitor;
  return previous;
}

}  // namespace platform
