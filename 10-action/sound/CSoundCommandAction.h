#pragma once

#include <memory>
#include <string>

#include "09-scene/tasks/CScriptStatementAction.h"
#include "09-scene/tasks/IPendingLoad.h"
#include "10-action/sound/CSoundAction.h"

// The statement of every sound command: the sound manager of the running context gives the sound action to what
// the channel channelSpec selects (an empty one: the root group). Nothing happens without sound output.
class CSoundCommandAction final : public CScriptStatementAction, public IActionWrapper {
 public:
  CSoundCommandAction(std::string channelSpec, std::unique_ptr<CSoundAction> action)
      : specification_(std::move(channelSpec)), action_(std::move(action)) {}
  CSoundCommandAction(const CSoundCommandAction& other)
      : CScriptStatementAction(other), specification_(other.specification_), action_(other.action_->Copy()) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSoundCommandAction>(*this); }
  int GetTypeCode() const override { return kActionSoundCommand; }
  std::string DescribeFields() const override;
  void Execute(CScriptContext& context) const override;
  const CAction* GetInnerAction() const override { return action_.get(); }

  CSoundAction& GetSoundAction() const { return *action_; }
  // For a SoundLoad's file statement: the same statement with the loading variant that can open its sound ahead
  // (type 20010); null for any other sound action.
  std::unique_ptr<CAction> MakeLoadingCopy() const override;

 private:
  std::string specification_;
  std::unique_ptr<CSoundAction> action_;
};

// SoundUnsync: ends the sound-synchronised frame clock; the channel that drove it skips while muted again.
class CSoundUnsyncAction final : public CScriptStatementAction {
 public:
  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CSoundUnsyncAction>(); }
  int GetTypeCode() const override { return kActionSoundUnsync; }
  void Execute(CScriptContext& context) const override;
};
