#include "tools/demowalk/WalkFocusWatch.h"

#include <algorithm>

#include "01-platform/CodePage.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/SystemConfig.h"
#include "09-scene/control/CButton.h"
#include "09-scene/control/CControl.h"
#include "09-scene/control/CControlGroupStack.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/control/IControl.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CStateStage.h"

namespace {

// A frame after its input the game has seen it; a setting a key or a click changes is set by then.
constexpr std::int64_t kInputReachPasses = 2;
// The prefix of the in-game control bar's buttons: a key that presses one hands the keys back to the text.
constexpr std::string_view kBarPrefix = "System/Control/";

std::string Shown(IControl* control) {
  return control != nullptr ? platform::Cp932ToUtf8(control->GetPath()) : std::string("nothing");
}

// The path of the control the keys (or else the pointer) lit on the stage, empty when they lit none.
std::string FocusLit(CStage& stage, bool keys) {
  CFocusManager* manager = stage.GetFocusNavigator();
  IControl* focus = manager->GetFocus();
  return focus != nullptr && manager->IsKeyboardFocus() == keys && focus->IsLit() ? focus->GetPath() : std::string();
}

IControl* FindControl(CFocusManager& manager, const std::string& path) {
  for (IControl* control : manager.GetControls()) {
    if (control->GetPath() == path) {
      return control;
    }
  }
  return nullptr;
}

std::optional<std::string> FindHeldButton(CNodeBase& node) {
  if (auto* button = dynamic_cast<CButton*>(&node); button != nullptr && button->IsHeld()) {
    return node.GetPath();
  }
  for (const auto& [name, child] : node.GetChildren()) {
    if (std::optional<std::string> held = FindHeldButton(*child)) {
      return held;
    }
  }
  return std::nullopt;
}

// The first line of the text that the other text does not have.
std::string FirstChangedLine(const std::string& now, const std::string& before) {
  std::size_t at = 0;
  while (at < now.size()) {
    const std::size_t end = std::min(now.find('\n', at), now.size());
    const std::string line = now.substr(at, end - at);
    if (before.find(line) == std::string::npos) {
      return line;
    }
    at = end + 1;
  }
  return "(a line went)";
}

bool IsDecideStep(const std::string& step) { return step == "key return" || step == "key space"; }

}  // namespace

std::optional<std::string> CWalkFocusWatch::CheckLit(CStage& stage) {
  CFocusManager* manager = stage.GetFocusNavigator();
  IControl* focus = manager->GetFocus();
  std::vector<IControl*> lit;
  for (IControl* control : manager->GetControls()) {
    if (control->IsLit()) {
      lit.push_back(control);
    }
  }
  if (lit.size() > 1) {
    return "two controls look lit at once: " + Shown(lit[0]) + " and " + Shown(lit[1]) + " (the focus is " +
           Shown(focus) + ")";
  }
  if (lit.size() == 1 && lit.front() != focus) {
    // The pointer lights a control that takes no focus (no tab stop) while nothing has it.
    const auto* control = dynamic_cast<CControl*>(lit.front());
    if (control == nullptr || control->IsTabStop() || focus != nullptr) {
      return Shown(lit.front()) + " looks lit, but the focus is " + Shown(focus);
    }
  }
  return std::nullopt;
}

std::optional<std::string> CWalkFocusWatch::CheckReleased(CStage& stage) {
  if (const auto& holders = stage.GetFocusNavigator()->GetKeyHolders(); !holders.empty()) {
    const auto& [key, control] = holders.front();
    return Shown(control) + " still holds the key " + std::to_string(key) + " after its release";
  }
  if (std::optional<std::string> held = FindHeldButton(stage.GetRoot())) {
    return "the button " + platform::Cp932ToUtf8(*held) + " stays pressed with every key and button up";
  }
  return std::nullopt;
}

std::optional<std::string> CWalkFocusWatch::Check(CSceneManager& scenes, const WalkInputState& input) {
  // The pass looks after the window messages and before the frame: at rest, when they brought no input, the screen
  // stands as the last frame showed it, its focus settled.
  const bool rest = input.lastInputPass < input.pass - 1;
  if (auto* stage = dynamic_cast<CStage*>(scenes.GetCurrent()); stage != nullptr && rest) {
    if (std::optional<std::string> failure = CheckLit(*stage)) {
      return failure;
    }
    // With every key and button up, each release has reached the game.
    if (!input.held) {
      if (std::optional<std::string> failure = CheckReleased(*stage)) {
        return failure;
      }
    }
  }
  if (std::optional<std::string> failure = CheckReturn(scenes, input, rest)) {
    return failure;
  }
  return CheckSettings(input);
}

std::optional<std::string> CWalkFocusWatch::CheckReturn(CSceneManager& scenes, const WalkInputState& input, bool rest) {
  std::vector<CScene*> stack;
  for (std::size_t i = 0; i < scenes.GetSuspendedCount(); ++i) {
    stack.push_back(scenes.GetSuspended(i));
  }
  CScene* current = scenes.GetCurrent();
  if (current != nullptr) {
    stack.push_back(current);
  }
  auto* stage = dynamic_cast<CStage*>(current);
  const auto* states = dynamic_cast<CStateStage*>(current);
  const std::size_t stateDepth = states != nullptr ? states->GetStateStack().size() : 0;
  const std::size_t groupDepth = stage != nullptr ? stage->GetControlGroupStack()->GetSavedCount() : 0;
  const std::string lit = stage != nullptr ? FocusLit(*stage, true) : std::string();
  const std::string pointerLit = stage != nullptr ? FocusLit(*stage, false) : std::string();
  const bool newInput = input.lastInputPass != lastInputPass_;
  lastInputPass_ = input.lastInputPass;

  // A mark whose stage no longer stands at its place went with its stage.
  std::erase_if(marks_, [&stack](const CLevelMark& mark) {
    return mark.scenes == 0 || mark.scenes > stack.size() || stack[mark.scenes - 1] != mark.stage;
  });
  if (newInput && !input.keys) {
    for (CLevelMark& mark : marks_) {
      mark.pointer = true;
    }
  }
  // A level opened over the stage of the last pass: a scene pushed over it, a state or a control group pushed.
  if (!stack_.empty()) {
    CScene* before = stack_.back();
    const bool pushed = stack.size() > stack_.size() && stack[stack_.size() - 1] == before;
    const bool deeper = current == before && (stateDepth > states_ || groupDepth > groups_);
    if (pushed || deeper) {
      marks_.push_back({before, stack_.size(), states_, groups_, lit_, pointerLit_, input.lastStep, !input.keys});
    }
  }
  // Levels closed: the stage stands again where it stood when they opened.
  while (!marks_.empty()) {
    const CLevelMark& top = marks_.back();
    if (current != top.stage || stack.size() != top.scenes || stateDepth > top.states || groupDepth > top.groups) {
      break;
    }
    if (input.keys && !top.pointer) {
      expectation_ =
          CExpectation{current, top.lit, top.pointerLit,
                       top.lit.starts_with(kBarPrefix) && IsDecideStep(top.openingStep), input.lastInputPass};
    }
    marks_.pop_back();
  }
  stack_ = std::move(stack);
  states_ = stateDepth;
  groups_ = groupDepth;
  lit_ = lit;
  pointerLit_ = pointerLit;

  if (!expectation_) {
    return std::nullopt;
  }
  if (expectation_->stage != current || expectation_->lastInputPass != input.lastInputPass || stage == nullptr) {
    expectation_.reset();
    return std::nullopt;
  }
  if (!rest) {
    return std::nullopt;
  }
  CFocusManager* manager = stage->GetFocusNavigator();
  IControl* focus = manager->GetFocus();
  const std::string shownLit = lit.empty() ? "nothing" : platform::Cp932ToUtf8(lit);
  if (expectation_->lit.empty()) {
    // The keys go on from the control the pointer had lit (a slot clicked, then its question answered by a key).
    if (!lit.empty() && lit != expectation_->pointerLit) {
      return "a level closed by the keys leaves " + shownLit + " lit, though the keys had lit nothing before it opened";
    }
    return std::nullopt;
  }
  IControl* wanted = FindControl(*manager, expectation_->lit);
  if (wanted == nullptr || !wanted->IsFocusable()) {
    // Not back yet (a menu fading in), or gone.
    return std::nullopt;
  }
  if (focus == wanted && wanted->IsLit()) {
    expectation_.reset();
    return std::nullopt;
  }
  if (expectation_->barPress && lit.empty()) {
    expectation_.reset();
    return std::nullopt;
  }
  return "a level closed by the keys leaves " + shownLit + " lit instead of " +
         platform::Cp932ToUtf8(expectation_->lit) + ", which the keys had lit before it opened";
}

std::optional<std::string> CWalkFocusWatch::CheckSettings(const WalkInputState& input) {
  std::string text = FormatGameConfig(GetGameConfig()) + FormatSystemConfig(GetSystemConfig());
  if (!settings_) {
    settings_ = std::move(text);
    return std::nullopt;
  }
  if (text == *settings_) {
    return std::nullopt;
  }
  const std::string changed = FirstChangedLine(text, *settings_);
  settings_ = std::move(text);
  if (input.held || input.pass - input.lastInputPass <= kInputReachPasses) {
    return std::nullopt;
  }
  return "a setting changed while the player gave no input: " + platform::Cp932ToUtf8(changed);
}
