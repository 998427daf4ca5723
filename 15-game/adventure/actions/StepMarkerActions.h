#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// The markers that cut an adventure page into steps. A step is known by (script path, "Main", version, step
// index): the already-read data and the save position use that identity, so both markers of a step carry it.
class CStepMarkerAction : public CAdventureAction {
 public:
  const CPath& GetScriptPath() const { return scriptPath_; }
  std::int32_t GetVersion() const { return version_; }
  std::int32_t GetStepIndex() const { return stepIndex_; }
  // "<script path> <version> <step>".
  std::string DescribeFields() const override;

 protected:
  CStepMarkerAction(CPath scriptPath, std::int32_t version, std::int32_t stepIndex)
      : scriptPath_(std::move(scriptPath)), version_(version), stepIndex_(stepIndex) {}

 private:
  CPath scriptPath_;  // shared with every marker of the compile
  std::int32_t version_;
  std::int32_t stepIndex_;
};

// Opens a step.
class CStepBeginAction final : public CStepMarkerAction {
 public:
  CStepBeginAction(CPath scriptPath, std::int32_t version, std::int32_t stepIndex)
      : CStepMarkerAction(std::move(scriptPath), version, stepIndex) {}
  int GetTypeCode() const override { return kAdvActionStepBegin; }
  void Execute(CAdventureView& view) override;
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CStepBeginAction>(*this); }
};

// Closes a step.
class CStepEndAction final : public CStepMarkerAction {
 public:
  CStepEndAction(CPath scriptPath, std::int32_t version, std::int32_t stepIndex)
      : CStepMarkerAction(std::move(scriptPath), version, stepIndex) {}
  int GetTypeCode() const override { return kAdvActionStepEnd; }
  void Execute(CAdventureView& view) override;
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CStepEndAction>(*this); }
};
