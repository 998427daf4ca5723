/*
 * Carries out compiled story instructions on the position and variables that the context supplies,
 * so the instruction objects themselves stay unchanged. Expressions go through the context's
 * Evaluate, and the result then drives a jump, a switch or a declaration. A jump just rewrites the
 * position's index; the screen's loop fetches whatever instruction it finds there next. A
 * condition that is not bool, or a declaration that cannot be given its value, raises an internal
 * error instead of going on.
 */
#include "15-game/story/CStoryInstruction.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptTypedValue.h"
#include "05-script/CScriptVariable.h"
#include "05-script/CScriptVariableTable.h"
#include "10-action/flow/CDeclareAction.h"
#include "15-game/data/save/CStoryPosition.h"
#include "15-game/story/IStoryContext.h"
#include "15-game/story/StoryErrors.h"

namespace {

// "+2", "-3", "0": offsets read as signed moves in the listing.
std::string SignedOffset(std::int32_t offset) { return (offset > 0 ? "+" : "") + std::to_string(offset); }

}  // namespace

// The effects are real, not a trial: the caller then moves the index on, so the instruction does
// not run a second time once the screen has returned.
std::int32_t CStoryInstruction::ExecuteAhead(IStoryContext& context) const {
  Execute(context);
  return kResultContinue;
}

void CStoryEvaluate::Execute(IStoryContext& context) const {
  CScriptVariable result;
  context.Evaluate(result, expression_);
}

std::string CStoryEvaluate::Describe() const { return "EVAL " + expression_.ToString(); }

void CStoryJumpUnless::Execute(IStoryContext& context) const {
  CScriptVariable result;
  context.Evaluate(result, condition_);
  if (result.Value().GetKind() != kKindBool) {
    RaiseInternalError(kStoryInstructionFileId, 40);
  }
  if (!result.Value().GetBool()) {
    // In CStoryScreen's run loop the index already stands on the next instruction here: a jump at
    // 4 with offset 3 finds 5 and leaves 8.
    context.GetPosition().index += offset_;
  }
}

std::string CStoryJumpUnless::Describe() const {
  return "JU " + std::to_string(offset_) + " (" + condition_.ToString() + ")";
}

void CStorySwitchJump::Execute(IStoryContext& context) const {
  CScriptVariable result;
  context.Evaluate(result, expression_);
  if (result.Value().IsEmpty()) {
    RaiseInternalError(kStoryInstructionFileId, 56);
  }
  // Cases are tried in stored order, so of two equal values the later one is never reached. With
  // no match, or no cases, the default offset applies.
  for (const Case& entry : cases_) {
    if (entry.value.IsEqual(result.Value())) {
      context.GetPosition().index += entry.offset;
      return;
    }
  }
  context.GetPosition().index += defaultOffset_;
}

std::string CStorySwitchJump::Describe() const {
  std::string text = "SW (" + expression_.ToString() + ")";
  for (const Case& entry : cases_) {
    text += " " + entry.value.ToDebugString() + "->" + SignedOffset(entry.offset);
  }
  return text + " def->" + SignedOffset(defaultOffset_);
}

void CStoryJump::Execute(IStoryContext& context) const {
  std::int32_t& index = context.GetPosition().index;
  index = relative_ ? index + offset_ : offset_;
}

std::string CStoryJump::Describe() const {
  return relative_ ? "J " + std::to_string(offset_) : "J =" + std::to_string(offset_);
}

void CStoryDeclare::Execute(IStoryContext& context) const {
  if (type_.IsReference()) {
    RaiseInternalError(kStoryInstructionFileId, 86);
  }
  // The initial expression is evaluated before the name is declared, so a use of the same name
  // inside it cannot mean this new variable.
  CScriptValue value;
  if (!initial_.IsEmpty()) {
    CScriptVariable result;
    context.Evaluate(result, initial_);
    if (result.Value().IsEmpty()) {
      RaiseInternalError(kStoryInstructionFileId, 93);
    }
    if (!TryConvertForDeclaration(type_, result.Value(), value)) {
      RaiseInternalError(kStoryInstructionFileId, 96);
    }
  } else if (type_.GetKind() == kKindStruct) {
    // A struct gets no default value here: without an initial expression its declaration fails.
    RaiseInternalError(kStoryInstructionFileId, 99);
  } else {
    value = CScriptValue(type_);
  }
  context.GetVariables().Declare(name_, CScriptTypedValue(type_, value));
}

std::string CStoryDeclare::Describe() const {
  std::string text = "DECL " + type_.ToString() + " $" + name_;
  if (!initial_.IsEmpty()) {
    text += " = " + initial_.ToString();
  }
  return text;
}

void CStoryScopeOp::Execute(IStoryContext& context) const {
  CScriptVariableTable& variables = context.GetVariables();
  // The level number matters for the block operations alone; frames ignore it.
  switch (operation_) {
    case kOpenFrame:
      variables.PushLevel();
      break;
    case kCloseFrame:
      variables.PopLevel();
      break;
    case kOpenLevel:
      variables.PushBlock(level_);
      break;
    case kCloseLevels:
      variables.PopBlocks(level_);
      break;
    default:
      RaiseInternalError(kStoryInstructionFileId, 128);
  }
}

std::string CStoryScopeOp::Describe() const {
  switch (operation_) {
    case kOpenFrame:
      return "OPEN FRAME";
    case kCloseFrame:
      return "CLOSE FRAME";
    case kOpenLevel:
      return "OPEN LEVEL " + std::to_string(level_);
    default:
      return "CLOSE LEVELS " + std::to_string(level_);
  }
}

void CStoryFinish::Execute(IStoryContext& context) const { context.Finish(); }

std::string CStoryPlaceholder::Describe() const {
  return role_ == kPop ? "POP" : role_ == kBreak ? "BREAK" : "CONTINUE";
}

void CStoryTrace::Execute(IStoryContext& context) const { context.Trace(text_); }

std::string CStoryTrace::Describe() const { return "TRACE \"" + text_ + "\""; }
