/*
 * Holds the machine-side settings (window, screen mode, frame rate, power and sound) in one shared
 * record and moves them between that record and a text file. Reading resets, parses and validates;
 * writing validates and then formats. ApplySystemConfig takes an edited copy into the shared
 * record field by field and announces the differences, so listeners react only to what really
 * changed. The MMX and SSE switches are an exception to the pattern: reading, writing and applying
 * work on two global variables, not on the shared record's members of the same name.
 */
#include "app/config/SystemConfig.h"

#include <string_view>

#include "app/config/ConfigChange.h"
#include "app/config/ConfigFields.h"
#include "app/config/ConfigFile.h"
#include "app/config/ConfigText.h"
#include "base/startup/CGlobalSlot.h"
#include "base/system/ShellServices.h"

namespace {

// Code place of the save-error report of "Config.ini".
constexpr int kSystemConfigSourceId = 20440;
constexpr int kSystemConfigWriteLine = 459;

using SystemKeys = ConfigKeys<CSystemConfig>;

// Each name must be spelled as in FormatSystemConfig, since the name alone links a line of the
// file to its member.
constexpr SystemKeys::Key<int> kSystemConfigIntKeys[] = {
    {"BaseFPS", &CSystemConfig::BaseFPS},
    {"PosX", &CSystemConfig::PosX},
    {"PosY", &CSystemConfig::PosY},
    {"Width", &CSystemConfig::Width},
    {"Height", &CSystemConfig::Height},
    {"ScreenMode", &CSystemConfig::ScreenMode},
    {"FullMode", &CSystemConfig::FullMode},
    {"FullVirtualMode", &CSystemConfig::FullVirtualMode},
    {"FullVirtualX", &CSystemConfig::FullVirtualX},
    {"FullVirtualY", &CSystemConfig::FullVirtualY},
    {"FullVirtualW", &CSystemConfig::FullVirtualW},
    {"FullVirtualH", &CSystemConfig::FullVirtualH},
    {"SEVolume", &CSystemConfig::SEVolume},
    {"VoiceVolume", &CSystemConfig::VoiceVolume},
    {"BGMVolume", &CSystemConfig::BGMVolume},
    {"SystemVolume", &CSystemConfig::SystemVolume},
};

// The odd spelling "IsSyncReflesh" is part of the file format: changing it here would leave the
// entry in existing files unrecognised. IsUseMMX and IsUseSSE are left out because
// ParseSystemConfig stores them in globals, which a member pointer cannot reach.
constexpr SystemKeys::Key<bool> kSystemConfigBoolKeys[] = {
    {"IsSyncReflesh", &CSystemConfig::IsSyncReflesh},
    {"IsCancelScreenSave", &CSystemConfig::IsCancelScreenSave},
    {"IsCancelSleep", &CSystemConfig::IsCancelSleep},
    {"IsCancelMonitorOff", &CSystemConfig::IsCancelMonitorOff},
    {"IsDiagnosis", &CSystemConfig::IsDiagnosis},
    {"IsAutoPause", &CSystemConfig::IsAutoPause},
    {"IsAutoMute", &CSystemConfig::IsAutoMute},
    {"IsValidExitDialog", &CSystemConfig::IsValidExitDialog},
    {"IsReadyable", &CSystemConfig::IsReadyable},
    {"IsSyncable", &CSystemConfig::IsSyncable},
    {"IsHideCursor", &CSystemConfig::IsHideCursor},
    {"IsLockWindowSize", &CSystemConfig::IsLockWindowSize},
    {"IsPlayMovie", &CSystemConfig::IsPlayMovie},
    {"IsSmoothScreen", &CSystemConfig::IsSmoothScreen},
    {"IsAntiText", &CSystemConfig::IsAntiText},
    {"IsUseSound", &CSystemConfig::IsUseSound},
    {"IsNoiseCut", &CSystemConfig::IsNoiseCut},
    {"IsPlaySE", &CSystemConfig::IsPlaySE},
    {"IsPlayBGM", &CSystemConfig::IsPlayBGM},
    {"IsPlayVoice", &CSystemConfig::IsPlayVoice},
    {"IsPlaySystem", &CSystemConfig::IsPlaySystem},
};

// Stores a flag or value of the live record and notifies when it changed.
void ChangeFlag(bool& live, bool edited, int code) {
  // The new value is stored before the message goes out, so a listener that reads the record sees
  // it. Equal values send nothing, which keeps applying an unedited copy quiet.
  if (live != edited) {
    live = edited;
    SendConfigChange(code, edited ? 1 : 0);
  }
}

// Same rule as for flags, but the message carries the new number itself.
void ChangeInt(int& live, int value, int code) {
  if (live != value) {
    live = value;
    SendConfigChange(code, value);
  }
}

}  // namespace

// Fills in the defaults without notifying anyone. IsUseMMX and IsUseSSE in here are the record's
// own members; the globals of the same name keep their values, so a file without those keys leaves
// the globals as they were.
void CSystemConfig::Reset() {
  // A marker, not a coordinate. ValidateSystemConfig leaves PosX and PosY alone, so the marker is
  // not altered on its way through saving and reading.
  PosX = kNoWindowPosition;
  PosY = kNoWindowPosition;
  Width = 800;
  Height = 600;
  BaseFPS = 60;
  IsSyncReflesh = false;
  IsCancelScreenSave = true;
  IsCancelSleep = true;
  IsCancelMonitorOff = true;
  IsDiagnosis = true;
  IsAutoPause = true;
  IsAutoMute = false;
  IsValidExitDialog = true;
  IsUseMMX = true;
  IsUseSSE = true;
  IsReadyable = true;
  IsSyncable = true;
  IsHideCursor = false;
  IsLockWindowSize = true;
  IsAntiText = true;
  IsPlayMovie = true;
  IsSmoothScreen = true;
  ScreenMode = 1;
  // 0 lies outside the accepted modes 2 to 5 and stands for no remembered mode; ApplySystemConfig
  // fills this in once a ScreenMode other than 1 is chosen.
  FullMode = 0;
  FullVirtualMode = 1;
  FullVirtualX = 0;
  FullVirtualY = 0;
  FullVirtualW = 800;
  FullVirtualH = 600;
  IsUseSound = true;
  IsNoiseCut = true;
  IsPlaySE = true;
  IsPlayVoice = true;
  IsPlayBGM = true;
  IsPlaySystem = true;
  SEVolume = 100;
  VoiceVolume = 100;
  BGMVolume = 100;
  SystemVolume = 100;
}

namespace {

constinit CGlobalSlot<CSystemConfig> gSystemConfig;

}  // namespace

// As with the slot above, this object is fixed at compile time and so does not depend on the order
// in which source files are initialised.
constinit const CGlobalInit kSystemConfigGlobal = GlobalSlotInit<gSystemConfig>("system settings record");

CSystemConfig& GetSystemConfig() { return gSystemConfig.Get(); }

// Brings each checked field into its range in place, without notifying. Sizes, positions and
// volumes move to the nearest limit, while modes and the frame rate fall back to a fixed value.
void ValidateSystemConfig(CSystemConfig& config) {
  ClampInt(config.Width, 0, 65535);
  ClampInt(config.Height, 0, 65535);
  ClampInt(config.BaseFPS, 1, 60);
  // Only four rates are accepted, and any other becomes 60, not the nearest one: 50 passes the
  // clamp and then turns into 60, and so does 10. A rate of 100 is already 60 after the clamp.
  if (config.BaseFPS != 15 && config.BaseFPS != 30 && config.BaseFPS != 45 && config.BaseFPS != 60) {
    config.BaseFPS = 60;
  }
  if (config.ScreenMode < 1 || config.ScreenMode > 5) {
    config.ScreenMode = 1;
  }
  // 1 is not accepted here although it is a valid ScreenMode, because this field only remembers
  // modes other than 1. Anything outside 2 to 5 becomes 0.
  if (config.FullMode < 2 || config.FullMode > 5) {
    config.FullMode = 0;
  }
  if (config.FullVirtualMode < 1 || config.FullVirtualMode > 5) {
    config.FullVirtualMode = 1;
  }
  // The position may be negative, unlike the width and height below.
  ClampInt(config.FullVirtualX, -32768, 32767);
  ClampInt(config.FullVirtualY, -32768, 32767);
  ClampInt(config.FullVirtualW, 0, 32767);
  ClampInt(config.FullVirtualH, 0, 32767);
  ClampInt(config.SEVolume, 0, 100);
  ClampInt(config.VoiceVolume, 0, 100);
  ClampInt(config.BGMVolume, 0, 100);
  ClampInt(config.SystemVolume, 0, 100);
}

// Builds the whole file as text from the record and the two global switches. The parser looks
// names up, so the order of the lines matters only to someone reading the file.
std::string FormatSystemConfig(const CSystemConfig& c) {
  std::string out;
  WriteConfigLine("// System Config", out);
  WriteConfigInt("PosX", out, c.PosX);
  WriteConfigInt("PosY", out, c.PosY);
  WriteConfigInt("Width", out, c.Width);
  WriteConfigInt("Height", out, c.Height);
  WriteConfigBool("IsSyncReflesh", out, c.IsSyncReflesh);
  WriteConfigBool("IsCancelScreenSave", out, c.IsCancelScreenSave);
  WriteConfigBool("IsCancelSleep", out, c.IsCancelSleep);
  WriteConfigBool("IsCancelMonitorOff", out, c.IsCancelMonitorOff);
  WriteConfigBool("IsDiagnosis", out, c.IsDiagnosis);
  WriteConfigBool("IsAutoPause", out, c.IsAutoPause);
  WriteConfigBool("IsAutoMute", out, c.IsAutoMute);
  WriteConfigInt("BaseFPS", out, c.BaseFPS);
  WriteConfigBool("IsValidExitDialog", out, c.IsValidExitDialog);
  // The leading colons pick the globals, which hold the values in force; the record's members of
  // the same name are not written.
  WriteConfigBool("IsUseMMX", out, ::IsUseMMX);
  WriteConfigBool("IsUseSSE", out, ::IsUseSSE);
  WriteConfigBool("IsReadyable", out, c.IsReadyable);
  WriteConfigBool("IsSyncable", out, c.IsSyncable);
  WriteConfigBool("IsHideCursor", out, c.IsHideCursor);
  WriteConfigBool("IsLockWindowSize", out, c.IsLockWindowSize);
  WriteConfigLine("", out);
  WriteConfigLine("// Graphic Config", out);
  WriteConfigBool("IsAntiText", out, c.IsAntiText);
  WriteConfigBool("IsPlayMovie", out, c.IsPlayMovie);
  WriteConfigBool("IsSmoothScreen", out, c.IsSmoothScreen);
  WriteConfigLine("", out);
  WriteConfigLine("// Sound Config", out);
  WriteConfigBool("IsUseSound", out, c.IsUseSound);
  WriteConfigBool("IsNoiseCut", out, c.IsNoiseCut);
  WriteConfigBool("IsPlaySE", out, c.IsPlaySE);
  WriteConfigBool("IsPlayVoice", out, c.IsPlayVoice);
  WriteConfigBool("IsPlaySystem", out, c.IsPlaySystem);
  WriteConfigBool("IsPlayBGM", out, c.IsPlayBGM);
  WriteConfigInt("SEVolume", out, c.SEVolume);
  WriteConfigInt("VoiceVolume", out, c.VoiceVolume);
  WriteConfigInt("SystemVolume", out, c.SystemVolume);
  WriteConfigInt("BGMVolume", out, c.BGMVolume);
  WriteConfigLine("", out);
  WriteConfigLine("// Screen Config", out);
  WriteConfigInt("ScreenMode", out, c.ScreenMode);
  WriteConfigInt("FullMode", out, c.FullMode);
  WriteConfigInt("FullVirtualMode", out, c.FullVirtualMode);
  WriteConfigInt("FullVirtualX", out, c.FullVirtualX);
  WriteConfigInt("FullVirtualY", out, c.FullVirtualY);
  WriteConfigInt("FullVirtualW", out, c.FullVirtualW);
  WriteConfigInt("FullVirtualH", out, c.FullVirtualH);
  return out;
}

// Fills the given record from text, with defaults for absent keys. It also changes the global MMX
// and SSE switches, so parsing into a scratch record still has an effect on the whole program.
void ParseSystemConfig(std::string_view text, CSystemConfig& config) {
  config.Reset();
  ReadConfigEntries(text, [&config](const std::string& key, CScriptLexer& lexer) {
    if (key == "IsUseMMX") {
      ::IsUseMMX = ReadConfigBool(lexer);
      return true;
    }
    if (key == "IsUseSSE") {
      ::IsUseSSE = ReadConfigBool(lexer);
      return true;
    }
    // The last table is empty because this record has no float settings to read.
    return ReadConfigField(key, lexer, config, SystemKeys{kSystemConfigBoolKeys, kSystemConfigIntKeys, {}});
  });
  // Runs last because the values are stored unchecked while the entries are read.
  ValidateSystemConfig(config);
}

// Returns 1 when the text cannot be loaded, with the defaults in place, and 0 after a successful
// parse. No change messages are sent from here.
int ReadSystemConfig(const CPath& path) {
  CSystemConfig& config = GetSystemConfig();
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
  // Works on the shared record itself, so values corrected for the file are also the ones in use
  // from then on.
  ValidateSystemConfig(config);
  return SaveConfigText(path, FormatSystemConfig(config), kSystemConfigSourceId, kSystemConfigWriteLine);
}

// Brings the shared record in line with an edited copy. Most fields are compared first and
// announced one by one while the later ones still hold their old values, so a listener must not
// expect the whole edit to be in place when its message arrives.
void ApplySystemConfig(const CSystemConfig& edited) {
  CSystemConfig& live = GetSystemConfig();
  // Window position and size are taken over without any change message.
  live.PosX = edited.PosX;
  live.PosY = edited.PosY;
  live.Width = edited.Width;
  live.Height = edited.Height;
  // The limits are applied to the stored values because the edited record is const. A width of 0
  // becomes 1, so the window size is never empty.
  ClampInt(live.Width, 1, 65535);
  ClampInt(live.Height, 1, 65535);
  // Going through the setter gives the clamp, the comparison and the message in one step; the
  // volumes at the end do the same.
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
  // These two compare with and store into the globals, not the shared record. The edited copy must
  // therefore carry the wanted values: if the global is false and the copy still has the default
  // true, applying it switches the global on.
  ChangeFlag(::IsUseMMX, edited.IsUseMMX, kChangeUseMMX);
  ChangeFlag(::IsUseSSE, edited.IsUseSSE, kChangeUseSSE);
  ChangeFlag(live.IsReadyable, edited.IsReadyable, kChangeReadyable);
  ChangeFlag(live.IsSyncable, edited.IsSyncable, kChangeSyncable);
  ChangeFlag(live.IsAntiText, edited.IsAntiText, kChangeAntiText);

  if (live.ScreenMode != edited.ScreenMode) {
    live.ScreenMode = edited.ScreenMode;
    // FullMode keeps the last mode other than 1. Going from 1 to 3 sets it to 3, and going back to
    // 1 leaves it at 3. The FullMode of the edited copy is not looked at.
    if (edited.ScreenMode != 1) {
      live.FullMode = edited.ScreenMode;
    }
    // Screen changes go through PostConfigChange, whereas the flags and numbers use
    // SendConfigChange.
    PostConfigChange(kChangeScreenMode, edited.ScreenMode);
  }
  if (live.FullVirtualMode != edited.FullVirtualMode) {
    live.FullVirtualMode = edited.FullVirtualMode;
    PostConfigChange(kChangeFullVirtualMode, edited.FullVirtualMode);
  }
  // Both coordinates are stored before a single message is posted, so moving in x and y together
  // counts as one change. The value is 0, and the receiver has to read the position from the
  // record.
  if (live.FullVirtualX != edited.FullVirtualX || live.FullVirtualY != edited.FullVirtualY) {
    live.FullVirtualX = edited.FullVirtualX;
    live.FullVirtualY = edited.FullVirtualY;
    PostConfigChange(kChangeFullVirtualPos, 0);
  }
  // Width and height are paired in the same way, so no message is posted with only one of them
  // updated.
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

  SetSEVolume(edited.SEVolume);
  SetVoiceVolume(edited.VoiceVolume);
  SetBGMVolume(edited.BGMVolume);
  SetSystemVolume(edited.SystemVolume);
}

// Clamping comes before the comparison, so a request for 90 while 60 is live counts as no change
// and sends nothing.
void SetBaseFPS(int fps) {
  ClampInt(fps, 1, 60);
  ChangeInt(GetSystemConfig().BaseFPS, fps, kChangeBaseFPS);
}

// The volume is a whole number from 0 to 100. A request for 130 is stored and announced as 100,
// and a request for -5 as 0.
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

// Like the other volume setters, this changes only its own field and uses its own change code, so
// listeners can tell the channels apart.
void SetSystemVolume(int volume) {
  ClampInt(volume, 0, 100);
  ChangeInt(GetSystemConfig().SystemVolume, volume, kChangeSystemVolume);
}
