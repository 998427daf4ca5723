// The commands of an action block: pictures come and go through an effect thread of their own and motions run on
// their node, so the page goes on with the next line while they play.
#include <memory>

#include "02-base/errors/ErrorReport.h"
#include "10-action/flow/CDelayAction.h"
#include "10-action/flow/CWaitDecorAction.h"
#include "10-action/flow/CWaitThreadAction.h"
#include "13-stage/CCompiledBlock.h"
#include "14-compiler/CreateOptionWords.h"
#include "15-game/adventure/actions/CSubScriptCallAction.h"
#include "15-game/adventure/actions/FieldRemovalActions.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

namespace {

// Passed on with kAdvActionBlockFileId when a check fails, so each check needs a number of its own
// to stay recognisable in the report.
constexpr int kClearTimeLine = 3010;
constexpr int kWaitTimeLine = 3020;
constexpr int kWaitKindLine = 3022;

}  // namespace

// ReadBackArgs returns the picture and fills the transition through its last parameter, so it has
// to finish before both are moved into the action.
void CAdvCompiler::ActionBack(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition transition;
  CBackPicture back = ReadBackArgs(*this, arguments, kAdvLevelAction, transition);
  block.AppendStatement(std::make_unique<CAddBackAction>(std::move(back), std::move(transition)));
}

void CAdvCompiler::ActionChar(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition transition;
  CCharPicture character = ReadCharArgs(*this, arguments, kAdvLevelAction, transition);
  // A character without a picture is one that leaves: the line becomes a removal of its name,
  // played through the same transition that would have shown it.
  if (character.picture.empty()) {
    block.AppendStatement(std::make_unique<CRemoveObjectAction>(character.name, std::move(transition)));
  } else {
    block.AppendStatement(std::make_unique<CAddCharAction>(std::move(character), std::move(transition)));
  }
}

void CAdvCompiler::ActionSprite(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition transition;
  CSpritePicture sprite = ReadSpriteArgs(*this, arguments, kAdvLevelAction, transition);
  // As with characters, an empty picture turns the line into a removal, so CAddSpriteAction is not
  // created from here without a picture.
  if (sprite.picture.empty()) {
    block.AppendStatement(std::make_unique<CRemoveObjectAction>(sprite.name, std::move(transition)));
  } else {
    block.AppendStatement(std::make_unique<CAddSpriteAction>(std::move(sprite), std::move(transition)));
  }
}

// Ends in the same removal action as a character or sprite line with an empty picture, but takes
// the name straight from the arguments.
void CAdvCompiler::ActionDelete(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition transition;
  std::string name = ReadDeleteArgs(*this, arguments, kAdvLevelAction, transition);
  block.AppendStatement(std::make_unique<CRemoveObjectAction>(std::move(name), std::move(transition)));
}

// This and the next three commands share CompileMotion and differ only in the motion they pass;
// the action level tells it which kind of block the line stands in.
void CAdvCompiler::ActionMove(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kMove, kAdvLevelAction);
}

void CAdvCompiler::ActionZoom(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kZoom, kAdvLevelAction);
}

void CAdvCompiler::ActionRotate(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kRotate, kAdvLevelAction);
}

void CAdvCompiler::ActionOpaque(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kOpaque, kAdvLevelAction);
}

void CAdvCompiler::ActionClear(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::int32_t time = 500;
  EasingCurve step = easing::Linear;
  ReadNamedArgs(*this, arguments, {CAdvArg::Int("time", time), CAdvArg::Easing("step", step)});
  // Zero is allowed and takes the texts off at once; only a negative time is refused, before
  // anything is appended to the block.
  if (time < 0) {
    RaiseSintaxError(kAdvActionBlockFileId, kClearTimeLine);
  }
  // One line gives two statements: the helper script's "Clear", then the removal of texts and
  // balloons. Only the second uses the time and easing. Its effect name is left empty because it
  // plays no part in the removal.
  block.AppendStatement(std::make_unique<CClearAction>());
  block.AppendStatement(std::make_unique<CClearTextsAction>("", time, step));
}

void CAdvCompiler::ActionMessageClear(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::int32_t time = 300;
  ReadNamedArgs(*this, arguments, {CAdvArg::Int("time", time)});
  // The helper script's label takes the time as it is.
  CScriptCommand command("MessageClear");
  command.AddInt("time", time);
  // Fixed here and not open to the script: the line's only named argument is the time.
  command.AddBool("wait", false);
  block.AppendStatement(std::make_unique<CSubScriptCallAction>(std::move(command)));
}

// A line can ask for a delay, a wait for one object, or both. With time 200 and a name it appends
// three statements: the delay of 200, the wait for the object's thread and the wait for its decor
// actions. With neither argument it appends nothing.
void CAdvCompiler::ActionWait(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::int32_t time = 0;
  std::string name;
  std::string action = "All";
  ReadNamedArgs(*this, arguments,
                {CAdvArg::Int("time", time), CAdvArg::FieldName("name", name), CAdvArg::String("action", action)});
  if (time < 0) {
    RaiseSintaxError(kAdvActionBlockFileId, kWaitTimeLine);
  }
  // The decor-action kinds a `wait` line may wait for.
  const std::int32_t kind = LookupCreateWord(
      action, {{"All", 1}, {"Move", 2}, {"Zoom", 3}, {"Rotate", 4}, {"Opaque", 5}, {"Effect", 6}, {"Tempo", 7}},
      kAdvActionBlockFileId, kWaitKindLine);
  // Zero is also the default, so an omitted time and an explicit 0 both add no delay.
  if (time != 0) {
    block.AppendStatement(std::make_unique<CDelayAction>(time));
  }
  if (!name.empty()) {
    // The object's effect thread first, then its decor actions of the kind.
    const std::string target = FieldObjectPath(name);
    // The thread name is built from the object's full path, not the bare name; it must match the
    // name the effect's thread was created under, or the wait would not concern that thread.
    block.AppendStatement(std::make_unique<CWaitThreadAction>("@Action-" + target));
    block.AppendStatement(std::make_unique<CWaitDecorAction>(MakeStringValue(target), kind));
  }
}
