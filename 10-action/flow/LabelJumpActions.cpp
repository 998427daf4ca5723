/*
 * Moves the running label's program counter to a named place in its compiled body, either outright
 * or by the result of a bool condition. Both actions end in one helper, which finds the label
 * scope, then the block of the label the position is in, then the local name. Each lookup depends
 * on the one before and raises an internal error under the calling action's file id when it fails.
 */
#include "10-action/flow/LabelJumpActions.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptClass.h"
#include "05-script/CScriptContext.h"
#include "05-script/CStatementBlock.h"
#include "09-scene/threads/CHandlerRef.h"

namespace {
constexpr int kJumpFileId = 20329;
constexpr int kConditionJumpFileId = 20317;

// Sets the program counter to the statement the running label names so; the failures at the file's lines.
void JumpToLabel(CScriptContext& context, const std::string& label, int fileId) {
  CHandlerRef& position = context.GetHandlerRef();
  const CScriptClass* unit = context.GetLabelScope();
  if (unit == nullptr) {
    RaiseInternalError(fileId, 31);
  }
  const CStatementBlockMap& labels = unit->GetMotions();
  auto block = labels.find(position.GetLabelName());
  if (block == labels.end() || block->second == nullptr) {
    RaiseInternalError(fileId, 37);
  }
  const int index = block->second->FindLocal(label);
  // Index 0 is a valid target; only a negative one means the name is unknown.
  if (index < 0) {
    RaiseInternalError(fileId, 43);
  }
  position.Jump(index, false);
}
}  // namespace

void CJumpAction::Execute(CScriptContext& context) const { JumpToLabel(context, label_, kJumpFileId); }

void CConditionJumpAction::Execute(CScriptContext& context) const {
  const CScriptVariable result = context.Evaluate(condition_);
  const CScriptValue& value = result.Value();
  // No conversion takes place: an int 1 is a syntax error, not true.
  if (value.IsEmpty() || value.GetKind() != kKindBool) {
    RaiseSintaxError(kConditionJumpFileId, 27);
  }
  const std::string& label = value.GetBool() ? onTrue_ : onFalse_;
  if (!label.empty()) {
    JumpToLabel(context, label, kConditionJumpFileId);
  }
}
