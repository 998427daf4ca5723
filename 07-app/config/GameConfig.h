#pragma once

#include <map>
#include <string>
#include <string_view>

class CPath;

#include "02-base/startup/CGlobalInit.h"
#include "07-app/config/VoiceUnitList.h"

// The settings that belong to playing the story, kept in "VPConfig.ini" in the game-data folder. One process-wide
// instance (GetGameConfig) exists in each program.
class CGameConfig {
 public:
  // The full reset without a voice table, then the game-configuration notice.
  CGameConfig();
  virtual ~CGameConfig() = default;
  CGameConfig(const CGameConfig&) = default;
  CGameConfig& operator=(const CGameConfig&) = default;

  // The basic reset, then every other setting to its default.
  void Reset(const IVoiceUnitList* voices);
  // Speeds, auto and skip, voice playback and the voice volumes to their defaults; the voice map is emptied and,
  // with a voice table, refilled with one entry of 1.0 per voice unit.
  void ResetBasic(const IVoiceUnitList* voices);

  bool operator==(const CGameConfig&) const = default;

  float MessageSpeed;
  float ActionSpeed;
  float AutoWait;
  bool IsSystemEffect;
  bool IsADVEffect;
  bool IsAutoSkip;
  bool IsFullSkip;
  bool IsVoiceContinue;
  int VoicePlay;  // 1 never, 2 at normal speed only, 3 always
  int VoiceWait;
  bool IsShortSkipAll;
  bool IsHideControl;
  bool IsSaveAuto;
  bool IsReflectLogVolume;
  bool IsPageWait;
  bool IsLoadHead;
  bool IsHideArrow;
  bool IsSimpleControl;
  float WindowOpaque;
  bool IsMenuControl;
  bool IsAutoShortSkip;
  bool IsCautionSave;
  bool IsCautionLoad;
  bool IsCautionOverwrite;
  bool IsCautionDelete;
  bool IsCautionEndGame;
  bool IsCautionGoTitle;
  bool IsCautionGoGallery;
  bool IsCautionPlayScene;
  bool IsCautionReturn;
  bool IsCautionRestart;
  bool IsCautionBefore;
  bool IsCautionQuickLoad;
  bool IsCautionInitialize;
  float VoiceMale;
  float VoiceFemale;
  float VoiceOther;
  // Volume factor per voice unit id, ordered by byte comparison of the ids.
  std::map<std::string, float> VoiceVolumes;
};

CGameConfig& GetGameConfig();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kGameConfigGlobal;

void ValidateGameConfig(CGameConfig& config);

// The text of "VPConfig.ini" for the record, and the reading of such a text into a record (full reset with the
// voice table first, validated last; "Voice_" keys of units the table does not hold are skipped).
std::string FormatGameConfig(const CGameConfig& config);
void ParseGameConfig(std::string_view text, CGameConfig& config, const IVoiceUnitList* voices);

// Reads "VPConfig.ini" into the process-wide record: 0 read, 1 loading failed (the defaults stay).
int ReadGameConfig(const CPath& path, const IVoiceUnitList* voices);
// Validates and writes the process-wide record: 0 written; otherwise the failure was reported through the
// save-error box and the old file is left as it was.
int WriteGameConfig(const CPath& path);

// Copies every setting and, unless both are the same record, the voice map.
void CopyGameConfig(const CGameConfig& source, CGameConfig& destination);

// Setters of the game's script functions: store, then always send the game-configuration notice.
void SetMessageSpeed(float speed);  // clamped to 0.1..10
void SetActionSpeed(float speed);   // clamped to 0.1..10
void SetAutoWait(float wait);       // clamped to 0..10
void SetVoiceOther(float volume);   // not clamped
