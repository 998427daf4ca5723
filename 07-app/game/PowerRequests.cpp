/*
 * Translates the power settings into one screen saver switch and one sleep hold on the platform.
 * An object whose Apply never ran leaves both untouched when it is destroyed.
 */
#include "07-app/game/PowerRequests.h"

#include "01-platform/CodePage.h"
#include "01-platform/SleepInhibitor.h"
#include "01-platform/WindowSystem.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/game/GameDescription.h"

CPowerRequests::~CPowerRequests() {
  if (applied_) {
    platform::GetWindowSystem().AllowScreenSaver(true);
    platform::GetSleepInhibitor().Release();
  }
}

void CPowerRequests::Apply(const CSystemConfig& config) {
  applied_ = true;
  // Either setting alone holds the screen saver back; it is allowed only while both are off.
  platform::GetWindowSystem().AllowScreenSaver(!config.IsCancelScreenSave && !config.IsCancelMonitorOff);
  platform::ISleepInhibitor& sleep = platform::GetSleepInhibitor();
  // The hold is taken only when none is held, so calling Apply repeatedly does not stack holds.
  if (!config.IsCancelSleep) {
    sleep.Release();
  } else if (!sleep.IsHeld()) {
    const CGameDescription* description = GetCurrentGameDescription();
    // The settings page's own words tell the player why the computer stays awake.
    sleep.Hold(description != nullptr ? description->productTitle : std::string(),
               platform::Utf8ToCp932("自動的にサスペンドが行われないようにする"));
  }
}
