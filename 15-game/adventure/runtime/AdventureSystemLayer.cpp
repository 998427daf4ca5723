#include "15-game/adventure/runtime/AdventureSystemLayer.h"

#include <utility>

#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/config/GameConfig.h"
#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/tasks/CWaitingAction.h"
#include "10-action/NodeTweenActions.h"
#include "10-action/flow/CWaitAction.h"
#include "10-action/flow/CWaitDecorAction.h"
#include "11-textnodes/CDynamicText.h"
#include "11-textnodes/CText.h"
#include "13-stage/CSubStage.h"
#include "15-game/screens/CGameScreen.h"

namespace {

constexpr std::int32_t kLayerWidth = 800;
constexpr std::int32_t kLayerHeight = 600;
constexpr std::int32_t kSystemDepth = 200;
constexpr std::int32_t kSystemPriority = 200;
constexpr std::uint32_t kSettleMs = 300;
std::int32_t FinishTree(CNodeBase& node) {
  std::int32_t finished = 0;
  if (node.IsActive()) {
    if (node.GetTypeCode() == CText::kTypeCode) {
      auto& text = static_cast<CText&>(node);
      if (text.GetTypingState() == CText::kTyping) {
        text.SetTypingMode(CText::kTypedOut);
        ++finished;
      }
    } else if (node.GetTypeCode() == CDynamicText::kTypeCode) {
      auto& text = static_cast<CDynamicText&>(node);
      if (text.GetTypingState() == CDynamicText::kTyping) {
        text.SetTypingMode(CDynamicText::kTypedOut);
        ++finished;
      }
    }
  }
  for (const auto& [name, child] : node.GetChildren()) {
    finished += FinishTree(*child);
  }
  return finished;
}

}  // namespace

CSubStage& BuildSystemLayer(CGameScreen& screen) {
  auto system = std::make_unique<CSubStage>(0, 0, kSystemDepth, kLayerWidth, kLayerHeight,
                                            CPath(std::string(kAdventureSystemScript)), CScriptCommand("Main"));
  system->options.listenerPriority = kSystemPriority;
  system->SetProtected(true);
  CSubStage& layer = *system;
  screen.InsertNode("System", std::move(system));
  return layer;
}

void SettleSystemLayer(CGameScreen& screen) {
  CSubStage* system = screen.GetSystemLayer();
  if (system == nullptr) {
    return;
  }
  CNodeValueTweenAction atOnce(0.0, 0, nullptr);
  CNodeValueTweenAction over(0.0, kSettleMs, nullptr);
  system->AddAction(&atOnce);
  system->AddAction(&over);
}

std::unique_ptr<CPixelBuffer> SnapshotWithout(CGameScreen& screen, const std::vector<CNodeBase*>& hidden) {
  CSubStage* system = screen.GetSystemLayer();
  CSubStage* game = screen.GetGameLayer();
  if (system == nullptr || game == nullptr) {
    return nullptr;
  }
  std::vector<std::pair<CNodeBase*, double>> before;
  before.emplace_back(system, system->GetTweenValue());
  system->SetTweenValue(0.0);
  // The nodes drawn with the game layer's opacity group (the message window's parts) leave the picture too.
  CNotifyingValue& group = game->GetSharedValue();
  const double groupBefore = group.Get();
  group.Set(0.0);
  for (CNodeBase* node : hidden) {
    if (node != nullptr) {
      before.emplace_back(node, node->GetOpacity());
      node->SetOpacity(0.0);
    }
  }
  struct CRestore {
    std::vector<std::pair<CNodeBase*, double>>& nodes;
    CSubStage& system;
    CNotifyingValue& group;
    double groupBefore;
    ~CRestore() {
      group.Set(groupBefore);
      system.SetTweenValue(nodes.front().second);
      for (std::size_t i = 1; i < nodes.size(); ++i) {
        nodes[i].first->SetOpacity(nodes[i].second);
      }
    }
  } restore{before, *system, group, groupBefore};
  return screen.CaptureScreen();
}

std::int32_t FinishLayerTyping(CSubStage& layer) {
  std::int32_t finished = 0;
  for (const auto& [name, child] : layer.GetChildren()) {
    finished += FinishTree(*child);
  }
  if (CWaitingAction* waiter = layer.GetWaiter()) {
    if (waiter->GetTypeCode() == kActionWaitDecor) {
      static_cast<CWaitDecorAction*>(waiter)->MarkFinished();
    } else if (waiter->GetTypeCode() == kActionWait) {
      static_cast<CWaitAction*>(waiter)->MarkFinished();
    }
  }
  return finished;
}

AutoWaitParts ComputeAutoWait(std::int32_t length, std::int32_t charWait, std::int32_t baseWait) {
  const CGameConfig& config = GetGameConfig();
  // In double, saturated: a very long text would overflow the product in int.
  const std::int32_t base =
      SaturateToInt32((static_cast<double>(length) * charWait + baseWait) * static_cast<double>(config.ActionSpeed));
  return {base, SaturateToInt32(base * static_cast<double>(config.AutoWait))};
}
