/*
 * Forwards the script engine's questions and requests to the configuration, the window, the
 * display records and the application. Apart from the pointer to the services it replaced, the
 * object keeps no state, so each answer is looked up at the moment of the call. Construction
 * installs the object and destruction puts the former services back, so nested objects must be
 * destroyed in the reverse order of their creation.
 */
#include "07-app/ScriptServices.h"

#include "01-platform/WindowSystem.h"
#include "07-app/Application.h"
#include "07-app/CursorPosition.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/diagnosis/Diagnosis.h"
#include "07-app/game/GameClock.h"
#include "07-app/game/ScreenModes.h"

// SetScriptEngineServices hands back the installation it replaces, which the destructor needs.
CAppScriptServices::CAppScriptServices() : previous_(SetScriptEngineServices(this)) {}

CAppScriptServices::~CAppScriptServices() { SetScriptEngineServices(previous_); }

bool CAppScriptServices::IsMoviePlaying() const { return GetGameTimeFlags().moviePlaying; }

bool CAppScriptServices::IsSoundSync() const { return GetGameTimeFlags().soundSync; }

bool CAppScriptServices::IsFullModeAvailable(int bitsPerPixel) const {
  const CDisplayCapabilities& capabilities = GetDisplayCapabilities();
  switch (bitsPerPixel) {
    case 16:
      return capabilities.full16;
    case 24:
      return capabilities.full24;
    case 32:
      return capabilities.full32;
    default:
      // Any depth other than 16, 24 or 32 counts as unavailable rather than as an error.
      return false;
  }
}

int CAppScriptServices::GetVolume(EVolume volume) const {
  const CSystemConfig& config = GetSystemConfig();
  switch (volume) {
    case EVolume::kSE:
      return config.SEVolume;
    case EVolume::kBGM:
      return config.BGMVolume;
    case EVolume::kVoice:
      return config.VoiceVolume;
    case EVolume::kSystem:
      return config.SystemVolume;
  }
  // Reached only by a value outside the four kinds, which reads as silent.
  return 0;
}

// Goes through the setter functions instead of writing the configuration fields directly, as
// StoreScreenMode does. A kind outside the four is ignored.
void CAppScriptServices::SetVolume(EVolume volume, int value) {
  switch (volume) {
    case EVolume::kSE:
      SetSEVolume(value);
      return;
    case EVolume::kBGM:
      SetBGMVolume(value);
      return;
    case EVolume::kVoice:
      SetVoiceVolume(value);
      return;
    case EVolume::kSystem:
      SetSystemVolume(value);
      return;
  }
}

int CAppScriptServices::GetScreenMode() const { return GetSystemConfig().ScreenMode; }

int CAppScriptServices::GetFullMode() const { return GetSystemConfig().FullMode; }

// Only records the two values; the notice of a new mode is the separate PostScreenModeChange,
// which in turn does not write these fields here.
void CAppScriptServices::StoreScreenMode(int screenMode, int fullMode) {
  CSystemConfig& config = GetSystemConfig();
  config.ScreenMode = screenMode;
  config.FullMode = fullMode;
}

void CAppScriptServices::PostScreenModeChange(int screenMode) { PostConfigChange(kChangeScreenMode, screenMode); }

bool CAppScriptServices::IsSoundAvailable() const { return SoundAvailable; }

void CAppScriptServices::GetCursorPosLogical(std::int32_t& x, std::int32_t& y) const {
  // The leading :: is needed because the member of the same name hides the free function.
  const platform::ScreenPoint point = ::GetCursorPosLogical();
  x = point.x;
  y = point.y;
}

bool CAppScriptServices::IsAsyncKeyDown(int virtualKey) const {
  return platform::GetWindowSystem().IsKeyDown(virtualKey);
}

// The window's flag is on while the last input came from the keyboard. Without a current window
// the answer is false, as in IsWindowActive.
bool CAppScriptServices::IsKeyOperation() const {
  const CWindow* window = GetCurrentWindow();
  return window != nullptr && window->GetFlag();
}

bool CAppScriptServices::IsWindowActive() const {
  const CWindow* window = GetCurrentWindow();
  return window != nullptr && window->IsActive();
}

bool CAppScriptServices::IsAutoPause() const { return GetSystemConfig().IsAutoPause; }

// Only turns the application's running state off and destroys nothing here; without an application
// the request is dropped.
void CAppScriptServices::RequestQuit() {
  if (CApplication* application = GetCurrentApplication()) {
    application->SetRunning(false);
  }
}
