/*
 * Adds pictures, a sound and an order to the plain button by overriding its event methods. Reset
 * builds the pictures as named children, and each override starts fades on them by name before the
 * base raises the script event. First presses and auto-repeats share PressEffect, so each of them
 * flashes, sounds and sends the order.
 */
#include "09-scene/control/CButtonEx.h"

#include "05-script/ScriptEngineServices.h"
#include "08-media/CSoundManager.h"
#include "08-media/channel/CSoundGroup.h"
#include "08-media/channel/SoundChannelSpec.h"
#include "09-scene/node/CImageNode.h"
#include "09-scene/tasks/CAction.h"

// fades is kept as a bare pointer, which copies share, so it has to outlive them all. With null
// the button works without fades.
CButtonEx::CButtonEx(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation,
                     bool tabStop, std::int32_t tabOrder, std::int32_t pressBegin, std::int32_t pressCycle,
                     CButtonExSettings settings, const IButtonFades* fades)
    : CButton(x, y, depth, std::move(scriptPath), std::move(creation), tabStop, tabOrder, pressBegin, pressCycle),
      settings_(std::move(settings)),
      fades_(fades) {}

std::unique_ptr<CNodeBase> CButtonEx::Clone() const { return std::make_unique<CButtonEx>(*this); }

void CButtonEx::Reset() {
  CButton::Reset();
  // All pictures exist from the start and only "Normal" is visible; later changes merely move the
  // opacity of the other three. "Normal" is never faded and stays beneath them.
  const struct {
    const CPath* path;
    const char* name;
    double opacity;
  } pictures[] = {
      {&settings_.normalImage, "Normal", 1.0},
      {&settings_.highlightImage, "Highlight", 0.0},
      {&settings_.downImage, "Down", 0.0},
      {&settings_.invalidImage, "Invalid", 0.0},
  };
  for (const auto& picture : pictures) {
    if (picture.path->GetText().empty()) {
      continue;
    }
    // A button started again makes its pictures anew.
    if (FindByPath(picture.name) != nullptr) {
      DeleteByPath(picture.name);
    }
    auto image = std::make_unique<CImageNode>(0, 0, 0, 1, 0);
    image->SetFilePath(*picture.path);
    // The pointer is taken before the move, because ownership goes to the tree while the picture
    // still has to be started and given its opacity.
    CNodeBase* placed = image.get();
    AddChildByPath(picture.name, std::move(image));
    placed->Reset();
    placed->SetStarted(true, false);
    placed->SetOpacity(picture.opacity);
  }
}

void CButtonEx::Fade(const char* child, double opacity, std::uint32_t time, bool accelerate) {
  if (fades_ == nullptr) {
    return;
  }
  const std::unique_ptr<CAction> fade = fades_->MakeFade(time, opacity, accelerate);
  AddActionByPath(child, fade.get());
}

void CButtonEx::PlaySound() {
  if (!GetScriptEngineServices().IsSoundAvailable() || settings_.sound.GetText().empty() || GetStage() == nullptr) {
    return;
  }
  CSoundManager* manager = GetSoundManager();
  if (manager == nullptr) {
    return;
  }
  const CSoundChannelSpec channel = ParseSoundChannelSpec(settings_.channel);
  CSoundGroup* group = manager->GetGroupByCode(channel.groupCode);
  if (group == nullptr) {
    return;
  }
  // The sound is loaded into its channel again on every press, then played at the set volume.
  group->LoadChannel(channel.channelPath, settings_.sound);
  group->PlayChannel(channel.channelPath, false, settings_.volume, 0.0, 1.0);
}

void CButtonEx::SendOrder() {
  if (settings_.order.GetName().empty()) {
    return;
  }
  if (!settings_.target.empty()) {
    // When a target is set but no host is found, the order is dropped; it does not go to the stage
    // instead.
    if (CNodeBase* base = GetRelative(kRelativeNearestHost)) {
      base->RequestByPath(settings_.target, settings_.order);
    }
    return;
  }
  if (CScriptContext* stage = GetStage()) {
    stage->SystemCommand(settings_.order);
  }
}

void CButtonEx::PressEffect() {
  PlaySound();
  // The flash: "Down" goes to full at once, then back to zero over 500 ms. "Highlight" is set
  // straight to the value that fits the focus, cutting short any slower change.
  Fade("Down", 1.0, 0);
  Fade("Highlight", IsFocused() ? 1.0 : 0.0, 0);
  Fade("Down", 0.0, 500, true);
  SendOrder();
}

void CButtonEx::RaiseFocus() {
  Fade("Down", 0.0, 200);
  Fade("Highlight", 1.0, 100);
  CButton::RaiseFocus();
}

void CButtonEx::RaiseUnFocus() {
  Fade("Down", 0.0, 200);
  Fade("Highlight", 0.0, 200);
  CButton::RaiseUnFocus();
}

void CButtonEx::RaiseDown() {
  // The order goes out before the script's own label runs. A press with two repeats sends it three
  // times.
  PressEffect();
  CButton::RaiseDown();
}

void CButtonEx::RaisePress() {
  PressEffect();
  CButton::RaisePress();
}

void CButtonEx::OnDisabled() {
  // Disable clears the focus without an unfocus event, so the highlight has to be faded out here.
  Fade("Down", 0.0, 200);
  Fade("Highlight", 0.0, 200);
  Fade("Invalid", 1.0, 200);
}

void CButtonEx::RaiseEnable() {
  // Only "Invalid" is handled here: the highlight returns through RaiseFocus if the button regains
  // the focus.
  Fade("Invalid", 0.0, 200);
  CButton::RaiseEnable();
}

void CButtonEx::RaisePressLock() {
  // "Down" stays at full for as long as the lock lasts; RaisePressRelease takes it back.
  Fade("Down", 1.0, 0);
  Fade("Highlight", 0.0, 0);
  CButton::RaisePressLock();
}

void CButtonEx::RaisePressRelease() {
  Fade("Down", 0.0, 200);
  CButton::RaisePressRelease();
}
