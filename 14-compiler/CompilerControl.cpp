// The keyword statements that steer the order of a body: branches, loops, switch and select become relative jumps
// counted in statements (a jump of n at index i continues at i + 1 + n); calls, ready, pass and unpass sections.

#include <set>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CScriptCall.h"
#include "10-action/flow/CBranchAction.h"
#include "10-action/flow/CCallAction.h"
#include "10-action/flow/CJumpToIndexAction.h"
#include "10-action/flow/CLoopJumpAction.h"
#include "10-action/flow/COperateAction.h"
#include "10-action/flow/CReadyAction.h"
#include "10-action/flow/CScopeAction.h"
#include "10-action/flow/CSelectAction.h"
#include "10-action/flow/CSwitchAction.h"
#include "14-compiler/CScriptCompiler.h"
#include "14-compiler/CompilerErrors.h"
#include "14-compiler/CompilerTokens.h"

namespace {

// Parses the control statements of a body and flattens them into one list of statements in which
// branches and jumps carry relative offsets. The handlers for branches and loops parse their parts
// into separate blocks, count them, then append them to the caller's block in running order with
// the jumps in between. A "break" or "continue" is first written as a placeholder, since its
// target is known only once the enclosing body has been counted; the loop or switch around it then
// replaces the placeholder. Nested parsing depends on mode_, loopDepth_ and blockDepth_, so a
// handler that changes one puts it back before it returns.
std::unique_ptr<CAction> MakeJump(std::int32_t offset) { return std::make_unique<CJumpToIndexAction>(offset, true); }

// The loop-jump placeholder of the statement, or null.
const CLoopJumpAction* LoopJumpAt(const CCompiledBlock& block, int index) {
  // A statement may have no action, and the category has to be tested before the cast, because the
  // cast itself checks nothing.
  const CAction* action = block.GetStatements()[static_cast<std::size_t>(index)]->GetAction();
  return action != nullptr && action->GetCategory() == kActionCategoryLoopJump
             ? static_cast<const CLoopJumpAction*>(action)
             : nullptr;
}

// Statements appended after a "case" or "default" body are counted from here: a body of more statements than a
// jump can span would wrap the 16-bit index.
int Count(const CCompiledBlock& block) { return block.GetStatementCount(); }

}  // namespace

// The targets and i are counted from the first statement of the body, so this must run while the
// body is still a block of its own. Nested ifs are already flattened into it, and an inner loop or
// switch has already replaced its own placeholders, so those still found belong to this loop. A
// target may lie outside the body: -1 is the statement just before it.
void CScriptCompiler::PatchLoopJumps(CCompiledBlock& block, int breakTarget, int continueTarget, int level) {
  for (int i = 0; i < block.GetStatementCount(); ++i) {
    const CLoopJumpAction* jump = LoopJumpAt(block, i);
    if (jump == nullptr) {
      continue;
    }
    if (jump->GetName() == "break") {
      // In a while loop with a body of 4 statements the break target is 5, so a break at index 2
      // gets offset 2 and continues at 2 + 1 + 2 = 5.
      block.ReplaceAction(i, MakeJump(breakTarget - i - 1));
    } else if (jump->GetName() == "continue") {
      // With a continue target of -1, a continue at index 2 gets offset -4 and lands at 2 + 1 - 4
      // = -1, the branch that tests the condition.
      block.ReplaceAction(i, MakeJump(continueTarget - i - 1));
    } else if (jump->GetName() == "pop") {
      // Each placeholder is replaced one for one. The count of the body therefore stays the same,
      // and offsets already computed inside it remain right.
      block.ReplaceAction(i, std::make_unique<CScopeAction>(CScopeAction::kCloseBlocks, level));
    }
  }
}

// Does for a switch body what PatchLoopJumps does for a loop, but with one target: endIndex, the
// place just past the body. After a case body that is the jump to the end of the switch, after the
// default body it is the code following the switch.
void CScriptCompiler::PatchSwitchJumps(CCompiledBlock& block, int endIndex, int level) {
  for (int i = 0; i < block.GetStatementCount(); ++i) {
    const CLoopJumpAction* jump = LoopJumpAt(block, i);
    if (jump == nullptr) {
      continue;
    }
    if (jump->GetName() == "break") {
      block.ReplaceAction(i, MakeJump(endIndex - i - 1));
    } else if (jump->GetName() == "continue") {
      // A "continue" that belongs to the switch body is refused even when a loop surrounds the
      // switch. One that belongs to a loop inside the body was replaced when that loop was parsed
      // and is not seen here.
      RaiseSintaxError(kControlFileId, 64);
    } else if (jump->GetName() == "pop") {
      block.ReplaceAction(i, std::make_unique<CScopeAction>(CScopeAction::kCloseBlocks, level));
    }
  }
}

// ParseLoopJump tests loopDepth_, so raising it here is what lets the body contain "break" and
// "continue". The placeholders are still in the body on return, and the caller has to patch them.
void CScriptCompiler::ParseBodyInLoop(CTokenizer& tokens, CCompiledBlock& body) {
  ++loopDepth_;
  ParseBody(tokens, body);
  --loopDepth_;
}

// The order is branch, then part, jump over the else part, else part; the branch offset is taken
// when the condition fails. With 3 statements in the then part and 2 in the else part, the branch
// at 0 gets offset 4 and reaches the else part at 5, while the jump at 4 gets offset 2 and reaches
// 7, just past the end.
void CScriptCompiler::ParseIf(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  CScriptExpr condition = ParseCondition(tokens);
  CCompiledBlock then;
  ParseBody(tokens, then);
  CCompiledBlock otherwise;
  std::string word;
  // The word is only peeked at, so anything other than "else" stays unread for the statement that
  // follows.
  if (tokens.PeekToken(word) == kTokenIdentifier && word == "else") {
    tokens.SkipToken();
    ParseBody(tokens, otherwise);
  }
  // An else part that compiles to no statements is treated as absent: it gets no jump, and the
  // branch offset does not count one.
  const bool hasElse = Count(otherwise) > 0;
  block.AppendStatement(std::make_unique<CBranchAction>(std::move(condition),
                                                        static_cast<std::int16_t>(Count(then) + (hasElse ? 1 : 0))));
  block.AppendStatements(then);
  if (hasElse) {
    block.AppendStatement(MakeJump(Count(otherwise)));
    block.AppendStatements(otherwise);
  }
  BeginPassSection(block);
}

// The order is branch, body, jump back. With a body of 3 statements the branch at 0 gets offset 4
// and leaves to 5, and the jump at 4 gets offset -5 and returns to 0, where the condition is
// tested again.
void CScriptCompiler::ParseWhile(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  CScriptExpr condition = ParseCondition(tokens);
  CCompiledBlock body;
  ParseBodyInLoop(tokens, body);
  const int count = Count(body);
  // Counted from the body, count is the jump back and count + 1 the first statement after the
  // loop. The level is one deeper than the current block, so leaving the body does not close the
  // blocks around the loop.
  PatchLoopJumps(body, count + 1, -1, blockDepth_ + 1);
  block.AppendStatement(std::make_unique<CBranchAction>(std::move(condition), static_cast<std::int16_t>(count + 1)));
  block.AppendStatements(body);
  block.AppendStatement(MakeJump(-(count + 2)));
  BeginPassSection(block);
}

// The order is body, branch, jump back, so the body runs once before the first test. With a body
// of 3 statements the branch stands at 3 and the jump at 4, whose offset of -5 returns to 0; a
// break goes to 5.
void CScriptCompiler::ParseDo(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  CCompiledBlock body;
  ParseBodyInLoop(tokens, body);
  std::string word;
  if (IsLexError(tokens.ReadIdentifier(word))) {
    RaiseSintaxError(kControlFileId, 161);
  }
  if (word != "while") {
    RaiseSintaxError(kControlFileId, 163);
  }
  CScriptExpr condition = ParseCondition(tokens);
  const int count = Count(body);
  // "continue" starts the body again without testing the condition.
  PatchLoopJumps(body, count + 2, 0, blockDepth_ + 1);
  block.AppendStatements(body);
  // The offset of 1 skips just the jump back, so a failed condition leaves the loop and a true one
  // falls into the jump.
  block.AppendStatement(std::make_unique<CBranchAction>(std::move(condition), 1));
  block.AppendStatement(MakeJump(-(count + 2)));
  BeginPassSection(block);
}

// The order is open scope, init, branch, body, update, jump back, close scope, where the parts
// that are not needed are left out. The update is read before the body but has to be appended
// after it, so the parts are held in locals until everything is parsed.
void CScriptCompiler::ParseFor(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  // The scope is opened before the init part is read, so that a variable declared there belongs to
  // the loop's own block and not to the surrounding one.
  OpenBlockScope();
  const int level = blockDepth_;
  if (tokens.ExpectOperator("(") != kLexOk) {
    RaiseSintaxError(kControlFileId, 195);
  }
  CCompiledBlock init;
  CScriptExpr initExpression;
  std::string text;
  const int kind = tokens.PeekToken(text);
  CScriptType initType;
  if (kind == kTokenIdentifier) {
    // Read only when the word starts a type.
    initType = ParseTypeSpec(tokens, text, true);
  }
  if (initType.GetKind() != kKindNone) {
    // The declaration has to consume its own semicolon, because the condition is the next thing
    // read.
    DeclareLocalVariable(tokens, initType, init);
  } else if (kind == kTokenOperator && text == ";") {
    tokens.SkipToken();
  } else {
    initExpression = ParseExpression(tokens);
    if (tokens.ExpectOperator(";") != kLexOk) {
      RaiseSintaxError(kControlFileId, kind == kTokenIdentifier ? 213 : 225);
    }
  }
  CScriptExpr condition;
  // An omitted condition leaves the expression empty; no branch is then written, and the loop has
  // no exit test of its own.
  if (!PeekOperator(tokens, ";")) {
    condition = ParseExpression(tokens);
  }
  if (tokens.ExpectOperator(";") != kLexOk) {
    RaiseSintaxError(kControlFileId, 233);
  }
  CScriptExpr update;
  if (!PeekOperator(tokens, ")")) {
    update = ParseExpression(tokens);
  }
  if (tokens.ExpectOperator(")") != kLexOk) {
    RaiseSintaxError(kControlFileId, 241);
  }
  CCompiledBlock body;
  ParseBodyInLoop(tokens, body);
  const int c = condition.IsEmpty() ? 0 : 1;
  const int u = update.IsEmpty() ? 0 : 1;
  // The length covers body, update and jump back, which is what a failed condition must skip. With
  // a body of 3 statements and an update it is 5: the branch at 0 continues at 6.
  const int length = Count(body) + u + 1;
  // A continue goes to the update, or to the jump back if there is none. A break goes just past
  // the jump back, onto the statement that closes the scope if there is one. Level + 1 makes the
  // pops close the body's blocks but keep the loop variable's block, which the update still needs.
  PatchLoopJumps(body, length, Count(body), level + 1);
  // Scope statements are written only if the loop's block holds variables. This must be asked
  // before PopBlocks removes that block.
  const bool scoped = variables_.TopBlockSize() > 0;
  if (scoped) {
    block.AppendStatement(std::make_unique<CScopeAction>(CScopeAction::kOpenBlock, level));
  }
  block.AppendStatements(init);
  if (!initExpression.IsEmpty()) {
    block.AppendStatement(std::make_unique<COperateAction>(std::move(initExpression)));
  }
  if (c == 1) {
    block.AppendStatement(std::make_unique<CBranchAction>(std::move(condition), static_cast<std::int16_t>(length)));
  }
  block.AppendStatements(body);
  if (u == 1) {
    block.AppendStatement(std::make_unique<COperateAction>(std::move(update)));
  }
  // Returns to the branch, or to the first body statement if there is no condition. With length 5
  // and a condition the jump stands at 5, and its offset of -6 continues at 0.
  block.AppendStatement(MakeJump(-(length + c)));
  if (scoped) {
    block.AppendStatement(std::make_unique<CScopeAction>(CScopeAction::kCloseBlocks, level));
  }
  variables_.PopBlocks(blockDepth_);
  --blockDepth_;
  BeginPassSection(block);
}

// Cases do not fall through: each body is followed by a jump to the end of the switch. The bodies
// are collected first, since those jumps need the total size, and only then is the switch action
// written, followed by the bodies.
void CScriptCompiler::ParseSwitch(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  if (tokens.ExpectOperator("(") != kLexOk) {
    RaiseSintaxError(kControlFileId, 290);
  }
  CScriptExpr selector = ParseExpression(tokens);
  if (tokens.ExpectOperator(")") != kLexOk) {
    RaiseSintaxError(kControlFileId, 293);
  }
  if (tokens.ExpectOperator("{") != kLexOk) {
    RaiseSintaxError(kControlFileId, 297);
  }
  // Raised so that "break" is accepted in the case and default bodies; PatchSwitchJumps resolves
  // it later.
  ++loopDepth_;
  struct CCase {
    CScriptValue value;
    CCompiledBlock body;
  };
  std::vector<std::unique_ptr<CCase>> cases;
  std::unique_ptr<CCompiledBlock> fallback;
  for (;;) {
    std::string word;
    const int kind = tokens.NextToken(word);
    if (kind == kTokenIdentifier && word == "case") {
      const CScriptExpr value = ParseExpression(tokens);
      if (!value.GetRoot()->IsConstant()) {
        RaiseSintaxError(kControlFileId, 326);
      }
      auto entry = std::make_unique<CCase>();
      entry->value = EvaluateConstant(value);
      // Values are compared after evaluation, so two differently written constants with equal
      // values also count as a duplicate.
      for (const auto& earlier : cases) {
        if (earlier->value.IsEqual(entry->value)) {
          RaiseSintaxError(kControlFileId, 333);
        }
      }
      if (tokens.ExpectOperator(":") != kLexOk) {
        RaiseSintaxError(kControlFileId, 340);
      }
      ParseBody(tokens, entry->body);
      cases.push_back(std::move(entry));
    } else if (kind == kTokenIdentifier && word == "default") {
      if (fallback != nullptr) {
        RaiseSintaxError(kControlFileId, 351);
      }
      if (tokens.ExpectOperator(":") != kLexOk) {
        RaiseSintaxError(kControlFileId, 355);
      }
      // The default may stand anywhere among the cases, but its body is kept apart and appended
      // last.
      fallback = std::make_unique<CCompiledBlock>();
      ParseBody(tokens, *fallback);
    } else if (kind == kTokenIdentifier) {
      RaiseSintaxError(kControlFileId, 363);
    } else if (kind == kTokenOperator && word == "}") {
      break;
    } else if (kind == kLexEnd || IsLexError(kind)) {
      RaiseSintaxError(kControlFileId, 312);
    } else {
      RaiseSintaxError(kControlFileId, 368);
    }
  }
  --loopDepth_;
  if (cases.empty() && fallback == nullptr) {
    RaiseSintaxError(kControlFileId, 375);
  }
  // Counts what follows the switch action: the default body, and each case body plus its jump.
  // Cases of 2 and 3 statements with a default of 1 give 1 + 3 + 4 = 8.
  int total = fallback != nullptr ? Count(*fallback) : 0;
  for (const auto& entry : cases) {
    total += Count(entry->body) + 1;
  }
  auto action = std::make_unique<CSwitchAction>(std::move(selector));
  // The reference stays valid after the move, since moving the pointer hands over ownership and
  // leaves the action where it is; the offsets are filled in through it below.
  CSwitchAction& choice = *action;
  block.AppendStatement(std::move(action));
  int k = 0;
  for (const auto& entry : cases) {
    choice.AddCase(entry->value, k);
    // Patched before the body is appended, while its indices still start at 0.
    PatchSwitchJumps(entry->body, Count(entry->body), blockDepth_ + 1);
    k += Count(entry->body) + 1;
    block.AppendStatements(entry->body);
    // By now k is the offset just past this jump, so total - k is what remains to the end. In the
    // example of total 8, the first jump stands at 2 with k = 3 and gets 5, the second stands at 6
    // with k = 7 and gets 1; both reach 8.
    block.AppendStatement(MakeJump(total - k));
  }
  // Without a default body k equals total here, so a value that matches no case continues right
  // after the switch.
  choice.SetDefaultOffset(k);
  if (fallback != nullptr) {
    PatchSwitchJumps(*fallback, Count(*fallback), blockDepth_ + 1);
    block.AppendStatements(*fallback);
  }
  BeginPassSection(block);
}

// Writes two placeholders, which the enclosing loop or switch must replace. The line is that of
// the error raised outside of them.
void CScriptCompiler::ParseLoopJump(CTokenizer& tokens, CCompiledBlock& block, const char* name, int line) {
  if (loopDepth_ < 1) {
    RaiseSintaxError(kControlFileId, line);
  }
  ExpectSemicolon(tokens);
  EndPassSection(block);
  // The pop has to come before the jump; placed after it, the jump would pass it by and leave the
  // body's blocks open.
  block.AppendStatement(std::make_unique<CLoopJumpAction>("pop"));
  block.AppendStatement(std::make_unique<CLoopJumpAction>(name));
}

void CScriptCompiler::ParseBreak(CTokenizer& tokens, CCompiledBlock& block) {
  ParseLoopJump(tokens, block, "break", 801);
}

void CScriptCompiler::ParseContinue(CTokenizer& tokens, CCompiledBlock& block) {
  ParseLoopJump(tokens, block, "continue", 814);
}

// Like a switch, but the items are named by distinct strings, there is no default, and at least
// one item is required.
void CScriptCompiler::ParseSelect(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  if (tokens.ExpectOperator("{") != kLexOk) {
    RaiseSintaxError(kControlFileId, 455);
  }
  ++loopDepth_;
  struct CItem {
    std::string name;
    CCompiledBlock body;
  };
  std::vector<std::unique_ptr<CItem>> items;
  std::set<std::string> names;
  for (;;) {
    std::string word;
    const int kind = tokens.NextToken(word);
    if (kind == kTokenIdentifier && word == "case") {
      auto item = std::make_unique<CItem>();
      const int result = tokens.ReadString(item->name);
      if (result == kLexBadLiteral) {
        RaiseSintaxError(kControlFileId, 487);
      }
      if (result != kLexOk) {
        RaiseSintaxError(kControlFileId, 489);
      }
      if (!names.insert(item->name).second) {
        RaiseSintaxError(kControlFileId, 491);
      }
      if (tokens.ExpectOperator(":") != kLexOk) {
        RaiseSintaxError(kControlFileId, 496);
      }
      ParseBody(tokens, item->body);
      items.push_back(std::move(item));
    } else if (kind == kTokenIdentifier) {
      RaiseSintaxError(kControlFileId, word == "default" ? 505 : 509);
    } else if (kind == kTokenOperator) {
      if (word != "}") {
        RaiseSintaxError(kControlFileId, 514);
      }
      break;
    } else {
      RaiseSintaxError(kControlFileId, 471);
    }
  }
  --loopDepth_;
  if (items.empty()) {
    RaiseSintaxError(kControlFileId, 521);
  }
  // One jump follows each item but the last, which simply runs off the end. Bodies of 2, 3 and 1
  // statements give 2 + 6 = 8, with the items at offsets 0, 3 and 7.
  int total = static_cast<int>(items.size()) - 1;
  for (const auto& item : items) {
    total += Count(item->body);
  }
  auto action = std::make_unique<CSelectAction>();
  CSelectAction& choice = *action;
  block.AppendStatement(std::move(action));
  int k = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    CItem& item = *items[i];
    choice.AddItem(item.name, k);
    // The raised loopDepth_ lets "break" and "continue" through while the items are parsed, so
    // they are refused here. Those of a loop or switch inside the item are already plain jumps and
    // pass.
    for (int s = 0; s < Count(item.body); ++s) {
      if (const CLoopJumpAction* jump = LoopJumpAt(item.body, s)) {
        if (jump->GetName() == "break") {
          RaiseSintaxError(kControlFileId, 556);
        }
        if (jump->GetName() == "continue") {
          RaiseSintaxError(kControlFileId, 558);
        }
      }
    }
    k += Count(item.body);
    block.AppendStatements(item.body);
    if (i + 1 < items.size()) {
      ++k;
      block.AppendStatement(MakeJump(total - k));
    }
  }
  BeginPassSection(block);
}

// The identifier that starts a call record, left unread; the two lines of a tokenizer failure and another token.
void CScriptCompiler::ReadCallRecord(CTokenizer& tokens, CScriptCall& call, int failLine, int otherLine) {
  std::string name;
  const int kind = tokens.NextToken(name);
  if (IsLexError(kind) || kind == kLexEnd) {
    RaiseSintaxError(kControlFileId, failLine);
  }
  if (kind != kTokenIdentifier) {
    RaiseSintaxError(kControlFileId, otherLine);
  }
  // ParseCommandCall needs somewhere to put this flag; its value is not used here.
  bool constant = false;
  ParseCommandCall(name, tokens, call, constant);
  ExpectSemicolon(tokens);
}

// An expression of the command type, or the error of that line.
CScriptExpr CScriptCompiler::ParseCommandExpression(CTokenizer& tokens, int line) {
  CScriptExpr command = ParseExpression(tokens);
  if (command.GetResultType().GetKind() != kKindCommand) {
    RaiseSintaxError(kControlFileId, line);
  }
  return command;
}

// From level 600 on the target is an expression of the command type, below that a call record.
// ReadCallRecord takes the semicolon itself, so only the expression branch asks for it.
void CScriptCompiler::ParseCall(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  if (level_ >= 600) {
    CScriptExpr command = ParseCommandExpression(tokens, 623);
    ExpectSemicolon(tokens);
    block.AppendStatement(std::make_unique<CCallAction>(CLabelCallTarget(std::move(command))));
  } else {
    CScriptCall call;
    ReadCallRecord(tokens, call, 596, 598);
    block.AppendStatement(std::make_unique<CCallAction>(CLabelCallTarget(std::move(call))));
  }
  BeginPassSection(block);
}

// Takes a command expression at every script level, without the older call record form.
void CScriptCompiler::ParseGlobalCall(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  CScriptExpr command = ParseCommandExpression(tokens, 652);
  ExpectSemicolon(tokens);
  block.AppendStatement(std::make_unique<CGlobalCallAction>(std::move(command)));
  BeginPassSection(block);
}

// The path comes first in the script in both forms. From level 600 on it is an expression that
// must have the string type, and basePathFolder_ goes along with it; below that it is a path token
// read at once, followed by a call record.
void CScriptCompiler::ParseFarCall(CTokenizer& tokens, CCompiledBlock& block) {
  EndPassSection(block);
  if (level_ >= 600) {
    CScriptExpr path = ParseExpression(tokens);
    if (path.GetResultType().GetKind() != kKindString) {
      RaiseSintaxError(kControlFileId, 711);
    }
    if (tokens.ExpectOperator(",") != kLexOk) {
      RaiseSintaxError(kControlFileId, 715);
    }
    CScriptExpr command = ParseCommandExpression(tokens, 721);
    ExpectSemicolon(tokens);
    block.AppendStatement(std::make_unique<CFarCallAction>(std::move(command), std::move(path), basePathFolder_));
  } else {
    CPath path = ReadPathToken(tokens);
    if (tokens.ExpectOperator(",") != kLexOk) {
      RaiseSintaxError(kControlFileId, 686);
    }
    CScriptCall call;
    ReadCallRecord(tokens, call, 692, 694);
    block.AppendStatement(std::make_unique<CFarCallAction>(std::move(path), std::move(call)));
  }
  BeginPassSection(block);
}

// The body is compiled straight into the caller's block between the ready action and the wait
// action, so no offsets are needed. The surrounding mode and loop depth are saved and put back
// afterwards.
void CScriptCompiler::ParseReady(CTokenizer& tokens, CCompiledBlock& block) {
  CScriptCall call;
  bool constant = false;
  ParseCommandCall("ready", tokens, call, constant);
  // Zero applies when the script gives no "time"; the type check below covers both cases.
  CScriptExpr time = MakeLiteralExpr(MakeIntValue(0));
  ParseNamedExprArgs(call, {{"time", &time}});
  if (time.GetResultType().GetKind() != kKindInt) {
    RaiseSintaxError(kControlFileId, 865);
  }
  EndPassSection(block);
  block.AppendStatement(std::make_unique<CReadyAction>(std::move(time)));
  const int savedMode = mode_;
  const int savedLoops = loopDepth_;
  mode_ = kModeConstructor;
  // Hides any surrounding loop, so a "break" or "continue" aimed at it is an error and cannot jump
  // out past the wait action. Loops inside the body raise the depth again for themselves.
  loopDepth_ = 0;
  ParseBody(tokens, block);
  mode_ = savedMode;
  loopDepth_ = savedLoops;
  block.AppendStatement(std::make_unique<CReadyWaitAction>());
  BeginPassSection(block);
}

// The empty argument list of "pass" and "unpass"; an argument is the error of that line.
void CScriptCompiler::ParseEmptyArguments(CTokenizer& tokens, const char* name, int line) {
  CScriptCall call;
  bool constant = false;
  ParseCommandCall(name, tokens, call, constant);
  if (call.GetArgCount() > 0) {
    RaiseSintaxError(kControlFileId, line);
  }
}

// Only the body is compiled in the given mode; the section calls around it run in the caller's
// mode, so the mode must be restored before BeginPassSection. loopDepth_ is left alone, so a
// "break" in the section can still leave a surrounding loop.
void CScriptCompiler::ParseSectionBody(CTokenizer& tokens, CCompiledBlock& block, int mode) {
  EndPassSection(block);
  const int saved = mode_;
  mode_ = mode;
  ParseBody(tokens, block);
  mode_ = saved;
  BeginPassSection(block);
}

void CScriptCompiler::ParsePass(CTokenizer& tokens, CCompiledBlock& block) {
  ParseEmptyArguments(tokens, "pass", 890);
  ParseSectionBody(tokens, block, kModeMotion);
}

// Accepts two forms: one of the listed keywords directly after "unpass", or an argument list that
// must be empty, followed by a body. Another identifier is only peeked at and stays unread for the
// second form.
void CScriptCompiler::ParseUnpass(CTokenizer& tokens, CCompiledBlock& block) {
  static constexpr std::pair<const char*, KeywordHandler> kLoops[] = {
      {"if", &CScriptCompiler::ParseIf}, {"while", &CScriptCompiler::ParseWhile},   {"for", &CScriptCompiler::ParseFor},
      {"do", &CScriptCompiler::ParseDo}, {"switch", &CScriptCompiler::ParseSwitch},
  };
  std::string word;
  if (tokens.PeekToken(word) == kTokenIdentifier) {
    for (const auto& [name, handler] : kLoops) {
      if (word == name) {
        // The handlers start reading after their keyword, so it has to be consumed here. They make
        // the section calls themselves, which is why ParseSectionBody is not used on this path.
        tokens.SkipToken();
        const int saved = mode_;
        mode_ = kModeUnpassMotion;
        (this->*handler)(tokens, block);
        mode_ = saved;
        return;
      }
    }
  }
  ParseEmptyArguments(tokens, "unpass", 936);
  ParseSectionBody(tokens, block, kModeUnpassMotion);
}
