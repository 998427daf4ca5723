// What the Game layer's messages hand the in-game screen: their voices and their back-log lines.
#include "15-game/data/save/CBackLog.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CharacterVoices.h"

namespace {

// The name image the screen's spoken lines are logged with.
constexpr const char* kDefaultNameImage = "Default";

}  // namespace

void CGameScreen::PlayTextVoice(const std::vector<std::string>& names, const std::vector<std::string>& voices) {
  PlayCharacterVoice(*this, this, names, voices);
}

void CGameScreen::AddBackLogEntry(const std::vector<std::string>& names, const std::string& markup,
                                  const std::vector<std::string>& voices, bool /*bracket*/, bool sameName) {
  // A replay to a restored position logs nothing: the back log was restored with the position.
  if ((mode_ != nullptr && mode_->IsLoadSkip()) || markup.empty()) {
    return;
  }
  CBackLog& backLog = GetPlayData().GetBackLog();
  if (sameName) {
    backLog.AppendSpokenText(names, kDefaultNameImage, markup);
  } else {
    backLog.AddSpokenLines(names, kDefaultNameImage, markup, voices);
  }
}
