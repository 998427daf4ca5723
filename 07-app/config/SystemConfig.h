#pragma once

#include <string>
#include <string_view>

#include "02-base/startup/CGlobalInit.h"

class CPath;

// The settings that belong to the computer rather than to the story, kept in "Config.ini" in the system-data
// folder. One process-wide instance (GetSystemConfig) exists in each program.
class CSystemConfig {
 public:
  CSystemConfig() { Reset(); }
  virtual ~CSystemConfig() = default;
  CSystemConfig(const CSystemConfig&) = default;
  CSystemConfig& operator=(const CSystemConfig&) = default;

  // Every field to its default; the process-wide MMX and SSE flags are not touched.
  void Reset();

  bool operator==(const CSystemConfig&) const = default;

  int PosX;  // -10000: no position stored
  int PosY;
  int Width;
  int Height;
  int BaseFPS;
  bool IsSyncReflesh;
  bool IsCancelScreenSave;
  bool IsCancelSleep;
  bool IsCancelMonitorOff;
  bool IsDiagnosis;
  bool IsAutoPause;
  bool IsAutoMute;
  bool IsValidExitDialog;
  // The MMX and SSE choices mean something only in a copy edited by the settings dialog; the live values are the
  // process-wide flags ::IsUseMMX and ::IsUseSSE.
  bool IsUseMMX;
  bool IsUseSSE;
  bool IsReadyable;
  bool IsSyncable;
  bool IsHideCursor;
  bool IsLockWindowSize;
  bool IsAntiText;
  bool IsPlayMovie;
  bool IsSmoothScreen;
  int ScreenMode;  // 1 window, 2..4 full screen at 16, 24, 32 bits, 5 virtual full screen
  int FullMode;    // the last full-screen mode chosen (2..5), 0 when none
  int FullVirtualMode;
  int FullVirtualX;
  int FullVirtualY;
  int FullVirtualW;
  int FullVirtualH;
  bool IsUseSound;
  bool IsNoiseCut;
  bool IsPlaySE;
  bool IsPlayVoice;
  bool IsPlayBGM;
  bool IsPlaySystem;
  int SEVolume;  // percent
  int VoiceVolume;
  int BGMVolume;
  int SystemVolume;
};

inline constexpr int kNoWindowPosition = -10000;

CSystemConfig& GetSystemConfig();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kSystemConfigGlobal;

// Clamps the record in place to the ranges of its settings.
void ValidateSystemConfig(CSystemConfig& config);

// The text of "Config.ini" for the record (MMX and SSE from the process-wide flags), and the reading of such a
// text into a record (reset first; MMX and SSE into the process-wide flags; validated last). Malformed text never
// fails: unknown keys are skipped, bad values read as 0 or false and are clamped.
std::string FormatSystemConfig(const CSystemConfig& config);
void ParseSystemConfig(std::string_view text, CSystemConfig& config);

// Reads "Config.ini" into the process-wide record: 0 read (also when empty or partly usable), 1 loading failed.
int ReadSystemConfig(const CPath& path);
// Validates and writes the process-wide record: 0 written; otherwise the failure was reported through the
// save-error box and the old file is left as it was.
int WriteSystemConfig(const CPath& path);

// A start that cannot take the stored screen mode (a full screen of a depth this display lacks) runs in another
// (the window) for that run only: WriteSystemConfig goes on writing the stored mode while the live one is still the
// run's, until a mode is chosen during the run. Reading the file forgets it too.
void KeepStoredScreenMode(int storedMode, int runMode);
void ForgetStoredScreenMode();

// Takes a record edited by the settings dialog into the live instance and notifies the main window of each change.
void ApplySystemConfig(const CSystemConfig& edited);

// Clamp, and when the value differs store and notify.
void SetBaseFPS(int fps);
void SetSEVolume(int volume);
void SetVoiceVolume(int volume);
void SetBGMVolume(int volume);
void SetSystemVolume(int volume);
