/*
 * Keeps the machine's settings record in step with its text file and with the running program. One
 * table of rows names each setting with its default and range, and resetting, validating,
 * formatting and parsing all walk that table. Changes made during the run go through small setters
 * that clamp, store and then notify, but only when a value really differs. A screen mode that
 * applies to one run only is held beside the record and swapped back in at writing time. The
 * record must have been constructed by its start-up row before any of these functions asks for it.
 */
#include "07-app/config/SystemConfig.h"

#include <string_view>

#include "02-base/startup/CGlobalSlot.h"
#include "02-base/system/ShellServices.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/ConfigFields.h"
#include "07-app/config/ConfigFile.h"
#include "07-app/config/ConfigText.h"

namespace {

// Code place of the save-error report of "Config.ini".
constexpr int kSystemConfigSourceId = 20440;
constexpr int kSystemConfigWriteLine = 459;

using SystemRow = ConfigRow<CSystemConfig>;

// "Config.ini" in file order. The MMX and SSE lines hold the process-wide flags; the record's fields are only the
// choices of an edited copy.
constexpr SystemRow kSystemRows[] = {
    SystemRow::Line("// System Config"),
    SystemRow::Int("PosX", &CSystemConfig::PosX, kNoWindowPosition),
    SystemRow::Int("PosY", &CSystemConfig::PosY, kNoWindowPosition),
    SystemRow::Int("Width", &CSystemConfig::Width, 800, Clamped(0, 65535)),
    SystemRow::Int("Height", &CSystemConfig::Height, 600, Clamped(0, 65535)),
    SystemRow::Flag("IsSyncReflesh", &CSystemConfig::IsSyncReflesh, false),
    SystemRow::Flag("IsCancelScreenSave", &CSystemConfig::IsCancelScreenSave, true),
    SystemRow::Flag("IsCancelSleep", &CSystemConfig::IsCancelSleep, true),
    SystemRow::Flag("IsCancelMonitorOff", &CSystemConfig::IsCancelMonitorOff, true),
    SystemRow::Flag("IsDiagnosis", &CSystemConfig::IsDiagnosis, true),
    SystemRow::Flag("IsAutoPause", &CSystemConfig::IsAutoPause, true),
    SystemRow::Flag("IsAutoMute", &CSystemConfig::IsAutoMute, false),
    // The frame rates the timer offers: 15, 30, 45 and 60.
    SystemRow::Int("BaseFPS", &CSystemConfig::BaseFPS, 60, ClampedToSteps(1, 60, 15)),
    SystemRow::Flag("IsValidExitDialog", &CSystemConfig::IsValidExitDialog, true),
    SystemRow::GlobalFlag("IsUseMMX", &CSystemConfig::IsUseMMX, &::IsUseMMX, true),
    SystemRow::GlobalFlag("IsUseSSE", &CSystemConfig::IsUseSSE, &::IsUseSSE, true),
    SystemRow::Flag("IsReadyable", &CSystemConfig::IsReadyable, true),
    SystemRow::Flag("IsSyncable", &CSystemConfig::IsSyncable, true),
    SystemRow::Flag("IsHideCursor", &CSystemConfig::IsHideCursor, false),
    SystemRow::Flag("IsLockWindowSize", &CSystemConfig::IsLockWindowSize, true),
    SystemRow::Line(""),
    SystemRow::Line("// Graphic Config"),
    SystemRow::Flag("IsAntiText", &CSystemConfig::IsAntiText, true),
    SystemRow::Flag("IsPlayMovie", &CSystemConfig::IsPlayMovie, true),
    SystemRow::Flag("IsSmoothScreen", &CSystemConfig::IsSmoothScreen, true),
    SystemRow::Line(""),
    SystemRow::Line("// Sound Config"),
    SystemRow::Flag("IsUseSound", &CSystemConfig::IsUseSound, true),
    SystemRow::Flag("IsNoiseCut", &CSystemConfig::IsNoiseCut, true),
    SystemRow::Flag("IsPlaySE", &CSystemConfig::IsPlaySE, true),
    SystemRow::Flag("IsPlayVoice", &CSystemConfig::IsPlayVoice, true),
    SystemRow::Flag("IsPlaySystem", &CSystemConfig::IsPlaySystem, true),
    SystemRow::Flag("IsPlayBGM", &CSystemConfig::IsPlayBGM, true),
    SystemRow::Int("SEVolume", &CSystemConfig::SEVolume, 100, Clamped(0, 100)),
    SystemRow::Int("VoiceVolume", &CSystemConfig::VoiceVolume, 100, Clamped(0, 100)),
    SystemRow::Int("SystemVolume", &CSystemConfig::SystemVolume, 100, Clamped(0, 100)),
    SystemRow::Int("BGMVolume", &CSystemConfig::BGMVolume, 100, Clamped(0, 100)),
    SystemRow::Line(""),
    SystemRow::Line("// Screen Config"),
    SystemRow::Int("ScreenMode", &CSystemConfig::ScreenMode, 1, ElseDefault(1, 5)),
    // The last full-screen mode chosen, 0 when none.
    SystemRow::Int("FullMode", &CSystemConfig::FullMode, 0, ElseDefault(2, 5)),
    SystemRow::Int("FullVirtualMode", &CSystemConfig::FullVirtualMode, 1, ElseDefault(1, 5)),
    SystemRow::Int("FullVirtualX", &CSystemConfig::FullVirtualX, 0, Clamped(-32768, 32767)),
    SystemRow::Int("FullVirtualY", &CSystemConfig::FullVirtualY, 0, Clamped(-32768, 32767)),
    SystemRow::Int("FullVirtualW", &CSystemConfig::FullVirtualW, 800, Clamped(0, 32767)),
    SystemRow::Int("FullVirtualH", &CSystemConfig::FullVirtualH, 600, Clamped(0, 32767)),
};

// Stores a flag or value of the live record and notifies when it changed.
void ChangeFlag(bool& live, bool edited, int code) {
  // Equal values send nothing, so applying an unchanged record is silent here. The store comes
  // before the message, so a receiver that reads the record already finds the new value.
  if (live != edited) {
    live = edited;
    SendConfigChange(code, edited ? 1 : 0);
  }
}

// The caller clamps first: the comparison must see the final value. With a live volume of 100, a
// request for 150 arrives here as 100 and sends nothing.
void ChangeInt(int& live, int value, int code) {
  if (live != value) {
    live = value;
    SendConfigChange(code, value);
  }
}

}  // namespace

// The constructor relies on this pass, because the fields have no initialisers of their own. A
// field added to the class needs a row in the table; without one it stays indeterminate after
// construction and is also missing from the file.
void CSystemConfig::Reset() { ResetConfigRows<CSystemConfig>(*this, kSystemRows, ConfigReset::kAll); }

namespace {

// constinit fixes the slot at compile time, so it does not depend on the order in which other
// files' statics are initialised. The record inside it is constructed later, through the row
// below.
constinit CGlobalSlot<CSystemConfig> gSystemConfig;

}  // namespace

constinit const CGlobalInit kSystemConfigGlobal = GlobalSlotInit<gSystemConfig>("system settings record");

CSystemConfig& GetSystemConfig() { return gSystemConfig.Get(); }

// Works by the same rows that format and parse, so a range changed in the table takes effect for
// reading and writing together. No change message is sent from here, even when a live value moves.
void ValidateSystemConfig(CSystemConfig& config) { ValidateConfigRows<CSystemConfig>(config, kSystemRows); }

// The rows are written in table order, headings and blank lines included, so moving a row moves
// its line in the file.
std::string FormatSystemConfig(const CSystemConfig& config) {
  std::string out;
  FormatConfigRows<CSystemConfig>(config, kSystemRows, out);
  return out;
}

void ParseSystemConfig(std::string_view text, CSystemConfig& config) {
  // Settings the text does not mention keep the defaults given here, which lets a file with only a
  // few of the keys load fully.
  config.Reset();
  ReadConfigEntries(text, [&config](const std::string& key, CScriptLexer& lexer) {
    return ReadConfigRow<CSystemConfig>(key, lexer, config, kSystemRows);
  });
  // Comes after the last entry because the rows' ranges are enforced in this pass: a SEVolume of
  // 150 in the text ends up as 100.
  ValidateSystemConfig(config);
}

namespace {

// The screen mode the file keeps while the run uses another (its run mode); 0 when the file takes the live one.
constinit int gStoredScreenMode = 0;
// Has a meaning only while gStoredScreenMode is not 0.
constinit int gRunScreenMode = 0;

}  // namespace

void KeepStoredScreenMode(int storedMode, int runMode) {
  gStoredScreenMode = storedMode;
  gRunScreenMode = runMode;
}

// Clearing the stored mode is enough, since WriteSystemConfig tests it before it looks at the run
// mode.
void ForgetStoredScreenMode() { gStoredScreenMode = 0; }

int ReadSystemConfig(const CPath& path) {
  // Done before loading, so a mode kept from an earlier start is dropped even when the file cannot
  // be read.
  ForgetStoredScreenMode();
  CSystemConfig& config = GetSystemConfig();
  // ParseSystemConfig resets again, but this call serves the failure path: when loading returns an
  // error, the live record holds defaults instead of whatever it held before.
  config.Reset();
  std::string text;
  if (LoadConfigText(path, text) != 0) {
    return 1;
  }
  ParseSystemConfig(text, config);
  return 0;
}

int WriteSystemConfig(const CPath& path) {
  CSystemConfig& config = GetSystemConfig();
  // Validates the live record itself, not just the copy, so saving can bring values of the running
  // program back into range.
  ValidateSystemConfig(config);
  // The kept screen mode is put into a copy, because the live record must go on telling the mode
  // that is really in use.
  CSystemConfig written = config;
  // With stored mode 4 and run mode 1, a live mode of 1 writes 4. Once the live mode is 5 the
  // comparison fails and 5 is written.
  if (gStoredScreenMode != 0 && config.ScreenMode == gRunScreenMode) {
    written.ScreenMode = gStoredScreenMode;
  }
  return SaveConfigText(path, FormatSystemConfig(written), kSystemConfigSourceId, kSystemConfigWriteLine);
}

void ApplySystemConfig(const CSystemConfig& edited) {
  CSystemConfig& live = GetSystemConfig();
  // Position and size are stored without any change message, unlike the settings further down.
  live.PosX = edited.PosX;
  live.PosY = edited.PosY;
  live.Width = edited.Width;
  live.Height = edited.Height;
  // The lower limit here is 1 although the table accepts 0, so an edited width of 0 becomes 1.
  ClampInt(live.Width, 1, 65535);
  ClampInt(live.Height, 1, 65535);
  SetBaseFPS(edited.BaseFPS);

  ChangeFlag(live.IsSyncReflesh, edited.IsSyncReflesh, kChangeSyncReflesh);
  ChangeFlag(live.IsCancelScreenSave, edited.IsCancelScreenSave, kChangeCancelScreenSave);
  ChangeFlag(live.IsCancelSleep, edited.IsCancelSleep, kChangeCancelSleep);
  ChangeFlag(live.IsCancelMonitorOff, edited.IsCancelMonitorOff, kChangeCancelMonitorOff);
  ChangeFlag(live.IsDiagnosis, edited.IsDiagnosis, kChangeDiagnosis);
  ChangeFlag(live.IsAutoPause, edited.IsAutoPause, kChangeAutoPause);
  ChangeFlag(live.IsAutoMute, edited.IsAutoMute, kChangeAutoMute);
  ChangeFlag(live.IsValidExitDialog, edited.IsValidExitDialog, kChangeValidExitDialog);
  ChangeFlag(live.IsPlayMovie, edited.IsPlayMovie, kChangePlayMovie);
  ChangeFlag(live.IsSmoothScreen, edited.IsSmoothScreen, kChangeSmoothScreen);
  ChangeFlag(live.IsHideCursor, edited.IsHideCursor, kChangeHideCursor);
  ChangeFlag(live.IsLockWindowSize, edited.IsLockWindowSize, kChangeLockWindowSize);
  // The target is the process-wide flag, not the field of the live record, which this function
  // leaves alone. The edited copy must therefore carry the real choice in both fields before it
  // gets here.
  ChangeFlag(::IsUseMMX, edited.IsUseMMX, kChangeUseMMX);
  ChangeFlag(::IsUseSSE, edited.IsUseSSE, kChangeUseSSE);
  ChangeFlag(live.IsReadyable, edited.IsReadyable, kChangeReadyable);
  ChangeFlag(live.IsSyncable, edited.IsSyncable, kChangeSyncable);
  ChangeFlag(live.IsAntiText, edited.IsAntiText, kChangeAntiText);

  // The screen settings are posted with PostConfigChange, whereas the flags are sent. The record
  // is complete for each group before its message is posted.
  if (live.ScreenMode != edited.ScreenMode) {
    live.ScreenMode = edited.ScreenMode;
    // Window mode leaves FullMode alone, so the last full-screen choice survives: going from 1 to
    // 4 sets it to 4, and going back to 1 keeps 4. The edited record's own FullMode is not read.
    if (edited.ScreenMode != 1) {
      live.FullMode = edited.ScreenMode;
    }
    PostConfigChange(kChangeScreenMode, edited.ScreenMode);
  }
  if (live.FullVirtualMode != edited.FullVirtualMode) {
    live.FullVirtualMode = edited.FullVirtualMode;
    PostConfigChange(kChangeFullVirtualMode, edited.FullVirtualMode);
  }
  // Both coordinates share one message whose value is 0, so a receiver has to take them from the
  // record. Testing them together avoids two messages for one move. The size below works the same
  // way.
  if (live.FullVirtualX != edited.FullVirtualX || live.FullVirtualY != edited.FullVirtualY) {
    live.FullVirtualX = edited.FullVirtualX;
    live.FullVirtualY = edited.FullVirtualY;
    PostConfigChange(kChangeFullVirtualPos, 0);
  }
  if (live.FullVirtualW != edited.FullVirtualW || live.FullVirtualH != edited.FullVirtualH) {
    live.FullVirtualW = edited.FullVirtualW;
    live.FullVirtualH = edited.FullVirtualH;
    PostConfigChange(kChangeFullVirtualSize, 0);
  }

  ChangeFlag(live.IsUseSound, edited.IsUseSound, kChangeUseSound);
  ChangeFlag(live.IsNoiseCut, edited.IsNoiseCut, kChangeNoiseCut);
  ChangeFlag(live.IsPlaySE, edited.IsPlaySE, kChangePlaySE);
  ChangeFlag(live.IsPlayVoice, edited.IsPlayVoice, kChangePlayVoice);
  ChangeFlag(live.IsPlayBGM, edited.IsPlayBGM, kChangePlayBGM);
  ChangeFlag(live.IsPlaySystem, edited.IsPlaySystem, kChangePlaySystem);

  // The setters fetch the live record themselves and clamp, so volumes outside 0 to 100 in the
  // edited copy do not reach it.
  SetSEVolume(edited.SEVolume);
  SetVoiceVolume(edited.VoiceVolume);
  SetBGMVolume(edited.BGMVolume);
  SetSystemVolume(edited.SystemVolume);
}

// Limits only the ends of the range. The step of 15 belongs to the table's check, which runs when
// the record is validated.
void SetBaseFPS(int fps) {
  ClampInt(fps, 1, 60);
  ChangeInt(GetSystemConfig().BaseFPS, fps, kChangeBaseFPS);
}

void SetSEVolume(int volume) {
  ClampInt(volume, 0, 100);
  ChangeInt(GetSystemConfig().SEVolume, volume, kChangeSEVolume);
}

void SetVoiceVolume(int volume) {
  ClampInt(volume, 0, 100);
  ChangeInt(GetSystemConfig().VoiceVolume, volume, kChangeVoiceVolume);
}

void SetBGMVolume(int volume) {
  ClampInt(volume, 0, 100);
  ChangeInt(GetSystemConfig().BGMVolume, volume, kChangeBGMVolume);
}

void SetSystemVolume(int volume) {
  ClampInt(volume, 0, 100);
  ChangeInt(GetSystemConfig().SystemVolume, volume, kChangeSystemVolume);
}
