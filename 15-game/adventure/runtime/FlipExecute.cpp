#include <string>

#include "02-base/errors/ErrorReport.h"
#include "07-app/config/GameConfig.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/FlipActions.h"
#include "15-game/adventure/compiler/AdvStatements.h"
#include "15-game/adventure/runtime/AdvSkipSequence.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/screens/CGameScreen.h"

namespace {

// Source-file ids of the flip start's and the flip end's faults.
constexpr int kFlipStartFileId = 38102;
constexpr int kFlipEndFileId = 38100;
constexpr int kUniversalLine = 71;

bool IsSkipping(CAdventureView& view) {
  CGameScreen* screen = view.GetScreen();
  return screen != nullptr && screen->IsSkipping();
}

std::string HelperScriptName() { return std::string(kAdvHelperScript); }

// The "Universal" transition's mask and fade as its command gives them.
void ReadUniversal(const CScriptCommand& effect, std::string& mask, std::int32_t& fade) {
  if (const CScriptArg* arg = effect.FindArg("mask")) {
    mask = arg->GetValue().GetString();
  }
  if (const CScriptArg* arg = effect.FindArg("fade")) {
    fade = arg->GetValue().GetInt();
  }
  if (mask.empty() || fade < 0) {
    RaiseInternalError(kFlipStartFileId, kUniversalLine);
  }
}

}  // namespace

void CFlipBeginAction::Execute(CAdventureView& view) {
  if (IsSkipping(view) || !GetGameConfig().IsADVEffect) {
    return;
  }
  view.CallHelperNow(CScriptCommand("FlipBegin"));
}

// While skipping the changed scene is only drawn once before the script goes on. At the fastest action speed the
// built-in transitions take no time; a defined effect gets the time as given.
void CFlipStartAction::Execute(CAdventureView& view) {
  if (IsSkipping(view)) {
    view.BreakFrame();
    return;
  }
  const CGameConfig& config = GetGameConfig();
  const std::int32_t factor = config.ActionSpeed == 10.0f ? 0 : 1;
  const CScriptCommand& effect = transition_.effect;
  CCompiledBlock& page = view.GetWorkPage();
  if (config.IsADVEffect) {
    AppendFarCall(page, HelperScriptName(), CScriptCommand("FlipStart"));
    const CAdvCallDefTable& defined = view.GetFlipEffects();
    const auto found = defined.find(effect.GetName());
    if (found == defined.end()) {
      std::string mask;
      std::int32_t fade = 0;
      if (effect.GetName() == "Universal") {
        ReadUniversal(effect, mask, fade);
      }
      CScriptCommand call("FlipEffect");
      call.AddInt("time", transition_.time * factor);
      call.AddString("effect", effect.GetName());
      call.AddString("universal_mask", mask);
      call.AddInt("universal_fade", fade);
      call.AddString("step", GetEasingName(transition_.easing));
      AppendThreadCreate(page, "@Flip", HelperScriptName(), call);
    } else {
      CScriptCommand built;
      built.AddString("old", "Space/SnapshotOld");
      built.AddString("new", "Space/SnapshotNew");
      built.AddInt("time", transition_.time);
      built.AddString("step", GetEasingName(transition_.easing));
      CScriptCommand call = found->second->command;
      built.MergeInto(call);
      effect.MergeInto(call);
      AppendThreadCreate(page, "@Flip", found->second->path.GetRelativePath(), call);
    }
  } else {
    CScriptCommand call("FlipEffectLow");
    call.AddInt("time", transition_.time * factor);
    AppendThreadCreate(page, "@Flip", HelperScriptName(), call);
  }
  CAdventureView::AppendReturn(page);
}

// The skip sequence runs only while effects still play, and never while the screen replays; skipping alone does
// not keep it from running.
void CFlipEndAction::Execute(CAdventureView& view) {
  CCompiledBlock& page = view.GetWorkPage();
  if (IsSkippable() && !view.IsLoadSkip() && view.GetRunningThreadCount() > 0) {
    AppendSkipSequence(view, page, GetSkipEffect(), kFlipEndFileId);
  }
  AppendFarCall(page, HelperScriptName(), CScriptCommand("FlipEnd"));
  CAdventureView::AppendReturn(page);
}
