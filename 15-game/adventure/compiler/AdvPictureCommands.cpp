// The main map's `back`, `char` and `sprite`, and its transform and removal commands: each change is made at once
// and, with a time, shown through a flip; the motions wait for their time.
#include <memory>
#include <vector>

#include "10-action/lifecycle/NodeSettingActions.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/FieldRemovalActions.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

namespace {

// The change framed by the flip of the transition.
void AppendFramed(CCompiledBlock& block, std::unique_ptr<CAction> change, const CAdvTransition& transition) {
  // The change must stand between the two calls, since all of them append to the block in order. A
  // time of 500 gives four statements (begin, change, start, end); a time of 0 gives the change
  // alone.
  BeginFlipFrame(block, transition);
  block.AppendStatement(std::move(change));
  EndFlipFrame(block, transition);
}

}  // namespace

void CAdvCompiler::CommandBack(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition transition;
  // Fills transition as well as the picture, so it has to run before the framing. A fault raises
  // here, while the block is still untouched.
  CBackPicture back = ReadBackArgs(*this, arguments, kAdvLevelMain, transition);
  AppendFramed(block, std::make_unique<CBackAction>(std::move(back)), transition);
}

void CAdvCompiler::CommandChar(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition transition;
  CCharPicture character = ReadCharArgs(*this, arguments, kAdvLevelMain, transition);
  // An empty picture means removal. The removal itself is instant, because the flip around it
  // carries the time. ReadCharArgs has refused an empty name by now, so the removal cannot address
  // the field itself.
  if (character.picture.empty()) {
    AppendFramed(block, std::make_unique<CRemoveObjectAction>(character.name, InstantTransition()), transition);
  } else {
    AppendFramed(block, std::make_unique<CCharAction>(std::move(character)), transition);
  }
}

void CAdvCompiler::CommandSprite(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition transition;
  CSpritePicture sprite = ReadSpriteArgs(*this, arguments, kAdvLevelMain, transition);
  // As with characters, an empty picture removes the object of this name instead of setting one.
  if (sprite.picture.empty()) {
    AppendFramed(block, std::make_unique<CRemoveObjectAction>(sprite.name, InstantTransition()), transition);
  } else {
    AppendFramed(block, std::make_unique<CSpriteAction>(std::move(sprite)), transition);
  }
}

void CAdvCompiler::CommandDelete(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition transition;
  const std::string name = ReadDeleteArgs(*this, arguments, kAdvLevelMain, transition);
  AppendFramed(block, std::make_unique<CRemoveObjectAction>(name, InstantTransition()), transition);
}

void CAdvCompiler::CommandMove(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  // No flip frame is needed: CompileMotion reads and checks the arguments, then appends the motion
  // and a delay of the same length.
  CompileMotion(*this, arguments, block, AdvMotion::kMove, kAdvLevelMain);
}

void CAdvCompiler::CommandZoom(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kZoom, kAdvLevelMain);
}

void CAdvCompiler::CommandRotate(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kRotate, kAdvLevelMain);
}

void CAdvCompiler::CommandOpaque(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kOpaque, kAdvLevelMain);
}

// The depth change has no duration of its own, so a time given here goes to the flip around it. An
// empty name is accepted and targets the field itself, unlike in the commands that place or delete
// objects.
void CAdvCompiler::CommandDepth(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string name;
  std::int32_t z = 0;
  bool relative = false;
  CEffectArgs effect;
  std::vector<CAdvArg> entries{CAdvArg::FieldName("name", name), CAdvArg::Int("z", z),
                               CAdvArg::Bool("relative", relative)};
  // Adds effect, time and step to the accepted names; without this ReadNamedArgs would refuse
  // them. The entries point into effect, so ReadTransition can use it only after the read.
  AddEffectArgs(entries, effect, kAdvLevelMain);
  ReadNamedArgs(*this, arguments, entries);
  const CAdvTransition transition = ReadTransition(*this, effect, kAdvLevelMain);
  BeginFlipFrame(block, transition);
  block.AppendNamedStatement(FieldTarget(name), std::make_unique<CSetDepthAction>(z, relative));
  EndFlipFrame(block, transition);
}
