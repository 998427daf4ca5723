// The flow of the page: whole-screen changes (flip, reset), action blocks, sub-scenes, expressions, branches,
// choices and the end of the script.
#include <climits>
#include <cstdio>
#include <memory>
#include <span>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/text/LineLexer.h"
#include "05-script/CExprEnvironment.h"
#include "05-script/CFunctionScope.h"
#include "05-script/CScriptExpr.h"
#include "05-script/CVariableScope.h"
#include "10-action/flow/CJumpToIndexAction.h"
#include "10-action/flow/COperateAction.h"
#include "10-action/flow/CSelectAction.h"
#include "10-action/flow/LabelControlActions.h"
#include "10-action/flow/LabelJumpActions.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/ActionBracketActions.h"
#include "15-game/adventure/actions/BackCharActions.h"
#include "15-game/adventure/actions/CLabelMarkerAction.h"
#include "15-game/adventure/actions/CSubScriptCallAction.h"
#include "15-game/adventure/actions/ChoiceActions.h"
#include "15-game/adventure/actions/FieldRemovalActions.h"
#include "15-game/adventure/actions/FlipActions.h"
#include "15-game/adventure/actions/LabelCallActions.h"
#include "15-game/adventure/compiler/AdvEffectReaders.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/adventure/compiler/IAdvCompileHost.h"

namespace {

// Raised with kAdvDirectiveFileId, one number for each check. kExpressionLine is the one that goes
// out as an internal error and not as a "Sintax Error".
constexpr int kFlipTimeLine = 4610;
constexpr int kFlipEmptyLine = 4612;
constexpr int kActionEmptyLine = 4620;
constexpr int kResetTimeLine = 4630;
constexpr int kExpressionLine = 4640;
constexpr int kItemDashLine = 4650;
constexpr int kItemNameLine = 4652;
constexpr int kItemEndLine = 4654;
constexpr int kItemCaseLine = 4656;
constexpr int kNoItemsLine = 4658;
constexpr int kItemRegionLine = 4660;
constexpr int kConditionLine = 4662;
constexpr int kConditionTypeLine = 4664;

// Item offsets travel as 16-bit values: a region longer than this would jump into a wrong statement.
constexpr int kMaxItemRegion = 32767;

// A transition of the whole screen read as the flip form; a negative time is a fault.
CAdvTransition ReadScreenTransition(const CAdvCompiler& compiler, const CEffectArgs& args, int timeLine) {
  CAdvTransition transition;
  // The effect is resolved before the time is checked, so a line with both wrong reports the
  // effect. A time of 0 is accepted.
  ReadFlipEffect(compiler, args.effect, transition.effect);
  if (args.time < 0) {
    RaiseSintaxError(kAdvDirectiveFileId, timeLine);
  }
  transition.time = args.time;
  transition.easing = args.step;
  return transition;
}

// `operate` and `if` see the names of the compile's expression host: its variables and, where it has them, its
// functions.
CScriptExpr CompileHostExpression(const CAdvCompiler& compiler, const std::string& text, bool allowCharacter) {
  CVariableScope* host = compiler.GetExpressionHost();
  // The cast gives null when the host has no functions, or when there is no host at all; the
  // environment then gets variables only, or neither.
  CExprEnvironment env(dynamic_cast<CFunctionScope*>(host), host);
  CScriptExpr expression = CompileExpressionText(env, text, allowCharacter);
  // An empty result is the sign that the text did not compile, so callers can use the returned
  // expression without a test of their own.
  if (expression.IsEmpty()) {
    RaiseInternalError(kAdvDirectiveFileId, kExpressionLine);
  }
  return expression;
}

// One "- case" line of a choice, compiled apart until the choice's region is laid out.
struct CChoiceItem {
  // Both strings are filled directly by ReadNamedArgs. `valid` keeps the source text of the
  // condition, which is compiled only when the choice is laid out; left empty, the item has no
  // condition.
  std::string text;
  std::string valid;
  CCompiledBlock statements;
};

}  // namespace

// Compiles a flip block into a frame: the instant changes stand between begin and start, the
// messages between start and end. The transition therefore runs from the old screen to the changed
// one, and the messages come after its start.
void CAdvCompiler::CommandFlip(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block) {
  CEffectArgs effect;
  // The default has to be set before the read, which replaces it only when the script gives
  // `skip`.
  CScriptCommand skip("Fade");
  std::vector<CAdvArg> entries;
  AddEffectArgs(entries, effect, kAdvLevelMain);
  entries.push_back(CAdvArg::Command("skip", skip));
  ReadNamedArgs(*this, arguments, entries);
  const CAdvTransition transition = ReadScreenTransition(*this, effect, kFlipTimeLine);
  AppendStepBreak(block);
  // The lines are collected in two blocks because they end up on different sides of the start
  // action, whatever their order in the script.
  CCompiledBlock instant;
  CCompiledBlock messages;
  ParseFlipBlock(lexer, instant, messages);
  // Either kind alone is enough; only a block with neither is refused.
  if (instant.GetStatementCount() == 0 && messages.GetStatementCount() == 0) {
    RaiseSintaxError(kAdvDirectiveFileId, kFlipEmptyLine);
  }
  if (instant.GetStatementCount() == 0) {
    // Nothing changes on the screen: no transition to show.
    block.AppendStatements(messages);
  } else {
    // Taken before the messages are appended, so the flag does not depend on what AppendStatements
    // leaves in its source.
    const bool hasMessage = messages.GetStatementCount() > 0;
    block.AppendStatement(std::make_unique<CFlipBeginAction>());
    block.AppendStatements(instant);
    block.AppendStatement(std::make_unique<CFlipStartAction>(transition));
    block.AppendStatements(messages);
    block.AppendStatement(std::make_unique<CFlipEndAction>(hasMessage, std::move(skip)));
  }
  AppendStepBreak(block);
}

// Unlike a flip, the lines of an action block go straight into `block` between the begin and end
// actions, since they need no sorting.
void CAdvCompiler::CommandAction(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block) {
  CScriptCommand skip("Fade");
  ReadNamedArgs(*this, arguments, {CAdvArg::Command("skip", skip)});
  AppendStepBreak(block);
  block.AppendStatement(std::make_unique<CActionBeginAction>());
  // ParseActionBlock appends as it reads and returns a count; 0 means an empty action block, which
  // is refused.
  if (ParseActionBlock(lexer, block) == 0) {
    RaiseSintaxError(kAdvDirectiveFileId, kActionEmptyLine);
  }
  block.AppendStatement(std::make_unique<CActionEndAction>(true, std::move(skip)));
  AppendStepBreak(block);
}

void CAdvCompiler::CommandReset(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  // The script can replace only the picture, whose default is opaque black. The position and the
  // other settings stay as written here.
  CBackPicture back{MakeColorValue(0xFF000000u), MakeStringValue("Center"), MakeStringValue("Middle"),
                    MakeStringValue("Default"), MakeStringValue("Default")};
  CEffectArgs effect;
  // Set before AddEffectArgs and the read, so that 1000 holds when the script gives no time.
  effect.time = 1000;
  std::vector<CAdvArg> entries{CAdvArg::Any("back", back.picture)};
  AddEffectArgs(entries, effect, kAdvLevelMain);
  ReadNamedArgs(*this, arguments, entries);
  ResolveBackPicture(*this, back.picture, kAdvDirectiveFileId);
  const CAdvTransition transition = ReadScreenTransition(*this, effect, kResetTimeLine);
  AppendStepBreak(block);
  // The clear action runs before the flip frame opens. The "Reset" helper and the new background
  // stand inside the frame, so the transition covers both.
  block.AppendStatement(std::make_unique<CClearAction>());
  BeginFlipFrame(block, transition);
  block.AppendStatement(std::make_unique<CSubScriptCallAction>(CScriptCommand("Reset")));
  block.AppendStatement(std::make_unique<CBackAction>(std::move(back)));
  EndFlipFrame(block, transition);
  AppendStepBreak(block);
}

void CAdvCompiler::CommandSceneReset(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  ReadNamedArgs(*this, arguments, std::span<const CAdvArg>());
  char label[32];
  // The serial is raised first, so a serial of 0 gives "@SubScene0001". The name has to be unique
  // in the script, as it is registered as a label below.
  std::snprintf(label, sizeof label, "@SubScene%04d", ++subSceneSerial_);
  // The open step is closed first and a new one begins after the marker, so the reset and its
  // resume point lie outside any step.
  AppendStepEnd(block);
  block.AppendStatement(std::make_unique<CSceneResetAction>(label));
  // A game loaded in the sub-scene resumes here.
  block.SetLocal(label, block.GetStatementCount());
  block.AppendStatement(std::make_unique<CLabelMarkerAction>(++labelSerial_));
  AppendStepBegin(block);
}

void CAdvCompiler::CommandOperate(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string expression;
  ReadNamedArgs(*this, arguments, {CAdvArg::String("exp", expression)});
  // Passes true for `allowCharacter`, where `if` passes false.
  block.AppendStatement(std::make_unique<COperateAction>(CompileHostExpression(*this, expression, true)));
}

void CAdvCompiler::CommandIf(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string expression;
  std::string onTrue;
  std::string onFalse;
  ReadNamedArgs(
      *this, arguments,
      {CAdvArg::String("exp", expression), CAdvArg::String("true", onTrue), CAdvArg::String("false", onFalse)});
  // Compiled before the step is closed, so a faulty condition is raised before anything is
  // appended.
  CScriptExpr condition = CompileHostExpression(*this, expression, false);
  AppendStepEnd(block);
  block.AppendStatement(
      std::make_unique<CConditionJumpAction>(std::move(condition), std::move(onTrue), std::move(onFalse)));
  AppendStepBegin(block);
}

void CAdvCompiler::CommandJump(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string label;
  ReadNamedArgs(*this, arguments, {CAdvArg::String("to", label)});
  // A jump must not leave from inside a step, so the step ends before it. The new one is for the
  // lines that follow in the script, which can still be reached through a label.
  AppendStepEnd(block);
  block.AppendStatement(std::make_unique<CJumpAction>(std::move(label)));
  AppendStepBegin(block);
}

void CAdvCompiler::CommandFinish(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  ReadNamedArgs(*this, arguments, std::span<const CAdvArg>());
  AppendStepEnd(block);
  block.AppendStatement(std::make_unique<CFinishAction>());
  // Compilation goes on after `finish`, and the following lines expect an open step.
  AppendStepBegin(block);
}

// Works in two passes. The first compiles each "- case" line into its own block, because offsets
// can be computed only when all lengths are known. The second hands the offsets to the start and
// choice actions and then appends the blocks one after another.
void CAdvCompiler::CommandSelect(CLineLexer& lexer, CScriptCommand& arguments, CCompiledBlock& block) {
  ReadNamedArgs(*this, arguments, std::span<const CAdvArg>());
  AppendStepEnd(block);
  // The old value of the serial is used. The start action and every item's record action share
  // this number, which ties a recorded answer to its choice.
  const std::int32_t number = selectSerial_++;

  std::vector<std::unique_ptr<CChoiceItem>> items;
  while (NextBlockLine(lexer)) {
    std::string name;
    CScriptCommand line;
    if (lexer.ExpectOperator("-") != kLexOk) {
      RaiseSintaxError(kAdvDirectiveFileId, kItemDashLine);
    }
    if (lexer.ReadIdentifier(name) != kLexOk) {
      RaiseSintaxError(kAdvDirectiveFileId, kItemNameLine);
    }
    // The arguments are read before the word is compared with "case", so a malformed line is
    // reported as such even when its word is wrong too.
    ReadCommandArguments(lexer, name, line);
    if (!lexer.AtEndOfLine()) {
      RaiseSintaxError(kAdvDirectiveFileId, kItemEndLine);
    }
    if (name != "case") {
      RaiseSintaxError(kAdvDirectiveFileId, kItemCaseLine);
    }
    std::string label;
    auto item = std::make_unique<CChoiceItem>();
    ReadNamedArgs(
        *this, line,
        {CAdvArg::String("to", label), CAdvArg::String("text", item->text), CAdvArg::String("valid", item->valid)});
    // Taken: the choice is recorded, the helper script closes it, the page goes on at the item's label.
    AppendStepBegin(item->statements);
    item->statements.AppendStatement(std::make_unique<CSubScriptCallAction>(CScriptCommand("SelectEnd")));
    // The size is taken before the item is added, so it is the item's index counted from 0.
    item->statements.AppendStatement(
        std::make_unique<CSelectRecordAction>(scriptPath_, number, static_cast<std::int32_t>(items.size())));
    // The step has to be closed before the jump, as in CommandJump.
    AppendStepEnd(item->statements);
    item->statements.AppendStatement(std::make_unique<CJumpAction>(std::move(label)));
    items.push_back(std::move(item));
  }
  // A choice without items could only stop the game when it runs.
  if (items.empty()) {
    RaiseSintaxError(kAdvDirectiveFileId, kNoItemsLine);
  }
  // The region: every item's statements, with a jump out after each but the last.
  std::int64_t region = static_cast<std::int64_t>(items.size()) - 1;
  for (const auto& item : items) {
    region += item->statements.GetStatementCount();
  }
  if (region > kMaxItemRegion) {
    RaiseSintaxError(kAdvDirectiveFileId, kItemRegionLine);
  }

  auto choice = std::make_unique<CSelectAction>();
  choice->SetDirections(true, true, false, false);
  choice->SetWrap(true);
  auto start = std::make_unique<CSelectStartAction>(number);
  // Offsets in the choice count from the statement after it; the start action stands one before the choice.
  std::int32_t offset = 0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    CScriptExpr condition;
    if (!items[k]->valid.empty()) {
      // Conditions run in the view, so they see the view's names.
      IAdvCompileHost* host = GetHost();
      // Without a host the environment is empty, so a condition can't use any names of the view.
      CExprEnvironment env(host != nullptr ? host->GetConditionFunctions() : nullptr,
                           host != nullptr ? host->GetConditionVariables() : nullptr);
      condition = CompileExpressionText(env, items[k]->valid, false);
      if (condition.IsEmpty()) {
        RaiseSintaxError(kAdvDirectiveFileId, kConditionLine);
      }
      // The type is known at compile time, so a condition that gives a number or a string is
      // refused here and not when the game runs.
      if (condition.GetResultType().GetKind() != kKindBool) {
        RaiseSintaxError(kAdvDirectiveFileId, kConditionTypeLine);
      }
    }
    char nodeName[48];
    // Node names count from 1, while the index handed to the start action counts from 0, like the
    // recorded one.
    std::snprintf(nodeName, sizeof nodeName, "System/Select/Item%zu", k + 1);
    choice->AddItem(nodeName, offset);
    start->AddItem(static_cast<std::int32_t>(k), nodeName, offset + 1, std::move(condition), std::move(items[k]->text));
    // The extra 1 is the jump after the item. With three items of 5 statements the choice gets 0,
    // 6 and 12, and the start action 1, 7 and 13.
    offset += items[k]->statements.GetStatementCount() + 1;
  }
  // The offsets fix this order: the start action directly before the choice, and the region
  // directly after it. A statement put between them would shift every target.
  block.AppendStatement(std::make_unique<CSubScriptCallAction>(CScriptCommand("SelectBegin")));
  block.AppendStatement(std::move(start));
  block.AppendStatement(std::move(choice));
  std::int32_t passed = 0;
  for (std::size_t k = 0; k < items.size(); ++k) {
    // Counted before the block is appended, in step with the offsets computed above.
    passed += items[k]->statements.GetStatementCount();
    block.AppendStatements(items[k]->statements);
    if (k + 1 < items.size()) {
      // Over the rest of the region.
      ++passed;
      // `passed` already includes this jump, so the difference is what is left of the region. In
      // the example of 17 the jumps skip 11 and 5 statements; the last item needs none, as the
      // region ends there.
      block.AppendStatement(std::make_unique<CJumpToIndexAction>(static_cast<std::int32_t>(region) - passed, true));
    }
  }
  // Stands just past the region, so it opens the step for the lines after the choice and is not
  // part of any item.
  AppendStepBegin(block);
}
