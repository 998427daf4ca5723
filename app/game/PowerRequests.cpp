/*
 * Turns the power settings into requests to the platform and withdraws them at destruction, but
 * only if Apply has run.
 */
#include "app/game/PowerRequests.h"

#include "app/config/SystemConfig.h"
#include "app/game/GameDescription.h"
#include "platform/CodePage.h"
#include "platform/SleepInhibitor.h"
#include "platform/WindowSystem.h"

CPowerRequests::~CPowerRequests() {
  if (applied_) {
    platform::GetWindowSystem().AllowScreenSaver(true);
    platform::GetSleepInhibitor().Release();
  }
}

void CPowerRequests::Apply(const CSystemConfig& config) {
  applied_ = true;
  // Either flag is enough to block the screen saver.
  platform::GetWindowSystem().AllowScreenSaver(!config.IsCancelScreenSave && !config.IsCancelMonitorOff);
  platform::ISleepInhibitor& sleep = platform::GetSleepInhibitor();
  // Checking IsHeld lets Apply run repeatedly without taking a second hold.
  if (!config.IsCancelSleep) {
    sleep.Release();
  } else if (!sleep.IsHeld()) {
    const CGameDescription* description = GetCurrentGameDescription();
    // The settings page's own words tell the player why the computer stays awake.
    sleep.Hold(description != nullptr ? description->productTitle : std::string(),
               platform::Utf8ToCp932("自動的にサスペンドが行われないようにする"));
  }
}
