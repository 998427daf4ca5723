/*
 * Runs label calls in two stages: the target is resolved into a command, which then goes to the
 * context method that fits the kind of call. Far calls also work out a path first.
 */
#include "10-action/flow/CCallAction.h"

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CScriptContext.h"

namespace {
constexpr int kCallFileId = 20319;
constexpr int kFarCallFileId = 20321;
constexpr int kGlobalCallFileId = 20325;
}  // namespace

void CLabelCallTarget::Evaluate(CScriptContext& context, CScriptCommand& out, int fileId, int line) const {
  if (isRecord_) {
    call_.Evaluate(context, out);
    return;
  }
  const CScriptVariable result = context.Evaluate(command_);
  // Points into result, so the command is copied out before result goes out of scope.
  const CScriptCommand* command = result.Value().GetKind() == kKindCommand ? result.Value().GetCommand() : nullptr;
  if (command == nullptr) {
    RaiseInternalError(fileId, line);
  }
  out = *command;
}

void CCallAction::Execute(CScriptContext& context) const {
  CScriptCommand command;
  target_.Evaluate(context, command, kCallFileId, 65);
  context.CallLabel(command);
}

void CGlobalCallAction::Execute(CScriptContext& context) const {
  CScriptCommand command;
  target_.Evaluate(context, command, kGlobalCallFileId, 65);
  context.CallLabelHere(command);
}

void CFarCallAction::Execute(CScriptContext& context) const {
  CPath path = path_;
  // A path expression takes precedence over the fixed path. It is evaluated before the target, so
  // its failure is raised first.
  if (!pathExpression_.IsEmpty()) {
    const CScriptVariable result = context.Evaluate(pathExpression_);
    if (result.Value().GetKind() != kKindString) {
      RaiseInternalError(kFarCallFileId, 73);
    }
    path = CPath(prefix_ + result.Value().GetString());
  }
  CScriptCommand command;
  target_.Evaluate(context, command, kFarCallFileId, 73);
  context.CallLabelIn(path, command);
}

std::string CFarCallAction::DescribeFields() const {
  // Shows the expression's source, as no context is available here to evaluate it.
  const std::string where = pathExpression_.IsEmpty() ? path_.GetFileName() : prefix_ + pathExpression_.ToString();
  return where + " " + target_.ToSource();
}
