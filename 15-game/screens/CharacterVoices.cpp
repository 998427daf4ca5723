/*
 * Turns a spoken message, given as parallel lists of characters and files, into channels of the
 * "System" group under the stage's voice group. A character leads to its voice unit, and the unit
 * to its volume and group, which are weighed against the settings. Playback first settles whether
 * the message may sound at all, then clears the group, then loads and starts one channel per
 * audible entry. Because clearing cuts off the previous message, the order of the early returns
 * decides whether that message is heard to its end.
 */
#include "15-game/screens/CharacterVoices.h"

#include <algorithm>
#include <cstdint>

#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "05-script/CScriptContext.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/SystemConfig.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundChannel.h"
#include "08-media/channel/CSoundGroup.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/ScreenErrors.h"

namespace {

constexpr int kUnequalListsLine = 1117;
constexpr int kNoVoiceGroupLine = 1127;
constexpr int kBadVoicePlayLine = 1161;

bool IsSilent(const std::string& voiceFile) { return voiceFile.empty() || voiceFile == "None"; }

// A unit outside the three groups gets the neutral factor 1.0, so only its own volume and its
// "Voice_" value count.
double GroupVolume(int group) {
  const CGameConfig& config = GetGameConfig();
  switch (group) {
    case IVoiceTable::kGroupMale:
      return config.VoiceMale;
    case IVoiceTable::kGroupFemale:
      return config.VoiceFemale;
    case IVoiceTable::kGroupOther:
      return config.VoiceOther;
    default:
      return 1.0;
  }
}

// Whether a message from an old back log still fits the tables: equal lists, every character defined.
bool FitsTables(const std::vector<std::string>& characterIds, const std::vector<std::string>& voiceFiles) {
  if (characterIds.size() != voiceFiles.size()) {
    return false;
  }
  const auto& characters = GetGameDatabase().GetTables().GetCharacterTable();
  const CVoiceTable& units = GetGameDatabase().GetVoiceTable();
  return std::all_of(characterIds.begin(), characterIds.end(), [&](const std::string& id) {
    // Looked up with find, since an old log may name a character that is gone and FindCharacter
    // would end the run.
    const auto found = characters.find(id);
    return found != characters.end() && units.HasUnit(found->second.voiceUnit);
  });
}

// Whether the screen's state and the "VoicePlay" setting keep this message silent.
bool ScreenSilences(CGameScreen& screen) {
  if (screen.IsSkipping()) {
    return true;
  }
  // Mode 2 silences only while auto mode is 2 and the auto speed differs from 1.0. A mode outside
  // 1 to 3 ends the run, but skipping has already returned before the mode is read.
  switch (GetGameConfig().VoicePlay) {
    case 1:
      return true;
    case 2:
      return screen.GetAutoMode() == 2 && CGameScreen::GetAutoSpeed() != 1.0;
    case 3:
      return false;
    default:
      RaiseInternalError(kScreenFileId, kBadVoicePlayLine);
  }
}

}  // namespace

double CharacterVoiceVolume(const std::string& characterId, bool applySettings) {
  const CGameDatabase& database = GetGameDatabase();
  const CCharacterDef& character = database.GetTables().FindCharacter(characterId);
  const CVoiceUnit& unit = database.GetVoiceTable().FindUnit(character.voiceUnit);
  if (!applySettings) {
    return unit.volume;
  }
  const std::map<std::string, float>& unitVolumes = GetGameConfig().VoiceVolumes;
  const auto found = unitVolumes.find(unit.id);
  // A unit without a stored value counts as 1.0. With a unit value of 0.5, a group volume of 0.8
  // and a unit volume of 0.5 the answer is 0.2.
  const double unitFactor = found != unitVolumes.end() ? found->second : 1.0;
  return unitFactor * GroupVolume(unit.group) * unit.volume;
}

int PlayCharacterVoice(CScriptContext& stage, CGameScreen* screen, const std::vector<std::string>& characterIds,
                       const std::vector<std::string>& voiceFiles) {
  if (!IsSoundAvailable() || voiceFiles.empty()) {
    return 0;
  }
  if (screen == nullptr && !FitsTables(characterIds, voiceFiles)) {
    return 0;
  }
  // Both loops below index characterIds by a position in voiceFiles, so the lengths must agree
  // here.
  if (characterIds.size() != voiceFiles.size()) {
    RaiseInternalError(kScreenFileId, kUnequalListsLine);
  }
  CSoundManager* sound = stage.GetSoundManager();
  CSoundGroup* voices = sound != nullptr && sound->GetVoiceGroup() != nullptr
                            ? sound->GetVoiceGroup()->FindChildGroup("System")
                            : nullptr;
  if (voices == nullptr) {
    RaiseInternalError(kScreenFileId, kNoVoiceGroupLine);
  }
  if (screen != nullptr) {
    if (ScreenSilences(*screen)) {
      // A message silenced by the screen still stops the previous one, unlike a message without
      // any voice, which returns below before the clearing.
      voices->Clear();
      return 0;
    }
    bool anyVoice = false;
    for (std::size_t i = 0; i < voiceFiles.size() && !anyVoice; ++i) {
      anyVoice = !IsSilent(voiceFiles[i]) && CharacterVoiceVolume(characterIds[i], true) != 0.0;
    }
    if (!anyVoice) {
      return 0;
    }
  }
  // Clearing everything keeps leftovers out: after three voices, a message with one would replace
  // only channel "0".
  voices->Clear();
  if (GetSystemConfig().VoiceVolume == 0) {
    return 0;
  }
  const bool applySettings = screen != nullptr || GetGameConfig().IsReflectLogVolume;
  std::uint32_t longest = 0;
  for (std::size_t i = 0; i < voiceFiles.size(); ++i) {
    if (IsSilent(voiceFiles[i])) {
      continue;
    }
    const double volume = CharacterVoiceVolume(characterIds[i], applySettings);
    if (volume == 0.0) {
      continue;
    }
    // Channels are named by list position, so silent entries leave gaps: "a", "None", "b" use "0"
    // and "2".
    const std::string channel = std::to_string(i);
    voices->LoadChannel(channel, CPath(voiceFiles[i]));
    if (const CSoundChannel* loaded = voices->FindChannel(channel)) {
      longest = std::max(longest, loaded->GetBuffer().GetLength());
    }
    voices->PlayChannel(channel, false, volume, 0.0, 1.0);
  }
  return static_cast<int>(longest);
}

bool HasPlayableVoice(const std::vector<std::string>& characterIds, const std::vector<std::string>& voiceFiles) {
  if (!IsSoundAvailable() || voiceFiles.empty() || !FitsTables(characterIds, voiceFiles)) {
    return false;
  }
  // Volumes are not looked at, so a voice turned down to 0 still counts as replayable.
  return std::any_of(voiceFiles.begin(), voiceFiles.end(), [](const std::string& file) { return !IsSilent(file); });
}
