/*
 * Runs a command built at run time: the call is evaluated into a command, compiled by the context,
 * and its statements executed in order, all within one Execute.
 */
#include "action/flow/CCommandCallAction.h"

#include "base/errors/CException.h"
#include "base/errors/ErrorReport.h"
#include "script/runtime/CStatement.h"
#include "script/runtime/CStatementBlock.h"
#include "script/runtime/CScriptCommand.h"

namespace {
constexpr int kCommandCallFileId = 20317;
}  // namespace

void CCommandCallAction::Execute(CScriptContext& context) const {
  CScriptCommand command;
  call_.Evaluate(context, command);
  std::unique_ptr<CStatementBlock> statements;
  try {
    statements = context.CompileCommand(command, source_);
  } catch (const CException&) {
    // Only compile errors are turned into this internal error; exceptions from Evaluate above pass
    // through unchanged.
    RaiseInternalError(kCommandCallFileId, 90);
  }
  if (statements == nullptr) {
    return;
  }
  for (int i = 0;; ++i) {
    const CStatement* statement = statements->GetEntryAt(i);
    if (statement == nullptr) {
      break;
    }
    context.ExecuteStatement(statement->GetTarget(), *statement->GetAction());
  }
}
