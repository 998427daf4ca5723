/*
 * Declares a wait that stores which channels and kind to watch and receives its context only at
 * Start. It has no finished flag, because each step asks the sound manager afresh.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "09-scene/tasks/CWaitingAction.h"

// `WaitSound`: until no channel the channelSpec selects runs a sound action of the kind; polled every frame.
class CWaitSoundAction final : public CWaitingAction {
 public:
  CWaitSoundAction(std::string channelSpec, std::int32_t kind) : specification_(std::move(channelSpec)), kind_(kind) {}

  std::unique_ptr<CAction> Clone() const override { return Copy(); }
  int GetTypeCode() const override { return kActionWaitSound; }
  std::string DescribeFields() const override { return "\"" + specification_ + "\" " + std::to_string(kind_); }
  void Start(CScriptContext& context) override;
  void Cancel() override;
  void Step(std::uint32_t ms) override;
  // The end of a node action says nothing about sound channels, so it is ignored.
  void OnActionFinished(CNodeBase*, int) override {}
  std::uint32_t GetRestTime() const override;
  std::unique_ptr<CWaitingAction> Copy() const override { return std::make_unique<CWaitSoundAction>(*this); }

 private:
  std::string specification_;
  std::int32_t kind_;
  // Null until Start, and not owned. Copy takes the pointer along with the other fields.
  CScriptContext* context_ = nullptr;
};
