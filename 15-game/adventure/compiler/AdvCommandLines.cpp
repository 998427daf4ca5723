// "@", "-" and "#" lines: reading a command's arguments with the defaults and constants of its level, the action
// and flip blocks, and the dispatch that prefers defined instructions over the built-in commands.
#include <cstdio>

#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/text/LineLexer.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CExprParser.h"
#include "05-script/CScriptExpr.h"
#include "05-script/ExprValueNodes.h"
#include "05-script/ScriptLiteral.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvStatements.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

namespace {

// Whether the argument's value ends here: at the end of the line or at the "," before the next argument (no
// operator starts with ",").
bool AdvArgumentEnds(CLineLexer& lexer) { return lexer.IsEndOfLine() || lexer.StartsWith(","); }

// A literal at the lexer; the expression reader reports a malformed literal as an expression that does not parse.
CScriptValue AdvReadLiteral(CLineLexer& lexer) {
  try {
    return ParseScriptLiteral(lexer, false, false);
  } catch (const CException&) {
    RaiseSintaxError(kAdvCompilerFileId, 659);
  }
}

// One constant argument value. A colour written RGB(...) or RGBA(...) is a literal here, not a call of the engine's
// colour functions (constant arguments resolve no names).
CScriptValue ReadArgumentValue(CLineLexer& lexer) {
  lexer.IsEndOfLine();  // skips the blanks before the value
  // Most values are a lone string or a lone literal: taken as they stand when the argument ends after them, which
  // is what the expression reader would make of them (it reads a literal with the same literal reader); anything
  // else goes through that reader.
  const TokenPosition start = lexer.GetPosition();
  std::string text;
  const int kind = lexer.NextToken(text);
  if (kind == kTokenString && AdvArgumentEnds(lexer)) {
    return MakeStringValue(std::move(text));
  }
  if (kind == kTokenIdentifier && (text == "RGB" || text == "RGBA") && lexer.StartsWith("(")) {
    lexer.SetPosition(start);
    return ParseScriptLiteral(lexer, false, false);
  }
  if (kind == kTokenInteger || (kind == kTokenOperator && text == "#") ||
      (kind == kTokenIdentifier && IsLiteralWord(text))) {
    lexer.SetPosition(start);
    CScriptValue value = AdvReadLiteral(lexer);
    if (!value.IsEmpty() && AdvArgumentEnds(lexer)) {
      return value;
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
  ReadLineArguments(lexer, name, arguments, kAdvLevelMain);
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
  ReadLineArguments(lexer, name, arguments, level);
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
    CAdvCallDef& definition = *defined->second;
    // The arguments serve nothing after this: their values move into the call.
    CScriptCommand command = AdvMergeCallArguments(definition.command, std::move(arguments));
    const std::string& path = definition.path.GetRelativePath();
    if (definition.runAsThread) {
      char thread[32];
      std::snprintf(thread, sizeof(thread), "@Instruction%04d", threadSerial_++);
      AppendThreadCreate(block, thread, path, command);
    } else {
      // Every call of a definition shares one literal of its path: the tree is never changed once made.
      if (definition.pathLiteral.IsEmpty()) {
        definition.pathLiteral = MakePathLiteral(path);
      }
      AppendFarCall(block, definition.pathLiteral, std::move(command));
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

void CAdvCompiler::ReadLineArguments(CLineLexer& lexer, const std::string& name, CScriptCommand& arguments, int level) {
  const auto found = baseInstructions_[level].find(name);
  const CScriptCommand* defaults = found != baseInstructions_[level].end() ? &found->second : nullptr;
  // Room for every argument the line may give (each has its "=", strings and comparisons only add to the count)
  // and for the defaults: the arguments are read without moving them and keep little spare room when they become
  // a call.
  std::size_t room = defaults != nullptr ? static_cast<std::size_t>(defaults->GetArgCount()) : 0;
  for (const char c : lexer.RestOfLine()) {
    room += c == '=' ? 1 : 0;
  }
  ReadCommandArguments(lexer, name, arguments, room);
  if (defaults != nullptr) {
    ApplyDefaults(*defaults, arguments);
  }
  ApplyConstants(constants_[level], arguments);
}

void CAdvCompiler::ReadCommandArguments(CLineLexer& lexer, const std::string& name, CScriptCommand& arguments,
                                        std::size_t room) {
  arguments.SetName(name);
  arguments.DeleteArgs();
  // One allocation for the arguments, not one per growth.
  arguments.ReserveArgs(room);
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

void CAdvCompiler::ApplyDefaults(const CScriptCommand& defaults, CScriptCommand& arguments) {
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
