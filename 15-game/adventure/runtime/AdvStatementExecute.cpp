#include "02-base/errors/ErrorReport.h"
#include "07-app/config/GameConfig.h"
#include "08-media/CSoundManager.h"
#include "15-game/adventure/actions/AdvStatementActions.h"
#include "15-game/adventure/runtime/CAdventurePageHost.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/CGameScreen.h"

namespace {

constexpr int kBadKindLine = 61;
// The message-window name the spoken lines of the back log show.
constexpr const char* kLogName = "Default";

}  // namespace

void CLogBorderAction::Execute(CAdventurePageHost& host) {
  CGameScreen* screen = host.GetScreen();
  CAdventureMode* mode = screen != nullptr ? screen->GetAdventure() : nullptr;
  if (mode != nullptr && mode->IsLoadSkip()) {
    return;
  }
  CBackLog& log = GetPlayData().GetBackLog();
  switch (kind_) {
    case kEpisodeTitle:
      log.AddEpisodeTitle(text_);
      break;
    case kSceneBorder:
      log.AddSceneBorder();
      break;
    case kPlainText:
      log.AddText(text_);
      break;
    case kSpokenText:
      log.AddSpokenLines({speaker_}, kLogName, text_, {});
      break;
    default:
      RaiseInternalError(kFileId, kBadKindLine);
  }
}

void CWaitVoiceAction::Execute(CAdventurePageHost& host) {
  if (GetGameConfig().IsVoiceContinue) {
    return;
  }
  CSoundManager* sound = host.GetSoundManager();
  if (CSoundGroup* voice = sound != nullptr ? sound->GetVoiceGroup() : nullptr) {
    voice->Clear();
  }
}
