/*
 * Builds the engine statements through which a page reaches engine scripts and appends them to a
 * compiled block. Command and path are wrapped as literal expressions, so they are fixed when the
 * statement is built. Nothing runs here.
 */
#include "game/adventure/compiler/AdvStatements.h"

#include <memory>

#include "action/flow/CCallAction.h"
#include "action/flow/ThreadActions.h"
#include "scene/stage/CCompiledBlock.h"
#include "script/runtime/CScriptCommand.h"
#include "script/runtime/CScriptExpr.h"

void AppendFarCall(CCompiledBlock& block, const std::string& path, const CScriptCommand& command) {
  block.AppendStatement(std::make_unique<CFarCallAction>(MakeLiteralExpr(MakeCommandValue(command)),
                                                         MakeLiteralExpr(MakeStringValue(path)), std::string()));
}

// For callers that are done with the command: its contents move into the literal instead of being
// copied, and the statement is otherwise the same.
void AppendFarCall(CCompiledBlock& block, const std::string& path, CScriptCommand&& command) {
  block.AppendStatement(std::make_unique<CFarCallAction>(MakeLiteralExpr(MakeCommandValue(std::move(command))),
                                                         MakeLiteralExpr(MakeStringValue(path)), std::string()));
}

// The thread name is passed as plain text, while command and path become literals as in a far
// call.
void AppendThreadCreate(CCompiledBlock& block, const std::string& name, const std::string& path,
                        const CScriptCommand& command) {
  block.AppendStatement(std::make_unique<CThreadCreateAction>(name, MakeLiteralExpr(MakeCommandValue(command)),
                                                              MakeLiteralExpr(MakeStringValue(path))));
}
