#pragma once

#include <memory>
#include <string>

#include "15-game/adventure/actions/AdvFieldText.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// Actions that run one label of the helper script at once (beside CSubScriptCallAction, which runs any label).
// Running them belongs to the view.

// Runs "SetMessageBack" with the image of a message-background definition.
class CSetMessageBackAction final : public CAdventureAction {
 public:
  // name: the id of the message-background definition.
  explicit CSetMessageBackAction(std::string name) : name_(std::move(name)) {}
  int GetTypeCode() const override { return kAdvActionSetMessageBack; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override {
    return std::make_unique<CSetMessageBackAction>(*this);
  }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return QuoteField(name_); }
  const std::string& GetName() const { return name_; }

 private:
  std::string name_;
};

// Starts a new scene in the play data, resuming at the label, then runs "SceneReset".
class CSceneResetAction final : public CAdventureAction {
 public:
  // name: the label the new scene resumes at ("@SubScene0001", ...).
  explicit CSceneResetAction(std::string name) : name_(std::move(name)) {}
  int GetTypeCode() const override { return kAdvActionSceneReset; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CSceneResetAction>(*this); }
  void Execute(CAdventureView& view) override;
  std::string DescribeFields() const override { return QuoteField(name_); }
  const std::string& GetName() const { return name_; }

 private:
  std::string name_;
};
