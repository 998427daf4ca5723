/*
 * Runs an engine script page in the screen's Game layer and keeps the wait point, meaning the text
 * node, its tail position and its length, in the mode itself. Start resets that state, adds the
 * wait icon to the System layer if needed and inserts the page host. SetWaitPoint stores a new
 * point and, if the screen was in its locked short-skip state, leaves that state and may drop an
 * old wait. ShowWaitIcon later uses the stored node and tail to place the icon, so ForgetNode must
 * be told when that node goes away.
 */
#include "15-game/adventure/runtime/CAdventureRunner.h"

#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "05-script/CStatement.h"
#include "08-media/CSoundManager.h"
#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/threads/CHandlerRef.h"
#include "09-scene/threads/CScriptObject.h"
#include "10-action/decor/AppearanceActions.h"
#include "10-action/decor/AppearanceEffects.h"
#include "15-game/adventure/runtime/AdventureSystemLayer.h"
#include "15-game/adventure/runtime/CAdventurePageHost.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/GameScreenStates.h"

namespace {

constexpr std::int32_t kAdventureRunnerLayerWidth = 800;
constexpr std::int32_t kAdventureRunnerLayerHeight = 600;
constexpr std::int32_t kPageDepth = 100;
constexpr std::int32_t kPagePriority = 100;
constexpr const char* kWaitIconPart = "System/Wait/S";
constexpr const char* kWaitIconClass = "CWaitIcon";
// An action of any kind.
constexpr std::int32_t kAnyActionKind = 1;

void Appear(CNodeBase& node, bool enter, std::uint32_t ms, const char* effect) {
  if (enter) {
    CEnterAction action(ms, ParseAppearanceEffect(effect), false, nullptr);
    node.AddAction(&action);
  } else {
    CExitAction action(ms, ParseExitEffect(effect), false, nullptr);
    node.AddAction(&action);
  }
}

// The statement the layer's program counter last took (the one it is in), or null.
const CStatement* CurrentStatement(CSubStage& layer) {
  // The stored index is one past the statement last taken: index 3 means entry 2, and index 0
  // means none has been taken yet.
  const CHandlerRef::CPosition* position = layer.GetHandlerRef().GetCurrent();
  if (layer.GetHandlerRef().IsDisabled() || position == nullptr || position->index == 0) {
    return nullptr;
  }
  CScriptModule* module = layer.GetModules().Find(position->modulePath);
  if (module == nullptr) {
    return nullptr;
  }
  const CStatementBlockMap& labels = module->GetGlobalScope().GetMotions();
  const auto label = labels.find(position->labelName);
  // The range test keeps the cast to int below from overflowing.
  if (label == labels.end() || label->second == nullptr ||
      position->index - 1 > static_cast<std::uint32_t>(INT32_MAX)) {
    return nullptr;
  }
  return label->second->GetEntryAt(static_cast<int>(position->index - 1));
}

}  // namespace

void CAdventureRunner::ResetWaitPoint() {
  textNode_ = nullptr;
  tailX_ = 0.0;
  tailY_ = 0.0;
  textLength_ = 0;
}

bool CAdventureRunner::LeavePause() {
  // The result tells SetWaitPoint whether there was a pause to leave; in any other state nothing
  // is popped and no key wait is skipped.
  if (screen_.GetState() != kGameShortSkipLocked) {
    return false;
  }
  screen_.PopState();
  if (CSubStage* game = screen_.GetGameLayer()) {
    game->SkipKeyWait();
  }
  return true;
}

void CAdventureRunner::ReleasePause() { LeavePause(); }

void CAdventureRunner::SetWaitPoint(CNodeBase* textNode, CScriptPoint point, std::int32_t length) {
  textNode_ = textNode;
  tailX_ = point.x;
  tailY_ = point.y;
  textLength_ = length;
  // The new point is stored before this test, so it holds whether or not a pause was left.
  if (!LeavePause()) {
    return;
  }
  // Out of the pause with nothing moving in the page: a wait the page measured before (the rest of a text the
  // skip has finished since) is dropped, so that it goes on at once; a timed wait of the script is kept.
  CSubStage* game = screen_.GetGameLayer();
  // While an action is still running in the page, its wait is left alone.
  if (game == nullptr || game->IsActingByPath("*", kAnyActionKind, true)) {
    return;
  }
  CHandlerRef& position = game->GetHandlerRef();
  const CStatement* current = CurrentStatement(*game);
  // Only a statement known to be a timed wait keeps its wait; with no current statement or no
  // action on it, the wait is cleared.
  if (current == nullptr || current->GetAction() == nullptr || current->GetAction()->GetTypeCode() != kActionWaitTime) {
    position.ClearWait();
  }
}

void CAdventureRunner::ForgetNode(CNodeBase* node) {
  // Without this, ShowWaitIcon would use a pointer to a destroyed node. The tail values may stay,
  // as they are read only while textNode_ is set.
  if (node != nullptr && node == textNode_) {
    textNode_ = nullptr;
  }
}

void CAdventureRunner::Start(const CPath& path, const CScriptCommand& command) {
  ResetWaitPoint();
  // The icon is made once and reused: a second Start with the same System layer finds it by its
  // path. Without a System layer no icon is made, and ShowWaitIcon then returns early.
  if (screen_.GetSystemLayer() != nullptr && screen_.GetRoot().FindByPath(kWaitIconPath) == nullptr) {
    screen_.InsertNode(kWaitIconPath,
                       std::make_unique<CScriptObject>(0, 0, 0, CPath(std::string(kAdventureSystemScript)),
                                                       CScriptCommand(kWaitIconClass)));
  }
  auto page = std::make_unique<CAdventurePageHost>(0, 0, kPageDepth, kAdventureRunnerLayerWidth,
                                                   kAdventureRunnerLayerHeight, path, command, &screen_);
  // The options are set before InsertNode, since the move there empties `page`.
  page->options.listenerPriority = kPagePriority;
  page->options.compileAndJump = true;
  page->options.forwardMessageHooks = true;
  page->SetProtected(true);
  screen_.InsertNode("Game", std::move(page));
}

void CAdventureRunner::ShowWaitIcon(bool show) {
  CNodeBase* icon = screen_.GetRoot().FindByPath(kWaitIconPath);
  CNodeBase* part = screen_.GetRoot().FindByPath(kWaitIconPart);
  if (icon == nullptr || part == nullptr) {
    return;
  }
  // Hiding takes both nodes away at once, without the fade used for showing.
  if (!show) {
    Appear(*icon, false, 0, "Instant");
    Appear(*part, false, 0, "Instant");
    return;
  }
  // The animated part starts over.
  Appear(*part, false, 0, "Instant");
  Appear(*part, true, 0, "Instant");
  // The exit at 0 ms comes first so that the fade starts from a hidden icon, even if it was
  // already showing.
  Appear(*icon, false, 0, "Instant");
  Appear(*icon, true, kWaitIconFadeMs, "Fade");
  double x = kIconX;
  double y = kIconY;
  // The tail is relative to the text node, so it is turned into global coordinates through the
  // node's matrix. With no text node, the icon goes to its fixed default place.
  if (textNode_ != nullptr) {
    x = tailX_;
    y = tailY_;
    CTransform2D global;
    textNode_->ComputeGlobalMatrix(global).TransformPoint(x, y);
  }
  icon->SetPosition(x, y);
}

// The list of nodes to leave out is empty here, unlike in CAdventureMessage.
std::unique_ptr<CPixelBuffer> CAdventureRunner::MakeSnapshot() { return SnapshotWithout(screen_, {}); }

std::int32_t CAdventureRunner::FinishTyping() {
  CSubStage* game = screen_.GetGameLayer();
  if (game == nullptr) {
    return 0;
  }
  const std::int32_t finished = FinishLayerTyping(*game);
  return finished;
}

void CAdventureRunner::CleanUpReplaySounds(CSoundManager& sound) {
  // The BGM group is not in the list, so music begun during the replay plays on once the mutes are
  // restored.
  for (CSoundGroup* group : {sound.GetSEGroup(), sound.GetSystemGroup(), sound.GetVoiceGroup()}) {
    if (group != nullptr) {
      group->StopOneShots();
    }
  }
}
