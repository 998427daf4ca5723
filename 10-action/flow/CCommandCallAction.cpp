/*
 * Fills a command with the evaluated arguments, has the context compile it into a statement block,
 * and executes the block's entries on that same context.
 */
#include "10-action/flow/CCommandCallAction.h"

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCommand.h"
#include "05-script/CStatement.h"
#include "05-script/CStatementBlock.h"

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
    RaiseInternalError(kCommandCallFileId, 90);
  }
  // A null block means nothing to run. The loop below needs no count, as the first null entry ends
  // it.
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
