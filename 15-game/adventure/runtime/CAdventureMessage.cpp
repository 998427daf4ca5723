/*
 * Plays an adventure script as a view in the screen's Game layer and answers the mode's questions
 * from that layer. Start sets the view up fully and then hands it to the screen. The wait icon,
 * snapshot, auto wait and typing methods look the layer up again on each call, and do nothing or
 * return null or 0 when it is missing. The text length and voice flags behind the auto wait are
 * held by the view, where a balloon, for example, puts them through SetTextTail.
 */
#include "15-game/adventure/runtime/CAdventureMessage.h"

#include "03-image/core/PixelBuffer.h"
#include "08-media/CSoundManager.h"
#include "10-action/decor/PropertyActions.h"
#include "11-textnodes/CDynamicText.h"
#include "15-game/adventure/runtime/AdventureSystemLayer.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/screens/CGameScreen.h"

namespace {

constexpr std::int32_t kViewDepth = 100;
constexpr std::int32_t kViewPriority = 100;
constexpr const char* kMessageWindow = "System/Message/Window";

}  // namespace

// Null both when the Game layer is missing and when it is another kind of sub-stage, so callers
// need only one check.
CAdventureView* CAdventureMessage::GetView() const { return dynamic_cast<CAdventureView*>(screen_.GetGameLayer()); }

void CAdventureMessage::Start(const CPath& path, const CScriptCommand& /*command*/) {
  auto view = std::make_unique<CAdventureView>(0, 0, kViewDepth, path, &screen_);
  view->options.listenerPriority = kViewPriority;
  view->SetProtected(true);
  view->SetStartLabel(screen_.GetSavePosition().label);
  screen_.InsertNode("Game", std::move(view));
}

void CAdventureMessage::ShowWaitIcon(bool show) {
  CSubStage* game = screen_.GetGameLayer();
  if (game == nullptr) {
    return;
  }
  COpaqueAction fade(kWaitIconFadeMs, nullptr, show ? 1.0 : 0.0, false);
  game->AddActionByPath(kWaitIconPath, &fade);
}

std::unique_ptr<CPixelBuffer> CAdventureMessage::MakeSnapshot() {
  CSubStage* game = screen_.GetGameLayer();
  if (game == nullptr) {
    return nullptr;
  }
  return SnapshotWithout(screen_, {game->FindByPath("System"), game->FindByPath("Face")});
}

std::int32_t CAdventureMessage::GetTextLength() {
  const CAdventureView* view = GetView();
  return view != nullptr ? view->GetTextTailCount() : 0;
}

std::int32_t CAdventureMessage::GetAutoWait(double speed) {
  const CAdventureView* view = GetView();
  if (view == nullptr) {
    return 0;
  }
  const AutoWaitParts wait = ComputeAutoWait(GetTextLength(), GetAutoCharWait(), GetAutoBaseWait());
  // All three must hold: a voice was played, it outlasts the typing, and the screen waits for
  // voices at this speed.
  if (view->IsVoicePlayed() && view->IsVoiceLonger() && screen_.ShouldWaitForVoice(speed)) {
    return wait.total - wait.base;
  }
  return wait.total;
}

std::int32_t CAdventureMessage::FinishTyping() {
  CSubStage* game = screen_.GetGameLayer();
  if (game == nullptr) {
    return 0;
  }
  std::int32_t finished = 0;
  bool messageFinished = false;
  CNodeBase* node = game->FindByPath(kMessageTextPath);
  // The type code has to be tested first, because the static_cast below checks nothing itself.
  if (node != nullptr && node->GetTypeCode() == CDynamicText::kTypeCode) {
    auto& message = static_cast<CDynamicText&>(*node);
    if (message.GetTypingState() == CDynamicText::kTyping) {
      message.SetTypingMode(CDynamicText::kTypedOut);
      ++finished;
      messageFinished = true;
    }
  }
  // Adds to the 1 counted for the message: with the message still typing and 2 texts finished by
  // the layer call, the result is 3.
  finished += FinishLayerTyping(*game);
  if (messageFinished) {
    COpaqueAction show(0, nullptr, 1.0, false);
    game->AddActionByPath(kMessageWindow, &show);
  }
  return finished;
}

void CAdventureMessage::CleanUpReplaySounds(CSoundManager& sound) {
  if (CSoundGroup* se = sound.GetSEGroup()) {
    se->ReleaseOneShots();
  }
  if (CSoundGroup* system = sound.GetSystemGroup()) {
    system->Clear();
  }
  if (CSoundGroup* voice = sound.GetVoiceGroup()) {
    if (CSoundGroup* systemVoices = voice->FindChildGroup("System")) {
      systemVoices->Clear();
    }
    if (CSoundGroup* gameVoices = voice->FindChildGroup("Game")) {
      gameVoices->ReleaseOneShots();
    }
  }
}
