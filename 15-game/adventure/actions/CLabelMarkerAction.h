#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "15-game/adventure/actions/CAdventureAction.h"

// Passed after every label of an adventure page: the label's number (1, 2, 3, ... in the order of the compile)
// goes to the adventure mode, so that a save records the path through the script and a load can replay it.
class CLabelMarkerAction final : public CAdventureAction {
 public:
  explicit CLabelMarkerAction(std::int32_t label) : label_(label) {}
  int GetTypeCode() const override { return kAdvActionLabelMarker; }
  void Execute(CAdventureView& view) override;
  std::unique_ptr<CAdventureAction> CloneSelf() const override { return std::make_unique<CLabelMarkerAction>(*this); }
  std::string DescribeFields() const override { return std::to_string(label_); }
  std::int32_t GetLabel() const { return label_; }

 private:
  std::int32_t label_;
};
