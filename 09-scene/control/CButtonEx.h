#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "09-scene/control/CButton.h"
#include "09-scene/control/IButtonFades.h"

// What an extended button shows, plays and sends on its own.
struct CButtonExSettings {
  CPath normalImage;
  CPath highlightImage;
  CPath downImage;
  CPath invalidImage;
  CPath sound;
  std::string channel = "SYSTEM0";
  // 0..1.
  double volume = 1.0;
  // The nodes that receive the order (relative to the button's nearest host); empty: the stage.
  std::string target;
  CScriptCommand order;
};

// A button with its own pictures ("Normal", "Highlight", "Down", "Invalid" children it makes when it starts) that
// cross-fade with its state, a sound played on a press, and an order sent on a press to other nodes or the stage.
class CButtonEx final : public CButton {
 public:
  static constexpr std::int32_t kTypeCode = 3006;

  CButtonEx(std::int32_t x, std::int32_t y, std::int32_t depth, CPath scriptPath, CScriptCommand creation, bool tabStop,
            std::int32_t tabOrder, std::int32_t pressBegin, std::int32_t pressCycle, CButtonExSettings settings,
            const IButtonFades* fades);
  CButtonEx(const CButtonEx& other) = default;

  // The button's start ("OnButton_Create" first), then the pictures.
  void Reset() override;
  std::unique_ptr<CNodeBase> Clone() const override;
  std::int32_t GetTypeCode() const override { return kTypeCode; }

  const CButtonExSettings& GetSettings() const { return settings_; }

 protected:
  void OnDisabled() override;
  void RaiseEnable() override;
  void RaiseFocus() override;
  void RaiseUnFocus() override;
  void RaiseDown() override;
  void RaisePress() override;
  void RaisePressLock() override;
  void RaisePressRelease() override;

 private:
  void Fade(const char* child, double opacity, std::uint32_t time, bool accelerate = false);
  // The flash of a press: the sound, the pictures, then the order.
  void PressEffect();
  void PlaySound();
  void SendOrder();

  CButtonExSettings settings_;
  const IButtonFades* fades_;
};
