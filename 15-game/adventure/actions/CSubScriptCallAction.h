#pragma once

#include <memory>
#include <string>

#include "02-base/path/CPath.h"
#include "05-script/CScriptCommand.h"
#include "15-game/adventure/actions/CAdventureAction.h"

// Runs a label of the helper script at once: the command names the label and carries the call's arguments.
// Running it belongs to the view.
class CSubScriptCallAction final : public CAdventureAction {
 public:
  explicit CSubScriptCallAction(CScriptCommand command);
  int GetTypeCode() const override { return kAdvActionSubScriptCall; }
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CSubScriptCallAction>(*this); }
  void Execute(CAdventureView& view) override;
  // "<script>" <command>
  std::string DescribeFields() const override;
  const CPath& GetScript() const { return script_; }
  const CScriptCommand& GetCommand() const { return command_; }

 private:
  CPath script_;  // always the helper script; shared with the clones
  CScriptCommand command_;
};
