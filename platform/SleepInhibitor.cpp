#include "platform/SleepInhibitor.h"

#include "platform/DesktopService.h"

namespace platform {

namespace {

// Without a desktop the run only records: a test or a server must not keep the machine awake.
DesktopService<ISleepInhibitor, HeadlessSleepInhibitor, &DesktopBackEnd::sleepInhibitor> gInhibitors;

}  // namespace

ISleepInhibitor& GetSleepInhibitor() { return gInhibitors.Get(); }

ISleepInhibitor* SetSleepInhibitor(ISleepInhibitor* inhibitor) { return gInhibitors.Install(inhibitor); }

}  // namespace platform
