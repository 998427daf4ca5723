#include "01-platform/SleepInhibitor.h"

#include "01-platform/DesktopService.h"

namespace platform {

namespace {

// Without a desktop the run only records: a test or a server must not keep the machine awake.
DesktopService<ISleepInhibitor, HeadlessSleepInhibitor, &DesktopBackEnd::sleepInhibitor> gInhibitors;

}  // namespace

ISleepInhibitor& GetSleepInhibitor() { return gInhibitors.Get(); }

ISleepInhibitor* SetSleepInhibitor(ISleepInhibitor* inhibitor) { return gInhibitors.Install(inhibitor); }

}  // namespace platform
