// The statement parser: statements and nested blocks of bodies, their block scopes and pass sections, and the
// keyword tables of the four body modes.

#include <string_view>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "10-action/flow/CDelayAction.h"
#include "10-action/flow/COperateAction.h"
#include "10-action/flow/CScopeAction.h"
#include "10-action/flow/LabelControlActions.h"
#include "10-action/flow/PositionMarkerActions.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"
#include "14-compiler/CompilerTokens.h"

namespace {
// Parses bodies one statement at a time: ParseStatement looks at the first token and passes it on
// as a brace, keyword, declaration, command or expression. The current mode picks a keyword table,
// and these enum values index both the tables and the cells of their rows. Nested blocks are
// compiled into a block of their own, which CloseBlockScope merges into the outer one. Pass
// sections run alongside through passPending_ and passCounter_, so a section must be ended before
// control leaves the block or a nested block begins.
enum KeywordTable : int { kMotionTable = 0, kMethodTable = 1, kConstructorTable = 2, kFunctionTable = 3 };
}  // namespace

// A handler, or none for a word the table refuses.
struct CScriptCompiler::KeywordEntry {
  // Null marks a word that is known but forbidden in this body, which is an error; a word missing
  // from the table is merely not a keyword.
  KeywordHandler handler = nullptr;
};

// Each table holds a score of short words: a scan that compares lengths first beats a tree of string compares.
struct CScriptCompiler::KeywordTables {
  struct Word {
    // The view does not own its text, which is fine because the words are string literals that
    // live as long as the program.
    std::string_view word;
    KeywordEntry entry;
  };
  std::vector<Word> tables[4];
};

const CScriptCompiler::KeywordTables& CScriptCompiler::GetKeywordTables() {
  // Filled once, on the first lookup of any compiler. Per table: 'H' the handler, 'R' refused, '-' not a keyword.
  static const KeywordTables tables = [] {
    struct Row {
      const char* word;
      const char* cells;
      KeywordHandler handler;
    };
    // The cells stand for motion, method, constructor and function, in that order. "HHRH" for
    // return thus refuses it only in a constructor. "label" can have a null handler because none
    // of its cells is 'H'.
    const Row rows[] = {
        {"call", "HHRR", &CScriptCompiler::ParseCall},
        {"global_call", "HHRR", &CScriptCompiler::ParseGlobalCall},
        {"far_call", "HHRR", &CScriptCompiler::ParseFarCall},
        {"return", "HHRH", &CScriptCompiler::ParseReturn},
        {"quit", "HHRR", &CScriptCompiler::ParseQuit},
        {"finish", "HHRR", &CScriptCompiler::ParseFinish},
        {"if", "HHHH", &CScriptCompiler::ParseIf},
        {"for", "HHHH", &CScriptCompiler::ParseFor},
        {"while", "HHHH", &CScriptCompiler::ParseWhile},
        {"do", "HHHH", &CScriptCompiler::ParseDo},
        {"switch", "HHHH", &CScriptCompiler::ParseSwitch},
        {"break", "HHHH", &CScriptCompiler::ParseBreak},
        {"continue", "HHHH", &CScriptCompiler::ParseContinue},
        {"select", "HRRR", &CScriptCompiler::ParseSelect},
        {"operate", "HHHR", &CScriptCompiler::ParseOperate},
        {"ready", "HRRR", &CScriptCompiler::ParseReady},
        {"wait", "HHRR", &CScriptCompiler::ParseWait},
        {"unpass", "HRRR", &CScriptCompiler::ParseUnpass},
        {"pass", "HRRR", &CScriptCompiler::ParsePass},
        {"WaitKey", "HRRR", &CScriptCompiler::ParseWaitKey},
        {"label", "-RRR", nullptr},
    };
    KeywordTables filled;
    for (const Row& row : rows) {
      for (int table = 0; table < 4; ++table) {
        const char cell = row.cells[table];
        // A '-' matches neither branch and adds nothing, so the lookup reports the word as unknown
        // and ParseStatement tries it as a type or a command.
        if (cell == 'R') {
          filled.tables[table].push_back({row.word, KeywordEntry{}});
        } else if (cell == 'H') {
          filled.tables[table].push_back({row.word, KeywordEntry{row.handler}});
        }
      }
    }
    return filled;
  }();
  return tables;
}

// Returns 0 when a handler has parsed the whole statement and 1 when the word is no keyword here;
// a refused word raises at refusedLine. The handler starts just after the word.
int CScriptCompiler::LookupKeyword(int table, int refusedLine, const std::string& word, CTokenizer& tokens,
                                   CCompiledBlock& block) {
  const KeywordEntry* found = nullptr;
  for (const KeywordTables::Word& entry : GetKeywordTables().tables[table]) {
    if (entry.word.size() == word.size() && entry.word == word) {
      found = &entry.entry;
      break;
    }
  }
  if (found == nullptr) {
    return 1;
  }
  if (found->handler == nullptr) {
    RaiseSintaxError(kStatementFileId, refusedLine);
  }
  (this->*found->handler)(tokens, block);
  return 0;
}

// The four lookups differ in table and refusal line, so the error shows in which kind of body the
// word was refused.
int CScriptCompiler::LookupMotionKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) {
  return LookupKeyword(kMotionTable, 194, word, tokens, block);
}

int CScriptCompiler::LookupMethodKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) {
  return LookupKeyword(kMethodTable, 209, word, tokens, block);
}

int CScriptCompiler::LookupConstructorKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) {
  return LookupKeyword(kConstructorTable, 224, word, tokens, block);
}

int CScriptCompiler::LookupFunctionKeyword(const std::string& word, CTokenizer& tokens, CCompiledBlock& block) {
  return LookupKeyword(kFunctionTable, 239, word, tokens, block);
}

// Parses one statement, or reports why there was none: the closing brace or the end of the input.
// Callers must handle both, as neither is an error at this level.
int CScriptCompiler::ParseStatement(CTokenizer& tokens, CCompiledBlock& block) {
  // Kept so that an expression can be read again from its first token, which has already been
  // consumed by the time its kind is known.
  const TokenPosition start = tokens.GetPosition();
  std::string text;
  const int kind = tokens.NextToken(text);
  if (kind == kLexEnd) {
    return kStatementInputEnd;
  }
  if (kind == kTokenOperator) {
    // The brace is consumed here, so the caller that receives kStatementBlockEnd must not skip it
    // again.
    if (IsSameOperator(text, "}")) {
      return kStatementBlockEnd;
    }
    if (IsSameOperator(text, "{")) {
      ParseCompoundBlock(tokens, block);
      return kStatementDone;
    }
    // A statement that begins with another operator can only be an expression, and bare
    // expressions are allowed only in function bodies.
    if (mode_ != kModeFunction) {
      RaiseSintaxError(kStatementFileId, 57);
    }
    tokens.SetPosition(start);
    ParseOperate(tokens, block);
    return kStatementDone;
  }
  if (kind == kTokenIdentifier) {
    int found = 1;
    switch (mode_) {
      case kModeMotion:
      case kModeUnpassMotion:
        found = LookupMotionKeyword(text, tokens, block);
        break;
      case kModeMethod:
        found = LookupMethodKeyword(text, tokens, block);
        break;
      case kModeConstructor:
        found = LookupConstructorKeyword(text, tokens, block);
        break;
      case kModeFunction:
        found = LookupFunctionKeyword(text, tokens, block);
        break;
      default:
        break;
    }
    if (found == 0) {
      return kStatementDone;
    }
    // Types are tried after keywords and before commands, so a type name wins over a command of
    // the same name. If this is no type, the command path below goes on reading from the current
    // token position.
    const CScriptType type = ParseTypeSpec(tokens, text, false);
    if (type.GetKind() != kKindNone) {
      DeclareLocalVariable(tokens, type, block);
      return kStatementDone;
    }
    // In a function body a word that is neither keyword nor type starts an expression, so no
    // command is looked up there.
    if (mode_ == kModeFunction) {
      tokens.SetPosition(start);
      ParseOperate(tokens, block);
      return kStatementDone;
    }
    CompileCommandStatement(tokens, text, block);
    return kStatementDone;
  }
  if (mode_ != kModeFunction) {
    RaiseSintaxError(kStatementFileId, 176);
  }
  tokens.SetPosition(start);
  ParseOperate(tokens, block);
  return kStatementDone;
}

void CScriptCompiler::ParseStatementsToBrace(CTokenizer& tokens, CCompiledBlock& block, int endLine) {
  for (;;) {
    const int result = ParseStatement(tokens, block);
    if (result == kStatementBlockEnd) {
      return;
    }
    if (result == kStatementInputEnd) {
      // Running out of input means that the brace was never closed; endLine lets each caller
      // report this under its own line.
      RaiseSintaxError(kCompilerFileId, endLine);
    }
  }
}

void CScriptCompiler::CloseBlockScope(CCompiledBlock& outer, CCompiledBlock& inner) {
  // The open and close statements are written only if the block declared variables, so a block
  // without any adds no runtime cost. The size must be read before the pop below. For a block at
  // depth 2, both statements and the pop use 2, and only then does the depth fall to 1.
  if (variables_.TopBlockSize() > 0) {
    outer.AppendStatement(std::make_unique<CScopeAction>(CScopeAction::kOpenBlock, blockDepth_));
    outer.AppendStatements(inner);
    outer.AppendStatement(std::make_unique<CScopeAction>(CScopeAction::kCloseBlocks, blockDepth_));
  } else {
    outer.AppendStatements(inner);
  }
  variables_.PopBlocks(blockDepth_);
  --blockDepth_;
}

void CScriptCompiler::OpenBlockScope() {
  // Each nested block is a level of recursion: a text of braces alone must not exhaust the stack.
  if (blockDepth_ >= kMaxBlockDepth) {
    RaiseSintaxError(kCompilerFileId, kBlockNestingLine);
  }
  // The depth is raised first so that the new variable block carries its own depth, the number
  // that CloseBlockScope later uses to pop it.
  ++blockDepth_;
  variables_.PushBlock(blockDepth_);
}

void CScriptCompiler::ParseCompoundBlock(CTokenizer& tokens, CCompiledBlock& block) {
  // The outer section is ended before the nested block and a new one is begun after it, so that no
  // section spans the braces. The inner block gets a section of its own in between.
  EndPassSection(block);
  OpenBlockScope();
  variables_.PushBlock(blockDepth_);
  CCompiledBlock inner;
  BeginPassSection(inner);
  ParseStatementsToBrace(tokens, inner, 1283);
  EndPassSection(inner);
  CloseBlockScope(block, inner);
  BeginPassSection(block);
}

// Used for a body that may be braced or a single statement. Even the single statement gets its own
// scope, so a variable declared there ends with the body.
void CScriptCompiler::ParseBody(CTokenizer& tokens, CCompiledBlock& block) {
  OpenBlockScope();
  CCompiledBlock inner;
  BeginPassSection(inner);
  if (SkipOperator(tokens, "{")) {
    ParseStatementsToBrace(tokens, inner, 1181);
  } else if (ParseStatement(tokens, inner) != kStatementDone) {
    // A body cannot be the enclosing block's "}" nor the end of the source.
    RaiseSintaxError(kCompilerFileId, 1181);
  }
  EndPassSection(inner);
  CloseBlockScope(block, inner);
}

void CScriptCompiler::ExpectSemicolon(CTokenizer& tokens) {
  if (tokens.ExpectOperator(";") != kLexOk) {
    RaiseSintaxError(kCompilerFileId, 1322);
  }
}

void CScriptCompiler::BeginPassSection(CCompiledBlock& block) {
  // A mark is written only in motion mode with markers enabled, but the section counts as pending
  // in any case, so EndPassSection runs its checks for every mode.
  if (passMarkers_ && mode_ == kModeMotion) {
    block.AppendStatement(
        std::make_unique<CMarkPositionAction>(CScriptPassPoint{sourcePath_, version_, blockName_, passCounter_}));
    // The mark keeps the number from before the increment. With the counter at 3 the mark is 3 and
    // the counter becomes 4; EndPassSection then clears mark 3 and passes point 4.
    ++passCounter_;
  }
  passPending_ = true;
}

void CScriptCompiler::EndPassSection(CCompiledBlock& block) {
  // Ending a section twice is harmless: the second call finds nothing pending. This lets a return
  // end the section early, before its enclosing block does so again.
  if (!passPending_) {
    return;
  }
  passPending_ = false;
  const CAction* last = block.GetLastAction();
  if (last == nullptr) {
    return;
  }
  // If the opening mark is still the last action, the section is empty and the mark is taken out
  // again. The counter is not wound back, so point numbers may have gaps.
  if (last->GetTypeCode() == kActionPassBegin) {
    // With the counter below 1 there is no earlier mark to clear, and counter minus 1 would name a
    // point before the first.
    block.RemoveLastStatement();
  } else if (passCounter_ >= 1) {
    block.AppendStatement(std::make_unique<CClearPositionMarkAction>(
        CScriptPassPoint{sourcePath_, version_, blockName_, passCounter_ - 1}));
    block.AppendStatement(
        std::make_unique<CPassPositionAction>(CScriptPassPoint{sourcePath_, version_, blockName_, passCounter_}));
  }
}

void CScriptCompiler::ParseReturn(CTokenizer& tokens, CCompiledBlock& block) {
  // The closing statements of the section must stand before the return, since anything after it
  // would not be reached.
  EndPassSection(block);
  if (mode_ == kModeFunction) {
    // A void function accepts only a bare "return;", while any other return type demands a value.
    if (returnType_.GetKind() == kKindVoid) {
      if (!PeekOperator(tokens, ";")) {
        RaiseSintaxError(kControlFileId, 762);
      }
      ExpectSemicolon(tokens);
      block.AppendStatement(std::make_unique<CReturnFromLabelAction>());
      return;
    }
    if (PeekOperator(tokens, ";")) {
      RaiseSintaxError(kControlFileId, 745);
    }
    CScriptExpr value = ParseExpression(tokens);
    // A variant return type takes any value; otherwise the expression's type must be the same as
    // the declared one, and no conversion is inserted here.
    if (returnType_.GetKind() != kKindVariant && !CScriptType::IsSame(value.GetResultType(), returnType_)) {
      RaiseSintaxError(kControlFileId, 750);
    }
    ExpectSemicolon(tokens);
    block.AppendStatement(std::make_unique<CReturnValueAction>(std::move(value)));
    return;
  }
  if (!PeekOperator(tokens, ";")) {
    RaiseSintaxError(kControlFileId, 773);
  }
  ExpectSemicolon(tokens);
  // Outside functions the scope of the call is closed first, because the return action that
  // follows leaves the body.
  block.AppendStatement(std::make_unique<CScopeAction>(CScopeAction::kCloseCall, 0));
  block.AppendStatement(std::make_unique<CReturnAction>());
}

void CScriptCompiler::ParseOperate(CTokenizer& tokens, CCompiledBlock& block) {
  // A brace is met here only after the keyword itself, since ParseStatement handles a leading
  // brace before it calls this method.
  if (SkipOperator(tokens, "{")) {
    // The block is parsed in function mode, which is what permits bare expressions in it, and the
    // surrounding mode is put back afterwards.
    const int saved = mode_;
    mode_ = kModeFunction;
    ParseCompoundBlock(tokens, block);
    mode_ = saved;
    return;
  }
  CScriptExpr expression = ParseExpression(tokens);
  ExpectSemicolon(tokens);
  block.AppendStatement(std::make_unique<COperateAction>(std::move(expression)));
}

void CScriptCompiler::ParseQuit(CTokenizer& tokens, CCompiledBlock& block) {
  // As with return, the pending section is ended first so that its closing statements run before
  // the script quits.
  EndPassSection(block);
  ExpectSemicolon(tokens);
  block.AppendStatement(std::make_unique<CQuitAction>());
}

void CScriptCompiler::ParseFinish(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  ExpectSemicolon(tokens);
  block.AppendStatement(std::make_unique<CFinishAction>());
}

void CScriptCompiler::ParseWait(CTokenizer& tokens, CCompiledBlock& block) {
  CScriptExpr time = ParseExpression(tokens);
  // Only an integer is accepted, which also makes the GetInt below valid for a constant.
  if (time.GetResultType().GetKind() != kKindInt) {
    RaiseSintaxError(kControlFileId, 953);
  }
  ExpectSemicolon(tokens);
  // A constant time is evaluated now and stored as a number, so "wait 500;" needs no evaluation at
  // run time; any other expression is kept and handed to the action.
  if (time.GetRoot()->IsConstant()) {
    block.AppendStatement(std::make_unique<CDelayAction>(EvaluateConstant(time).GetInt()));
  } else {
    block.AppendStatement(std::make_unique<CDelayExprAction>(std::move(time)));
  }
}
