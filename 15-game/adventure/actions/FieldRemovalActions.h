#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "10-action/EasingCurve.h"
#include "15-game/adventure/actions/AdvTransition.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// Taking things off the field of the adventure view: the helper script's "Clear", one named object with or without
// an effect, and every free text and balloon at once or fading out. Running them belongs to the view.

// Runs the label "Clear" of the helper script.
class CClearAction final : public CAdventureAction {
 public:
  CClearAction() = default;
  int GetTypeCode() const override { return kAdvActionClear; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CClearAction>(*this); }
  void Execute(CAdventureView& view) override;
};

// Takes the object "Space/Field/<name>" away through the transition.
class CRemoveObjectAction final : public CAdventureAction {
 public:
  CRemoveObjectAction(std::string name, CAdvTransition transition)
      : name_(std::move(name)), transition_(std::move(transition)) {}
  int GetTypeCode() const override { return kAdvActionRemoveObject; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CRemoveObjectAction>(*this); }
  void Execute(CAdventureView& view) override;
  // "<name>" <command> <time> <easing>
  std::string DescribeFields() const override { return "\"" + name_ + "\" " + transition_.Describe(); }
  const std::string& GetName() const { return name_; }

 private:
  std::string name_;
  CAdvTransition transition_;
};

// Takes every text and balloon off the field: at once with time 0, else fading out over the time. The effect name
// is kept with the action but plays no part in it.
class CClearTextsAction final : public CAdventureAction {
 public:
  CClearTextsAction(std::string effect, std::int32_t time, EasingCurve easing)
      : effect_(std::move(effect)), time_(time), easing_(easing) {}
  int GetTypeCode() const override { return kAdvActionClearTexts; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CClearTextsAction>(*this); }
  void Execute(CAdventureView& view) override;
  // "<effect>" <time> <easing>
  std::string DescribeFields() const override {
    return "\"" + effect_ + "\" " + std::to_string(time_) + " " + GetEasingName(easing_);
  }
  const std::string& GetEffect() const { return effect_; }
  std::int32_t GetTime() const { return time_; }

 private:
  std::string effect_;
  std::int32_t time_;
  EasingCurve easing_;
};
