// The message window's commands of the main map: clearing the field's texts with the window, the window's
// background, and emptying the window over a time.
#include <memory>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "13-stage/CCompiledBlock.h"
#include "15-game/adventure/actions/CSubScriptCallAction.h"
#include "15-game/adventure/actions/FieldRemovalActions.h"
#include "15-game/adventure/actions/LabelCallActions.h"
#include "15-game/adventure/compiler/AdvErrors.h"
#include "15-game/adventure/compiler/AdvNamedArgs.h"
#include "15-game/adventure/compiler/AdvSceneArgs.h"
#include "15-game/adventure/compiler/CAdvCompiler.h"
#include "15-game/data/CGameDatabase.h"

namespace {

constexpr int kMessageBackLine = 4310;

}  // namespace

void CAdvCompiler::CommandClear(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  CEffectArgs effect;
  std::vector<CAdvArg> entries;
  AddEffectArgs(entries, effect, kAdvLevelMain);
  ReadNamedArgs(*this, arguments, entries);
  const CAdvTransition transition = ReadTransition(*this, effect, kAdvLevelMain);
  block.AppendStatement(std::make_unique<CClearAction>());
  BeginFlipFrame(block, transition);
  block.AppendStatement(std::make_unique<CClearTextsAction>("Instant", 0, easing::Linear));
  EndFlipFrame(block, transition);
}

void CAdvCompiler::CommandMessageBack(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::string image;
  ReadNamedArgs(*this, arguments, {CAdvArg::String("image", image)});
  // The empty name stands for no background.
  if (!image.empty() && !GetGameDatabase().GetTables().GetMessageBackTable().contains(image)) {
    RaiseSintaxError(kAdvMainCommandFileId, kMessageBackLine);
  }
  block.AppendStatement(std::make_unique<CSetMessageBackAction>(std::move(image)));
}

void CAdvCompiler::CommandMessageClear(CLineLexer&, CScriptCommand& arguments, CCompiledBlock& block) {
  std::int32_t time = 300;
  ReadNamedArgs(*this, arguments, {CAdvArg::Int("time", time)});
  // The helper script's label takes the time as it is.
  CScriptCommand command("MessageClear");
  command.AddInt("time", time);
  block.AppendStatement(std::make_unique<CSubScriptCallAction>(std::move(command)));
}
