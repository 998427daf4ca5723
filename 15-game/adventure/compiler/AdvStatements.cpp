/*
 * Builds the statements that call engine scripts and appends them to a compiled block. The command
 * and its path are wrapped as literal expressions, so both are fixed when the page is compiled. A
 * caller with a defined call first merges the line's arguments into it with AdvMergeCallArguments
 * and can then move the result into a far call.
 */
#include "15-game/adventure/compiler/AdvStatements.h"

#include <memory>

#include "05-script/CScriptCommand.h"
#include "05-script/CScriptExpr.h"
#include "10-action/flow/CCallAction.h"
#include "10-action/flow/ThreadActions.h"
#include "13-stage/CCompiledBlock.h"

void AppendFarCall(CCompiledBlock& block, const std::string& path, const CScriptCommand& command) {
  block.AppendStatement(std::make_unique<CFarCallAction>(MakeLiteralExpr(MakeCommandValue(command)),
                                                         MakeLiteralExpr(MakeStringValue(path)), std::string()));
}

// Wraps the path and passes the command on as an rvalue, which selects the overload taking a path
// expression.
void AppendFarCall(CCompiledBlock& block, const std::string& path, CScriptCommand&& command) {
  AppendFarCall(block, MakePathLiteral(path), std::move(command));
}

void AppendFarCall(CCompiledBlock& block, const CScriptExpr& path, CScriptCommand&& command) {
  block.AppendStatement(
      std::make_unique<CFarCallAction>(MakeLiteralExpr(MakeCommandValue(std::move(command))), path, std::string()));
}

CScriptExpr MakePathLiteral(const std::string& path) { return MakeLiteralExpr(MakeStringValue(path)); }

namespace {

// Compares each argument with those before it; a name found twice rules out the shortcut in
// AdvMergeCallArguments.
bool AdvHasRepeatedName(const CScriptCommand& command) {
  for (int i = 1; i < command.GetArgCount(); ++i) {
    for (int j = 0; j < i; ++j) {
      if (command.GetArgAt(i)->GetName() == command.GetArgAt(j)->GetName()) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

CScriptCommand AdvMergeCallArguments(const CScriptCommand& definition, CScriptCommand&& line) {
  // Without defaults and repeats the merge keeps the line's arguments as they are: they become the call.
  if (definition.GetArgCount() == 0 && !AdvHasRepeatedName(line)) {
    // The call runs under the definition's name, not the word written on the line.
    line.SetName(definition.GetName());
    return std::move(line);
  }
  CScriptCommand command(definition.GetName());
  command.ReserveArgs(static_cast<std::size_t>(definition.GetArgCount() + line.GetArgCount()));
  // The defaults must go in before the line is merged. A definition with a=1, b=2 and a line with
  // b=3, c=4 give a=1, b=3, c=4.
  for (int i = 0; i < definition.GetArgCount(); ++i) {
    const CScriptArg& argument = *definition.GetArgAt(i);
    command.AddValue(argument.GetName(), argument.GetValue());
  }
  std::move(line).MergeInto(command);
  return command;
}

void AppendThreadCreate(CCompiledBlock& block, const std::string& name, const std::string& path,
                        const CScriptCommand& command) {
  block.AppendStatement(std::make_unique<CThreadCreateAction>(name, MakeLiteralExpr(MakeCommandValue(command)),
                                                              MakeLiteralExpr(MakeStringValue(path))));
}
