/*
 * Holds the process-wide story settings and moves them to and from "VPConfig.ini". One table,
 * kGameRows, drives reset, parsing, validation and formatting, while the volumes per voice unit
 * live in a map handled beside it. A read resets the record, overlays the file's entries, then
 * validates; a write validates first, then formats and saves. The voice list has to be passed in
 * on a read, because only ids already in the map accept a volume.
 */
#include "07-app/config/GameConfig.h"

#include "02-base/startup/CGlobalSlot.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/ConfigFields.h"
#include "07-app/config/ConfigFile.h"
#include "07-app/config/ConfigText.h"

namespace {

// Code place of the save-error report of "VPConfig.ini".
constexpr int kGameConfigSourceId = 38025;
constexpr int kWriteLine = 639;

constexpr std::string_view kVoicePrefix = "Voice_";

using GameRow = ConfigRow<CGameConfig>;

// "VPConfig.ini" in file order; the voice volumes follow the last line, one line per voice unit.
constexpr GameRow kGameRows[] = {
    GameRow::Line("// Game Config"),
    GameRow::Float("MessageSpeed", &CGameConfig::MessageSpeed, 1.0f, Clamped(0.5, 10)).InBasicReset(),
    GameRow::Float("ActionSpeed", &CGameConfig::ActionSpeed, 1.0f, Clamped(0.5, 10)).InBasicReset(),
    GameRow::Float("AutoWait", &CGameConfig::AutoWait, 1.0f, Clamped(0, 10)).InBasicReset(),
    GameRow::Flag("IsSystemEffect", &CGameConfig::IsSystemEffect, true).InBasicReset(),
    GameRow::Flag("IsADVEffect", &CGameConfig::IsADVEffect, true).InBasicReset(),
    GameRow::Flag("IsFullSkip", &CGameConfig::IsFullSkip, false).InBasicReset(),
    GameRow::Flag("IsAutoSkip", &CGameConfig::IsAutoSkip, false).InBasicReset(),
    GameRow::Flag("IsShortSkipAll", &CGameConfig::IsShortSkipAll, false).InBasicReset(),
    GameRow::Flag("IsVoiceContinue", &CGameConfig::IsVoiceContinue, false).InBasicReset(),
    GameRow::Int("VoicePlay", &CGameConfig::VoicePlay, 2, ElseDefault(1, 3)).InBasicReset(),
    GameRow::Int("VoiceWait", &CGameConfig::VoiceWait, 2, ElseDefault(1, 3)).InBasicReset(),
    GameRow::Line("// Extra Config"),
    GameRow::Flag("IsHideControl", &CGameConfig::IsHideControl, false),
    GameRow::Flag("IsSaveAuto", &CGameConfig::IsSaveAuto, false),
    GameRow::Flag("IsReflectLogVolume", &CGameConfig::IsReflectLogVolume, false),
    GameRow::Flag("IsLoadHead", &CGameConfig::IsLoadHead, false),
    GameRow::Flag("IsPageWait", &CGameConfig::IsPageWait, false),
    GameRow::Flag("IsHideArrow", &CGameConfig::IsHideArrow, false),
    GameRow::Flag("IsSimpleControl", &CGameConfig::IsSimpleControl, false),
    GameRow::Float("WindowOpaque", &CGameConfig::WindowOpaque, 1.0f),
    GameRow::Flag("IsMenuControl", &CGameConfig::IsMenuControl, false),
    GameRow::Flag("IsAutoShortSkip", &CGameConfig::IsAutoShortSkip, false),
    GameRow::Line(""),
    GameRow::Line("// Caution"),
    GameRow::Flag("IsCautionSave", &CGameConfig::IsCautionSave, true),
    GameRow::Flag("IsCautionLoad", &CGameConfig::IsCautionLoad, true),
    GameRow::Flag("IsCautionOverwrite", &CGameConfig::IsCautionOverwrite, true),
    GameRow::Flag("IsCautionDelete", &CGameConfig::IsCautionDelete, true),
    GameRow::Flag("IsCautionEndGame", &CGameConfig::IsCautionEndGame, true),
    GameRow::Flag("IsCautionGoTitle", &CGameConfig::IsCautionGoTitle, true),
    GameRow::Flag("IsCautionGoGallery", &CGameConfig::IsCautionGoGallery, true),
    GameRow::Flag("IsCautionRestart", &CGameConfig::IsCautionRestart, true),
    GameRow::Flag("IsCautionBefore", &CGameConfig::IsCautionBefore, true),
    GameRow::Flag("IsCautionReturn", &CGameConfig::IsCautionReturn, true),
    GameRow::Flag("IsCautionPlayScene", &CGameConfig::IsCautionPlayScene, true),
    GameRow::Flag("IsCautionQuickLoad", &CGameConfig::IsCautionQuickLoad, true),
    GameRow::Flag("IsCautionInitialize", &CGameConfig::IsCautionInitialize, true),
    GameRow::Line(""),
    GameRow::Line("// Voice Group"),
    GameRow::Float("VoiceMale", &CGameConfig::VoiceMale, 1.0f, Clamped(0, 1)).InBasicReset(),
    GameRow::Float("VoiceFemale", &CGameConfig::VoiceFemale, 1.0f, Clamped(0, 1)).InBasicReset(),
    GameRow::Float("VoiceOther", &CGameConfig::VoiceOther, 1.0f, Clamped(0, 1)).InBasicReset(),
    GameRow::Line(""),
    GameRow::Line("// Voice Details"),
};

void NotifyGameConfigChanged() { SendConfigChange(kChangeGameConfig, 0); }

}  // namespace

// The fields have no initializers and get their first values from the table: a field added to the
// class without a row would stay indeterminate. With no voice list the map starts empty.
CGameConfig::CGameConfig() {
  Reset(nullptr);
  NotifyGameConfigChanged();
}

void CGameConfig::ResetBasic(const IVoiceUnitList* voices) {
  ResetConfigRows<CGameConfig>(*this, kGameRows, ConfigReset::kBasic);
  VoiceVolumes.clear();
  if (voices != nullptr) {
    for (const std::string& id : voices->GetVoiceUnitIds()) {
      VoiceVolumes[id] = 1.0f;
    }
  }
}

void CGameConfig::Reset(const IVoiceUnitList* voices) {
  // Called for the voice map, which has no row in the table; the kAll pass then sets the basic
  // rows a second time, to the same defaults.
  ResetBasic(voices);
  ResetConfigRows<CGameConfig>(*this, kGameRows, ConfigReset::kAll);
}

namespace {

// constinit guarantees that the slot itself is ready without any dynamic initialization, so it
// does not depend on the order in which source files are initialized.
constinit CGlobalSlot<CGameConfig> gGameConfig;

}  // namespace

constinit const CGlobalInit kGameConfigGlobal = GlobalSlotInit<gGameConfig>("CGameConfig");

CGameConfig& GetGameConfig() { return gGameConfig.Get(); }

// Covers only settings with a row: a VoicePlay of 7 falls back to 2, a MessageSpeed of 20 drops to
// 10, and VoiceVolumes is left alone.
void ValidateGameConfig(CGameConfig& config) { ValidateConfigRows<CGameConfig>(config, kGameRows); }

std::string FormatGameConfig(const CGameConfig& config) {
  std::string out;
  FormatConfigRows<CGameConfig>(config, kGameRows, out);
  // A unit "01" becomes "Voice_01", two tabs and "= 1.00". Only two decimals are written, so a
  // volume of 0.333 comes back as 0.33.
  for (const auto& [id, volume] : config.VoiceVolumes) {
    WriteConfigFloat(std::string(kVoicePrefix) + id, out, volume);
  }
  WriteConfigLine("", out);
  return out;
}

void ParseGameConfig(std::string_view text, CGameConfig& config, const IVoiceUnitList* voices) {
  // Has to precede the walk: it creates the voice entries the lookup below needs, and settings
  // absent from the text keep these defaults.
  config.Reset(voices);
  ReadConfigEntries(text, [&config](const std::string& key, CScriptLexer& lexer) {
    if (ReadConfigRow<CGameConfig>(key, lexer, config, kGameRows)) {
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
    // False makes ReadConfigEntries skip the rest of the line, so an unknown key does not end the
    // walk.
    return false;
  });
  // Runs last because the readers store values unchecked: "MessageSpeed = abc" is read as 0 and
  // becomes 0.5 here.
  ValidateGameConfig(config);
}

int ReadGameConfig(const CPath& path, const IVoiceUnitList* voices) {
  CGameConfig& config = GetGameConfig();
  // Reset before loading, so that a failed load leaves defaults instead of the previous values;
  // ParseGameConfig resets again on success.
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
  // Alters the live record, not a copy: a speed of 0.2 accepted by SetMessageSpeed is 0.5 from
  // here on.
  ValidateGameConfig(config);
  return SaveConfigText(path, FormatGameConfig(config), kGameConfigSourceId, kWriteLine);
}

// Sends no notice, unlike the setters below.
void CopyGameConfig(const CGameConfig& source, CGameConfig& destination) {
  if (&source != &destination) {
    destination = source;
  }
}

void SetMessageSpeed(float speed) {
  // ClampFloat also turns NaN into the low end, so the stored speed lies within 0.1 to 10.
  ClampFloat(speed, 0.1f, 10.0f);
  GetGameConfig().MessageSpeed = speed;
  NotifyGameConfigChanged();
}

void SetActionSpeed(float speed) {
  ClampFloat(speed, 0.1f, 10.0f);
  GetGameConfig().ActionSpeed = speed;
  NotifyGameConfigChanged();
}

void SetAutoWait(float wait) {
  ClampFloat(wait, 0.0f, 10.0f);
  GetGameConfig().AutoWait = wait;
  NotifyGameConfigChanged();
}

// The table's 0 to 1 range applies only at the next validation: 1.5 stays in the record until
// WriteGameConfig makes it 1.
void SetVoiceOther(float volume) {
  GetGameConfig().VoiceOther = volume;
  NotifyGameConfigChanged();
}
