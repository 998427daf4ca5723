/*
 * Keeps the player's game settings in one process-wide record and carries it to and from a text
 * file of named values. Reading goes from loaded text through ParseGameConfig, which resets the
 * record, matches each entry against the key tables and then forces the values into range. Writing
 * runs the same range check first and then formats the record line by line. The key tables and the
 * formatter are tied only by the spelling of the names, so they have to be changed together. The
 * setters store into the shared record and announce the change without touching the file.
 */
#include "app/config/GameConfig.h"

#include "app/config/ConfigChange.h"
#include "app/config/ConfigFields.h"
#include "app/config/ConfigFile.h"
#include "app/config/ConfigText.h"
#include "base/startup/CGlobalSlot.h"

namespace {

// Code place of the save-error report of "VPConfig.ini".
constexpr int kGameConfigSourceId = 38025;
constexpr int kWriteLine = 639;

// Marks the entries that hold the volume of a single voice unit: unit "abc" is written as
// "Voice_abc", and cutting the 6 prefix characters gives "abc" back. The underscore keeps these
// keys apart from "VoiceMale", "VoicePlay" and the other fixed names.
constexpr std::string_view kVoicePrefix = "Voice_";

using GameKeys = ConfigKeys<CGameConfig>;

// Each entry ties a key in the file to the member it fills. The text must equal the name
// FormatGameConfig writes, or the saved value is not recognised and the default stays after
// reading.
constexpr GameKeys::Key<float> kFloatKeys[] = {
    {"MessageSpeed", &CGameConfig::MessageSpeed}, {"ActionSpeed", &CGameConfig::ActionSpeed},
    {"AutoWait", &CGameConfig::AutoWait},         {"WindowOpaque", &CGameConfig::WindowOpaque},
    {"VoiceMale", &CGameConfig::VoiceMale},       {"VoiceFemale", &CGameConfig::VoiceFemale},
    {"VoiceOther", &CGameConfig::VoiceOther},
};

constexpr GameKeys::Key<int> kIntKeys[] = {
    {"VoicePlay", &CGameConfig::VoicePlay},
    {"VoiceWait", &CGameConfig::VoiceWait},
};

// A new flag needs an entry here, a line in FormatGameConfig and a default in Reset or ResetBasic;
// without the entry it is written but never read back.
constexpr GameKeys::Key<bool> kBoolKeys[] = {
    {"IsSystemEffect", &CGameConfig::IsSystemEffect},
    {"IsADVEffect", &CGameConfig::IsADVEffect},
    {"IsFullSkip", &CGameConfig::IsFullSkip},
    {"IsAutoSkip", &CGameConfig::IsAutoSkip},
    {"IsShortSkipAll", &CGameConfig::IsShortSkipAll},
    {"IsVoiceContinue", &CGameConfig::IsVoiceContinue},
    {"IsHideControl", &CGameConfig::IsHideControl},
    {"IsSaveAuto", &CGameConfig::IsSaveAuto},
    {"IsReflectLogVolume", &CGameConfig::IsReflectLogVolume},
    {"IsLoadHead", &CGameConfig::IsLoadHead},
    {"IsPageWait", &CGameConfig::IsPageWait},
    {"IsHideArrow", &CGameConfig::IsHideArrow},
    {"IsSimpleControl", &CGameConfig::IsSimpleControl},
    {"IsMenuControl", &CGameConfig::IsMenuControl},
    {"IsAutoShortSkip", &CGameConfig::IsAutoShortSkip},
    {"IsCautionSave", &CGameConfig::IsCautionSave},
    {"IsCautionLoad", &CGameConfig::IsCautionLoad},
    {"IsCautionOverwrite", &CGameConfig::IsCautionOverwrite},
    {"IsCautionDelete", &CGameConfig::IsCautionDelete},
    {"IsCautionEndGame", &CGameConfig::IsCautionEndGame},
    {"IsCautionGoTitle", &CGameConfig::IsCautionGoTitle},
    {"IsCautionGoGallery", &CGameConfig::IsCautionGoGallery},
    {"IsCautionRestart", &CGameConfig::IsCautionRestart},
    {"IsCautionBefore", &CGameConfig::IsCautionBefore},
    {"IsCautionReturn", &CGameConfig::IsCautionReturn},
    {"IsCautionPlayScene", &CGameConfig::IsCautionPlayScene},
    {"IsCautionQuickLoad", &CGameConfig::IsCautionQuickLoad},
    {"IsCautionInitialize", &CGameConfig::IsCautionInitialize},
};

// One code stands for the whole record and the value is 0, so a listener has to read the record to
// learn what changed.
void NotifyGameConfigChanged() { SendConfigChange(kChangeGameConfig, 0); }

}  // namespace

// A default-constructed record sends the change notification even when it is only a working copy.
// It starts without voice units because no voice list is passed.
CGameConfig::CGameConfig() {
  Reset(nullptr);
  NotifyGameConfigChanged();
}

// Restores only the settings assigned here; window opacity, the caution flags and the other extras
// belong to Reset. No notification is sent, so the caller has to do that.
void CGameConfig::ResetBasic(const IVoiceUnitList* voices) {
  MessageSpeed = 1.0f;
  ActionSpeed = 1.0f;
  AutoWait = 1.0f;
  IsSystemEffect = true;
  IsADVEffect = true;
  IsAutoSkip = false;
  IsFullSkip = false;
  IsVoiceContinue = false;
  VoicePlay = 2;
  VoiceWait = 2;
  IsShortSkipAll = false;
  VoiceMale = 1.0f;
  VoiceFemale = 1.0f;
  VoiceOther = 1.0f;
  // Clearing first drops units that the given list does not name. With a null list the map stays
  // empty, and ParseGameConfig then accepts no "Voice_" entry at all.
  VoiceVolumes.clear();
  if (voices != nullptr) {
    for (const std::string& id : voices->GetVoiceUnitIds()) {
      VoiceVolumes[id] = 1.0f;
    }
  }
}

void CGameConfig::Reset(const IVoiceUnitList* voices) {
  ResetBasic(voices);
  IsHideControl = false;
  IsSaveAuto = false;
  IsReflectLogVolume = false;
  IsPageWait = false;
  IsLoadHead = false;
  IsHideArrow = false;
  IsSimpleControl = false;
  WindowOpaque = 1.0f;
  IsMenuControl = false;
  IsAutoShortSkip = false;
  IsCautionSave = true;
  IsCautionLoad = true;
  IsCautionOverwrite = true;
  IsCautionDelete = true;
  IsCautionEndGame = true;
  IsCautionGoTitle = true;
  IsCautionGoGallery = true;
  IsCautionPlayScene = true;
  IsCautionReturn = true;
  IsCautionRestart = true;
  IsCautionBefore = true;
  IsCautionQuickLoad = true;
  IsCautionInitialize = true;
}

namespace {

constinit CGlobalSlot<CGameConfig> gGameConfig;

}  // namespace

// The slot is constant-initialised, which cannot run the record's constructor with its
// notification, so the record itself comes into being separately from the slot.
constinit const CGlobalInit kGameConfigGlobal = GlobalSlotInit<gGameConfig>("CGameConfig");

CGameConfig& GetGameConfig() { return gGameConfig.Get(); }

// Out-of-range numbers move to the nearest limit, while an unknown mode falls back to its default:
// a MessageSpeed of 20 becomes 10, but a VoicePlay of 7 becomes 2, not 3. The record is changed in
// place and nothing is notified.
void ValidateGameConfig(CGameConfig& config) {
  ClampFloat(config.MessageSpeed, 0.5f, 10.0f);
  ClampFloat(config.ActionSpeed, 0.5f, 10.0f);
  ClampFloat(config.AutoWait, 0.0f, 10.0f);
  ClampFloat(config.VoiceMale, 0.0f, 1.0f);
  ClampFloat(config.VoiceFemale, 0.0f, 1.0f);
  ClampFloat(config.VoiceOther, 0.0f, 1.0f);
  if (config.VoicePlay < 1 || config.VoicePlay > 3) {
    config.VoicePlay = 2;
  }
  if (config.VoiceWait < 1 || config.VoiceWait > 3) {
    config.VoiceWait = 2;
  }
}

// The order and the "//" headings shape the file for a human reader; ParseGameConfig finds values
// by name and does not depend on the order.
std::string FormatGameConfig(const CGameConfig& c) {
  std::string out;
  WriteConfigLine("// Game Config", out);
  WriteConfigFloat("MessageSpeed", out, c.MessageSpeed);
  WriteConfigFloat("ActionSpeed", out, c.ActionSpeed);
  WriteConfigFloat("AutoWait", out, c.AutoWait);
  WriteConfigBool("IsSystemEffect", out, c.IsSystemEffect);
  WriteConfigBool("IsADVEffect", out, c.IsADVEffect);
  WriteConfigBool("IsFullSkip", out, c.IsFullSkip);
  WriteConfigBool("IsAutoSkip", out, c.IsAutoSkip);
  WriteConfigBool("IsShortSkipAll", out, c.IsShortSkipAll);
  WriteConfigBool("IsVoiceContinue", out, c.IsVoiceContinue);
  WriteConfigInt("VoicePlay", out, c.VoicePlay);
  WriteConfigInt("VoiceWait", out, c.VoiceWait);
  WriteConfigLine("// Extra Config", out);
  WriteConfigBool("IsHideControl", out, c.IsHideControl);
  WriteConfigBool("IsSaveAuto", out, c.IsSaveAuto);
  WriteConfigBool("IsReflectLogVolume", out, c.IsReflectLogVolume);
  WriteConfigBool("IsLoadHead", out, c.IsLoadHead);
  WriteConfigBool("IsPageWait", out, c.IsPageWait);
  WriteConfigBool("IsHideArrow", out, c.IsHideArrow);
  WriteConfigBool("IsSimpleControl", out, c.IsSimpleControl);
  WriteConfigFloat("WindowOpaque", out, c.WindowOpaque);
  WriteConfigBool("IsMenuControl", out, c.IsMenuControl);
  WriteConfigBool("IsAutoShortSkip", out, c.IsAutoShortSkip);
  WriteConfigLine("", out);
  WriteConfigLine("// Caution", out);
  WriteConfigBool("IsCautionSave", out, c.IsCautionSave);
  WriteConfigBool("IsCautionLoad", out, c.IsCautionLoad);
  WriteConfigBool("IsCautionOverwrite", out, c.IsCautionOverwrite);
  WriteConfigBool("IsCautionDelete", out, c.IsCautionDelete);
  WriteConfigBool("IsCautionEndGame", out, c.IsCautionEndGame);
  WriteConfigBool("IsCautionGoTitle", out, c.IsCautionGoTitle);
  WriteConfigBool("IsCautionGoGallery", out, c.IsCautionGoGallery);
  WriteConfigBool("IsCautionRestart", out, c.IsCautionRestart);
  WriteConfigBool("IsCautionBefore", out, c.IsCautionBefore);
  WriteConfigBool("IsCautionReturn", out, c.IsCautionReturn);
  WriteConfigBool("IsCautionPlayScene", out, c.IsCautionPlayScene);
  WriteConfigBool("IsCautionQuickLoad", out, c.IsCautionQuickLoad);
  WriteConfigBool("IsCautionInitialize", out, c.IsCautionInitialize);
  WriteConfigLine("", out);
  WriteConfigLine("// Voice Group", out);
  WriteConfigFloat("VoiceMale", out, c.VoiceMale);
  WriteConfigFloat("VoiceFemale", out, c.VoiceFemale);
  WriteConfigFloat("VoiceOther", out, c.VoiceOther);
  WriteConfigLine("", out);
  WriteConfigLine("// Voice Details", out);
  // Writes one line for each unit in the map, and none when it is empty. A unit that was unknown
  // at reading time never entered the map, so its entry is missing from the next file written.
  for (const auto& [id, volume] : c.VoiceVolumes) {
    // The prefix is turned into a std::string first because a string_view cannot be joined to a
    // string with a plus sign here.
    WriteConfigFloat(std::string(kVoicePrefix) + id, out, volume);
  }
  WriteConfigLine("", out);
  return out;
}

// Starting from the defaults means that a key absent from the text ends with its default and not
// with the record's earlier value.
void ParseGameConfig(std::string_view text, CGameConfig& config, const IVoiceUnitList* voices) {
  config.Reset(voices);
  // The callback returns true once it has taken the entry's value from the lexer, and false for a
  // key it does not know.
  ReadConfigEntries(text, [&config](const std::string& key, CScriptLexer& lexer) {
    if (ReadConfigField(key, lexer, config, GameKeys{kBoolKeys, kIntKeys, kFloatKeys})) {
      return true;
    }
    // Only units the voice table defines have a volume: reading never adds one.
    if (key.starts_with(kVoicePrefix)) {
      const auto unit = config.VoiceVolumes.find(key.substr(kVoicePrefix.size()));
      if (unit != config.VoiceVolumes.end()) {
        unit->second = ReadConfigFloat(lexer);
        return true;
      }
    }
    return false;
  });
  // Has to follow the reading, since entries are stored just as they stand in the text.
  ValidateGameConfig(config);
}

// Returns 0 on success and 1 when the text cannot be loaded. The reset before loading makes sure
// that a failed load leaves defaults in the shared record, not the settings of an earlier read.
int ReadGameConfig(const CPath& path, const IVoiceUnitList* voices) {
  CGameConfig& config = GetGameConfig();
  config.Reset(voices);
  NotifyGameConfigChanged();
  std::string text;
  if (LoadConfigText(path, text) != 0) {
    return 1;
  }
  ParseGameConfig(text, config, voices);
  return 0;
}

int WriteGameConfig(const CPath& path) {
  CGameConfig& config = GetGameConfig();
  // This corrects the shared record, not a copy, so a save can alter the settings in use, and the
  // file and the record agree afterwards.
  ValidateGameConfig(config);
  return SaveConfigText(path, FormatGameConfig(config), kGameConfigSourceId, kWriteLine);
}

// Replaces the whole record, voice volumes included, and does nothing when both names refer to the
// same object. It sends no notification, even if the destination is the shared record.
void CopyGameConfig(const CGameConfig& source, CGameConfig& destination) {
  if (&source != &destination) {
    destination = source;
  }
}

// The argument is clamped before it is stored, so the record never holds the raw value, even
// briefly. The notification goes out even if the speed is unchanged.
void SetMessageSpeed(float speed) {
  ClampFloat(speed, 0.1f, 10.0f);
  GetGameConfig().MessageSpeed = speed;
  NotifyGameConfigChanged();
}

void SetActionSpeed(float speed) {
  ClampFloat(speed, 0.1f, 10.0f);
  GetGameConfig().ActionSpeed = speed;
  NotifyGameConfigChanged();
}

// Unlike the speeds, the wait may be 0; the limits match those in ValidateGameConfig.
void SetAutoWait(float wait) {
  ClampFloat(wait, 0.0f, 10.0f);
  GetGameConfig().AutoWait = wait;
  NotifyGameConfigChanged();
}

void SetVoiceOther(float volume) {
  GetGameConfig().VoiceOther = volume;
  NotifyGameConfigChanged();
}
