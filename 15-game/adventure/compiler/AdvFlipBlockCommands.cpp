// The commands of a flip block: every change is made at once, for the flip's transition to show. `depth` and
// `request` serve the action block too, `request` the main map as well.
#include <memory>
#include <span>

#include "10-action/flow/CRequestAction.h"
#include "10-action/lifecycle/NodeSettingActions.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/FieldRemovalActions.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"

// ReadBackArgs is told by kAdvLevelFlip that it reads for a flip block. It needs a transition to
// write to, but `none` is not used afterwards: the change is made at once and the flip shows it.
void CAdvCompiler::InstantBack(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition none;
  block.AppendStatement(std::make_unique<CBackAction>(ReadBackArgs(*this, arguments, kAdvLevelFlip, none)));
}

void CAdvCompiler::InstantChar(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition none;
  CCharPicture character = ReadCharArgs(*this, arguments, kAdvLevelFlip, none);
  // No picture means that the character goes away: the line becomes a removal by name instead of a
  // CCharAction. InstantTransition() keeps the removal immediate.
  if (character.picture.empty()) {
    block.AppendStatement(std::make_unique<CRemoveObjectAction>(character.name, InstantTransition()));
  } else {
    block.AppendStatement(std::make_unique<CCharAction>(std::move(character)));
  }
}

void CAdvCompiler::InstantSprite(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition none;
  CSpritePicture sprite = ReadSpriteArgs(*this, arguments, kAdvLevelFlip, none);
  // The same rule as for characters, so a sprite without a picture is removed under the name it
  // was given.
  if (sprite.picture.empty()) {
    block.AppendStatement(std::make_unique<CRemoveObjectAction>(sprite.name, InstantTransition()));
  } else {
    block.AppendStatement(std::make_unique<CSpriteAction>(std::move(sprite)));
  }
}

void CAdvCompiler::InstantDelete(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CAdvTransition none;
  std::string name = ReadDeleteArgs(*this, arguments, kAdvLevelFlip, none);
  // Ends in the same removal action as a character or sprite without a picture.
  block.AppendStatement(std::make_unique<CRemoveObjectAction>(std::move(name), InstantTransition()));
}

// This command and the next three differ only in the AdvMotion value. CompileMotion reads the
// arguments and appends the statements for them all, and the level tells it that the line stands
// in a flip block.
void CAdvCompiler::InstantMove(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kMove, kAdvLevelFlip);
}

void CAdvCompiler::InstantZoom(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kZoom, kAdvLevelFlip);
}

void CAdvCompiler::InstantRotate(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kRotate, kAdvLevelFlip);
}

void CAdvCompiler::InstantOpaque(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CompileMotion(*this, arguments, block, AdvMotion::kOpaque, kAdvLevelFlip);
}

void CAdvCompiler::InstantDepth(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string name;
  std::int32_t z = 0;
  bool relative = false;
  ReadNamedArgs(*this, arguments,
                {CAdvArg::FieldName("name", name), CAdvArg::Int("z", z), CAdvArg::Bool("relative", relative)});
  // The target is attached to the statement, not stored in the action. A line without `z` and
  // `relative` passes 0 and false.
  block.AppendNamedStatement(FieldTarget(name), std::make_unique<CSetDepthAction>(z, relative));
}

void CAdvCompiler::InstantRequest(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string name;
  // Takes the whole command value given as `order`; it is moved into the action and not looked
  // into here.
  CScriptCommand order;
  ReadNamedArgs(*this, arguments, {CAdvArg::FieldName("name", name), CAdvArg::Command("order", order)});
  // Always "Space/Field/<name>": without a name the path keeps its trailing "/".
  block.AppendStatement(std::make_unique<CRequestAction>(MakeStringValue(FieldObjectPath(name)), std::move(order)));
}

void CAdvCompiler::InstantClear(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  // The empty list still has to be read: it declares that this command has no arguments of its
  // own.
  ReadNamedArgs(*this, arguments, std::span<const CAdvArg>());
  block.AppendStatement(std::make_unique<CClearTextsAction>("", 0, easing::Linear));
}
