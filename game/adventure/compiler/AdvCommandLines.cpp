// "@", "-" and "#" lines: reading a command's arguments with the defaults and constants of its level, the action
// and flip blocks, and the dispatch that prefers defined instructions over the built-in commands.
#include <cstdio>

#include "base/errors/CException.h"
#include "base/errors/ErrorReport.h"
#include "base/text/LineLexer.h"
#include "game/adventure/compiler/AdvErrors.h"
#include "game/adventure/compiler/AdvStatements.h"
#include "game/adventure/compiler/CAdvCompiler.h"
#include "scene/stage/CCompiledBlock.h"
#include "script/runtime/CExprEnvironment.h"
#include "script/runtime/CExprParser.h"
#include "script/runtime/CScriptExpr.h"
#include "script/runtime/ExprValueNodes.h"
#include "script/runtime/ScriptLiteral.h"

namespace {

// One constant argument value. A colour written RGB(...) or RGBA(...) is a literal here, not a call of the engine's
// colour functions (constant arguments resolve no names).
CScriptValue ReadArgumentValue(CLineLexer& lexer) {
  lexer.IsEndOfLine();  // skips the blanks before the value
  if (lexer.StartsWith("RGB(") || lexer.StartsWith("RGBA(")) {
    return ParseScriptLiteral(lexer, false, false);
  }
  // Most values are a lone string: taken as it stands when the argument ends after it, which is what the
  // expression reader would make of it; anything else goes through that reader.
  const TokenPosition start = lexer.GetPosition();
  std::string text;
  if (lexer.NextToken(text) == kTokenString) {
    std::string next;
    const int after = lexer.PeekToken(next);
    if (after == kLexEnd || after == kLexEndOfLine || (after == kTokenOperator && next == ",")) {
      return MakeStringValue(std::move(text));
    }
  }
  lexer.SetPosition(start);
  CExprParser parser;
  CExprNodePtr root = parser.Parse(lexer);
  // A plain literal, as most values are, is its own value: no typing or evaluation needed.
  if (auto* literal = dynamic_cast<CExprValueNode*>(root.get())) {
    CScriptValue value = literal->TakeValue();
    if (value.IsEmpty()) {
      RaiseSintaxError(kAdvCompilerFileId, 663);
    }
    return value;
  }
  CExprEnvironment env;
  const CScriptExpr expression = root != nullptr ? MakeScriptExpr(env, std::move(root)) : CScriptExpr();
  if (expression.IsEmpty() || !expression.GetRoot()->IsConstant()) {
    RaiseSintaxError(kAdvCompilerFileId, 659);
  }
  CScriptValue value = expression.EvaluateValue(env);
  if (value.IsEmpty()) {
    RaiseSintaxError(kAdvCompilerFileId, 663);
  }
  return value;
}

}  // namespace

void CAdvCompiler::ParseCommandLine(CLineLexer& lexer, CCompiledBlock& block) {
  std::string name;
  if (lexer.ExpectOperator("@") != kLexOk) {
    RaiseSintaxError(kAdvCompilerFileId, 520);
  }
  if (lexer.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kAdvCompilerFileId, 523);
  }
  CScriptCommand arguments;
  ReadCommandArguments(lexer, name, arguments);
  ApplyBaseInstruction(baseInstructions_[kAdvLevelMain], arguments);
  ApplyConstants(constants_[kAdvLevelMain], arguments);
  if (!lexer.AtEndOfLine()) {
    RaiseSintaxError(kAdvCompilerFileId, 530);
  }
  Dispatch(lexer, block, MainCommandMap(), name, arguments, kAdvLevelMain);
}

bool CAdvCompiler::NextBlockLine(CLineLexer& lexer) {
  while (!lexer.IsEnd()) {
    if (!lexer.AtEndOfLine()) {
      return lexer.StartsWith("-");
    }
    lexer.NextLine();
  }
  return false;
}

void CAdvCompiler::ReadBlockLine(CLineLexer& lexer, std::string& name, CScriptCommand& arguments, int level) {
  if (lexer.ExpectOperator("-") != kLexOk) {
    RaiseSintaxError(kAdvCompilerFileId, 547);
  }
  if (lexer.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kAdvCompilerFileId, 550);
  }
  ReadCommandArguments(lexer, name, arguments);
  ApplyBaseInstruction(baseInstructions_[level], arguments);
  ApplyConstants(constants_[level], arguments);
  if (!lexer.AtEndOfLine()) {
    RaiseSintaxError(kAdvCompilerFileId, 556);
  }
}

int CAdvCompiler::ParseActionBlock(CLineLexer& lexer, CCompiledBlock& block) {
  int count = 0;
  while (NextBlockLine(lexer)) {
    std::string name;
    CScriptCommand arguments;
    ReadBlockLine(lexer, name, arguments, kAdvLevelAction);
    Dispatch(lexer, block, ActionCommandMap(), name, arguments, kAdvLevelAction);
    ++count;
  }
  return count;
}

void CAdvCompiler::ParseFlipBlock(CLineLexer& lexer, CCompiledBlock& instantBlock, CCompiledBlock& messageBlock) {
  while (NextBlockLine(lexer)) {
    std::string name;
    CScriptCommand arguments;
    ReadBlockLine(lexer, name, arguments, kAdvLevelFlip);
    // Messages come last: they are shown once the instant changes are on the screen.
    const bool message = name == "message" && !instructions_[kAdvLevelFlip].contains(name);
    if (!message && messageBlock.GetStatementCount() > 0) {
      RaiseSintaxError(kAdvCompilerFileId, 584);
    }
    Dispatch(lexer, message ? messageBlock : instantBlock, InstantCommandMap(), name, arguments, kAdvLevelFlip);
  }
}

void CAdvCompiler::ParseDirectiveLine(CLineLexer& lexer, CCompiledBlock& block) {
  std::string name;
  if (lexer.ExpectOperator("#") != kLexOk) {
    RaiseSintaxError(kAdvCompilerFileId, 593);
  }
  if (lexer.ReadIdentifier(name) != kLexOk) {
    RaiseSintaxError(kAdvCompilerFileId, 596);
  }
  BuildCommandMaps();
  const auto found = DirectiveMap().find(name);
  if (found == DirectiveMap().end()) {
    RaiseSintaxError(kAdvCompilerFileId, 601);
  }
  (this->*found->second)(lexer, block);
  if (!lexer.AtEndOfLine()) {
    RaiseSintaxError(kAdvCompilerFileId, 605);
  }
}

void CAdvCompiler::Dispatch(CLineLexer& lexer, CCompiledBlock& block, const CAdvCommandMap& map,
                            const std::string& name, CScriptCommand& arguments, int level) {
  if (const auto defined = instructions_[level].find(name); defined != instructions_[level].end()) {
    const CAdvCallDef& definition = *defined->second;
    CScriptCommand command = definition.command;
    // The arguments serve nothing after this: their values move into the call.
    std::move(arguments).MergeInto(command);
    if (definition.runAsThread) {
      char thread[32];
      std::snprintf(thread, sizeof(thread), "@Instruction%04d", threadSerial_++);
      AppendThreadCreate(block, thread, definition.path.GetRelativePath(), command);
    } else {
      AppendFarCall(block, definition.path.GetRelativePath(), std::move(command));
    }
    return;
  }
  BuildCommandMaps();
  AdvCommandHandler handler = nullptr;
  if (!map.Find(name, handler)) {
    RaiseSintaxError(kAdvCompilerFileId, 631);
  }
  if (handler == nullptr) {
    // A command whose handler this build does not have yet.
    RaiseSintaxError(kAdvCompilerFileId, 635);
  }
  handler(*this, lexer, arguments, block);
}

void CAdvCompiler::ReadCommandArguments(CLineLexer& lexer, const std::string& name, CScriptCommand& arguments) {
  arguments = CScriptCommand(name);
  // Most commands have a few arguments: one allocation for them, not one per growth.
  constexpr std::size_t kUsualArgumentCount = 8;
  arguments.ReserveArgs(kUsualArgumentCount);
  try {
    if (lexer.IsEndOfLine()) {
      return;
    }
    for (;;) {
      std::string argument;
      if (lexer.ReadIdentifier(argument) != kLexOk) {
        RaiseSintaxError(kAdvCompilerFileId, 650);
      }
      if (lexer.ExpectOperator("=") != kLexOk) {
        RaiseSintaxError(kAdvCompilerFileId, 653);
      }
      arguments.AddValue(std::move(argument), ReadArgumentValue(lexer));
      if (lexer.IsEndOfLine()) {
        return;
      }
      if (lexer.ExpectOperator(",") != kLexOk) {
        RaiseSintaxError(kAdvCompilerFileId, 670);
      }
    }
  } catch (const CException&) {
    RaiseSintaxError(kAdvCompilerFileId, 674);
  }
}

void CAdvCompiler::ApplyBaseInstruction(const BaseInstructionTable& table, CScriptCommand& arguments) {
  const auto found = table.find(arguments.GetName());
  if (found == table.end()) {
    return;
  }
  const CScriptCommand& defaults = found->second;
  for (int i = 0; i < defaults.GetArgCount(); ++i) {
    const CScriptArg& argument = *defaults.GetArgAt(i);
    if (arguments.FindArg(argument.GetName()) == nullptr) {
      arguments.AddValue(argument.GetName(), argument.GetValue());
    }
  }
}

void CAdvCompiler::ApplyConstants(const ConstantTables& table, CScriptCommand& arguments) {
  const auto found = table.find(arguments.GetName());
  if (found == table.end()) {
    return;
  }
  const ConstantTable& groups = found->second;
  for (int i = 0; i < arguments.GetArgCount(); ++i) {
    CScriptArg& argument = *arguments.GetArgAt(i);
    if (argument.GetValue().GetKind() != kKindString) {
      continue;
    }
    const auto group = groups.find(argument.GetName());
    if (group == groups.end()) {
      continue;
    }
    if (const auto value = group->second.find(argument.GetValue().GetString()); value != group->second.end()) {
      argument.SetValue(value->second);
    }
  }
}
