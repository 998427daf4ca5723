#pragma once

#include <memory>

#include "05-script/CScriptContext.h"
#include "09-scene/tasks/CScriptStatementAction.h"

// The markers the compiler puts around the statement lines of a label when it marks positions: the script, its
// version, the label and the marker index, handed to the context.
template <int TypeCode>
class CPositionMarkerAction final : public CScriptStatementAction {
 public:
  explicit CPositionMarkerAction(CScriptPassPoint marker) : marker_(std::move(marker)) {}

  std::unique_ptr<CAction> Clone() const override { return std::make_unique<CPositionMarkerAction>(*this); }
  int GetTypeCode() const override { return TypeCode; }
  void Execute(CScriptContext& context) const override;
  std::string DescribeFields() const override {
    return marker_.labelName + " " + std::to_string(marker_.sectionIndex) + " v" + std::to_string(marker_.version);
  }

 private:
  CScriptPassPoint marker_;
};

// Before a statement line: the line with this index starts.
using CMarkPositionAction = CPositionMarkerAction<kActionPassBegin>;
// After it: the line with this index has run.
using CClearPositionMarkAction = CPositionMarkerAction<kActionPassEnd>;
// The boundary to the next line (the next index) is passed.
using CPassPositionAction = CPositionMarkerAction<kActionPassMark>;

template <>
inline void CMarkPositionAction::Execute(CScriptContext& context) const {
  context.SetResumePoint(marker_);
}
template <>
inline void CClearPositionMarkAction::Execute(CScriptContext& context) const {
  context.ClearResumePoint(marker_);
}
template <>
inline void CPassPositionAction::Execute(CScriptContext& context) const {
  context.PassPosition(marker_);
}
